/*
 * Lays out the unit-line table and the map written for it. The column list fixes the table, and
 * the second list, writerOrder, fixes the order of the keys in the written map, so the two can
 * differ without moving a column.
 */
#include "m_unitsetl.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_UNITSETL::schema()
{
    // Built once, on the first call, and shared by reference afterwards. A column added to the
    // list also needs a look at writerOrder, which names the written keys by hand, down to those
    // of commonSet.
    static const RecordSchema s("M_UNITSETL", {
        {"PK_ID",       "INTEGER PRIMARY KEY ASC"},
        {"LOGICALREF",  "INTEGER"},
        {"CODE",        "text"},
        {"NAME",        "text"},
        {"UNITSETREF",  "INTEGER"},
        {"LINENR",      "smallint"},
        {"MAINUNIT",    "smallint"},
        {"CONVFACT1",   "double"},
        {"CONVFACT2",   "double"},
        {"WIDTH",       "double"},
        {"LENGTH",      "double"},
        {"HEIGHT",      "double"},
        {"AREA",        "double"},
        {"VOLUME_",     "double"},
        {"WEIGHT",      "double"},
        {"WIDTHREF",    "INTEGER"},
        {"LENGTHREF",   "INTEGER"},
        {"HEIGHTREF",   "INTEGER"},
        {"AREAREF",     "INTEGER"},
        {"VOLUMEREF",   "INTEGER"},
        {"WEIGHTREF",   "INTEGER"},
        {"DIVUNIT",     "smallint"},
        {"MEASURECODE", "text"},
        {"GLOBALCODE",  "text"},
        RecordColumn::commonSet(),
    }, {.writerOrder = {"PK_ID", "LOGICALREF", "CODE", "NAME", "UNITSETREF", "LINENR", "MAINUNIT", "CONVFACT1",
                        "CONVFACT2", "WIDTH", "LENGTH", "HEIGHT", "AREA", "VOLUME_", "WEIGHT", "WIDTHREF", "LENGTHREF",
                        "HEIGHTREF", "VOLUMEREF", "AREAREF", "WEIGHTREF", "DIVUNIT", "MEASURECODE", "GLOBALCODE",
                        "IS_SYNC", "CREATED_DATE", "LAST_MODIFIED_DATE", "CREATED_USER", "MODIFIED_USER",
                        "SPEC_FIELD1", "SPEC_FIELD2", "SPEC_FIELD3"}});
    return s;
}

// Enters the record in the catalog, where RecordCatalog::find looks records up by table name.
QEV_REGISTER_RECORD(M_UNITSETL)
