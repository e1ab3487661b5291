/*
 * Defines and registers the table behind the quick-sale list, which brings item, price and unit
 * columns together in one row. Its columns are all table-only, so the class serves as the holder
 * of the schema and never as a filled record.
 */
#include "m_items_hs.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_ITEMS_HS::schema()
{
    // The table's name differs from the class name, and SQL must use the name given here.
    // PK_ID_TEMP is the key because PK_ID can repeat: an item with three units has three rows.
    // LOGICALREF stands beside ITEMUNIT_LOGICALREF, so the two must not be mixed up in a join.
    // Some names carry a prefix that the single tables lack: ITEMUNIT_CONVFACT1 here is CONVFACT1
    // in M_ITEM_UNIT.
    static const RecordSchema s("M_VW_ITEMS_HS_TEMP", {
        {"PK_ID_TEMP",          "INTEGER PRIMARY KEY ASC", {}, Place::TableOnly},
        {"PK_ID",               "INTEGER", {}, Place::TableOnly},
        {"LOGICALREF",          "INTEGER", {}, Place::TableOnly},
        {"CODE",                "TEXT", {}, Place::TableOnly},
        {"SPECODE",             "TEXT", {}, Place::TableOnly},
        {"SPECODE2",            "TEXT", {}, Place::TableOnly},
        {"SPECODE3",            "TEXT", {}, Place::TableOnly},
        {"SPECODE4",            "TEXT", {}, Place::TableOnly},
        {"SPECODE5",            "TEXT", {}, Place::TableOnly},
        {"NAME",                "TEXT", {}, Place::TableOnly},
        {"KALAN",               "DOUBLE", {}, Place::TableOnly},
        {"CIKIS",               "DOUBLE", {}, Place::TableOnly},
        {"UNITSETREF",          "INTEGER", {}, Place::TableOnly},
        {"VAT",                 "DOUBLE", {}, Place::TableOnly},
        {"STGRPCODE",           "TEXT", {}, Place::TableOnly},
        {"TRACKTYPE",           "smallint", {}, Place::TableOnly},
        {"B2CCODE",             "TEXT", {}, Place::TableOnly},
        {"GIRIS",               "DOUBLE", {}, Place::TableOnly},
        {"CANCONFIGURE",        "smallint", {}, Place::TableOnly},
        {"HIZLI_MIKTAR",        "DOUBLE", {}, Place::TableOnly},
        {"RESIM",               "TEXT", {}, Place::TableOnly},
        {"RESIM_URL",           "TEXT", {}, Place::TableOnly},
        {"PRICE",               "DOUBLE", {}, Place::TableOnly},
        {"PRICE_CURRTYP",       "INTEGER", {}, Place::TableOnly},
        {"INCVAT",              "DOUBLE", {}, Place::TableOnly},
        {"PRICE_PRIORITY",      "INTEGER", {}, Place::TableOnly},
        {"PAYPLANREF",          "INTEGER", {}, Place::TableOnly},
        {"PRICE_CYPHCODE",      "text", {}, Place::TableOnly},
        {"ITEMUNIT_LOGICALREF", "INTEGER", {}, Place::TableOnly},
        {"UNITLINEREF",         "INTEGER", {}, Place::TableOnly},
        {"UNIT_BARCODE",        "TEXT", {}, Place::TableOnly},
        {"ITEMUNIT_CONVFACT1",  "DOUBLE", {}, Place::TableOnly},
        {"ITEMUNIT_CONVFACT2",  "DOUBLE", {}, Place::TableOnly},
        {"UNITLINE_CODE",       "text", {}, Place::TableOnly},
        {"UNITLINE_NAME",       "TEXT", {}, Place::TableOnly},
        {"MAINUNIT",            "SMALLINT", {}, Place::TableOnly},
    });
    return s;
}

QEV_REGISTER_RECORD(M_ITEMS_HS)
