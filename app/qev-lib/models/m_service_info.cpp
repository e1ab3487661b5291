#include "m_service_info.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_SERVICE_INFO::schema()
{
    static const RecordSchema s("M_SERVICE_INFO", {
        {"PK_ID",        "INTEGER PRIMARY KEY ASC"},
        {"Adres",        "text"},
        {"ServisTanimi", "text"},
        {"Varsayilan",   "smallint", 0},
        RecordColumn::common("IS_SYNC", 0),
        RecordColumn::common("CREATED_DATE", Default::now()),
        RecordColumn::common("LAST_MODIFIED_DATE", Default::now()),
        RecordColumn::common("CREATED_USER"),
        RecordColumn::common("MODIFIED_USER"),
        RecordColumn::common("SPEC_FIELD1"),
        RecordColumn::common("SPEC_FIELD2"),
        RecordColumn::common("SPEC_FIELD3"),
    });
    return s;
}

QEV_REGISTER_RECORD(M_SERVICE_INFO)
