/*
 * Defines the item table and the record that is written to it and read from it. Table, writer and
 * reader share the one schema; the writer alone has an order of its own, held in a second list
 * beside the columns.
 */
#include "m_items.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_ITEMS::schema()
{
    // Both lists name the same columns, and a new one needs a place in each. In the writer's order
    // SPECODE5 follows SPECODE4, B2CCODE stands before VARYANT_MIKTAR_JSON and CYPHCODE after it.
    // MarkaID and Kategori keep their mixed case in both lists, so a lookup by exact text must use
    // that spelling. LOGICALREF is a plain column: the table does not refuse a second row with the
    // same value.
    static const RecordSchema s("M_ITEMS", {
        {"PK_ID",               "INTEGER PRIMARY KEY ASC"},
        {"LOGICALREF",          "int"},
        {"CODE",                "text"},
        {"NAME",                "text"},
        {"CARDTYPE",            "smallint"},
        {"STGRPCODE",           "text"},
        {"DESCR",               "text"},
        {"MarkaID",             "INTEGER"},
        {"SPECODE",             "text"},
        {"CYPHCODE",            "text"},
        {"Kategori",            "text"},
        {"TRACKTYPE",           "smallint"},
        {"APPROVE",             "smallint"},
        {"APPROVED",            "smallint"},
        {"NAME2",               "text"},
        {"NAME3",               "text"},
        {"PAYMENTREF",          "INTEGER"},
        {"CANCONFIGURE",        "smallint"},
        {"SATIS",               "double"},
        {"GIRIS",               "double"},
        {"CIKIS",               "double"},
        {"KALAN",               "double"},
        {"SPECODE5",            "text"},
        {"VAT",                 "double"},
        {"UNITSETREF",          "INTEGER"},
        {"ACTIVE",              "smallint"},
        {"EXTACCESSFLAGS",      "INTEGER"},
        {"ITEM_CONTENT_JSON",   "text"},
        {"ADDTAXREF",           "INTEGER"},
        {"SPECODE1",            "text"},
        {"SPECODE2",            "text"},
        {"SPECODE3",            "text"},
        {"SPECODE4",            "text"},
        {"VARYANT_MIKTAR_JSON", "text"},
        {"B2CCODE",             "text"},
        RecordColumn::commonSet(),
    }, {.writerOrder = {"PK_ID", "LOGICALREF", "CODE", "NAME", "CARDTYPE", "STGRPCODE", "DESCR", "MarkaID", "SPECODE",
                        "Kategori", "TRACKTYPE", "APPROVE", "APPROVED", "NAME2", "NAME3", "PAYMENTREF", "CANCONFIGURE",
                        "SATIS", "GIRIS", "CIKIS", "KALAN", "VAT", "UNITSETREF", "ACTIVE", "EXTACCESSFLAGS",
                        "ITEM_CONTENT_JSON", "ADDTAXREF", "SPECODE1", "SPECODE2", "SPECODE3", "SPECODE4", "SPECODE5",
                        "B2CCODE", "VARYANT_MIKTAR_JSON", "CYPHCODE", "IS_SYNC", "CREATED_DATE", "LAST_MODIFIED_DATE",
                        "CREATED_USER", "MODIFIED_USER", "SPEC_FIELD1", "SPEC_FIELD2", "SPEC_FIELD3"}});
    return s;
}

QEV_REGISTER_RECORD(M_ITEMS)
