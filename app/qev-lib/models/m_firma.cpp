/*
 * Defines the one schema that the company's table, writer and reader share, and registers it.
 */
#include "m_firma.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_FIRMA::schema()
{
    // Only PK_ID is a key. LOGICALREF, NR and QEVFIRMAID are plain columns, so the table does not
    // stop the same company from being stored twice. The columns listed here have no defaults: a
    // new record leaves them unset until they are filled.
    static const RecordSchema s("M_FIRMA", {
        {"PK_ID",       "INTEGER PRIMARY KEY ASC"},
        {"LOGICALREF",  "INTEGER"},
        {"NR",          "smallint"},
        {"PERNR",       "smallint"},
        {"TITLE",       "text"},
        {"NAME",        "text"},
        {"PHONE1",      "text"},
        {"PHONE2",      "text"},
        {"FAX",         "text"},
        {"TAXOFF",      "text"},
        {"TAXNR",       "text"},
        {"DISTRICT",    "text"},
        {"STREET",      "text"},
        {"ROAD",        "text"},
        {"DOORNR",      "text"},
        {"CITY",        "text"},
        {"COUNTRY",     "text"},
        {"ZIPCODE",     "text"},
        {"SECURNR",     "text"},
        {"LOCALCTYP",   "integer"},
        {"FIRMREPCURR", "integer"},
        {"QEVFIRMAID",  "integer"},
        {"ADDRESS",     "text"},
        {"ACCEPTEINV",  "smallint"},
        RecordColumn::commonSet(),
    });
    return s;
}

QEV_REGISTER_RECORD(M_FIRMA)
