/*
 * Describes the server address table and registers it; of its own columns, just Varsayilan is
 * given a starting value, 0.
 */
#include "m_service_info.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_SERVICE_INFO::schema()
{
    static const RecordSchema s("M_SERVICE_INFO", {
        {"PK_ID",        "INTEGER PRIMARY KEY ASC"},
        {"Adres",        "text"},
        {"ServisTanimi", "text"},
        {"Varsayilan",   "smallint", 0},
        RecordColumn::commonSet(),
    });
    return s;
}

QEV_REGISTER_RECORD(M_SERVICE_INFO)
