#include "m_settings.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_SETTINGS::schema()
{
    static const RecordSchema s("M_SETTINGS", {
        {"PK_ID", "INTEGER PRIMARY KEY ASC"},
        {"JSON_VALUE", "text"},
        RecordColumn::commonSet({.anyKinds = true}),
    });
    return s;
}

QEV_REGISTER_RECORD(M_SETTINGS)
