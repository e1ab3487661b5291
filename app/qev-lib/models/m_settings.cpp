#include "m_settings.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_SETTINGS::schema()
{
    static const RecordSchema s("M_SETTINGS", {
        {"PK_ID", "INTEGER PRIMARY KEY ASC"},
        {"JSON_VALUE", "text"},
        RecordColumn::common("IS_SYNC", 0),
        RecordColumn::common("CREATED_DATE", Default::now()),
        RecordColumn::common("LAST_MODIFIED_DATE", Default::now()),
        RecordColumn::common("CREATED_USER", {}, FieldKind::Any),
        RecordColumn::common("MODIFIED_USER", {}, FieldKind::Any),
        RecordColumn::common("SPEC_FIELD1", {}, FieldKind::Any),
        RecordColumn::common("SPEC_FIELD2", {}, FieldKind::Any),
        RecordColumn::common("SPEC_FIELD3", {}, FieldKind::Any),
    });
    return s;
}

QEV_REGISTER_RECORD(M_SETTINGS)
