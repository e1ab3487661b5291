#include "m_settings_sistem.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_SETTINGS_SISTEM::schema()
{
    static const RecordSchema s("M_SETTINGS_SISTEM", {
        {"PK_ID", "INTEGER PRIMARY KEY ASC"},
        {"JSON_VALUE", "text"},
        RecordColumn::commonSet({.anyKinds = true}),
    });
    return s;
}

QEV_REGISTER_RECORD(M_SETTINGS_SISTEM)
