/*
 * Defines the price table together with the record that is written to it and read from it. Table,
 * writer and reader share the one schema, so a change to a column here reaches all three. Only the
 * order of writing is given apart from the column list.
 */
#include "m_item_price_list.h"

#include "classes/qevrecordcatalog.h"

// The schema is built on the first call and lives until the program ends, so a caller may keep the
// reference. Later calls return the same object.
const RecordSchema &M_ITEM_PRICE_LIST::schema()
{
    // The writer order names the same columns as the table, but PRICE_TRY comes before CONDITION,
    // and VARIANTCODE moves up from the end to follow CYPHCODE. A new column needs a place in both
    // lists. The validity dates take Default::now() and not a fixed time, since a time worked out
    // here would stay that of the first call for all later records.
    static const RecordSchema s("M_ITEM_PRICE_LIST", {
        {"PK_ID",                  "INTEGER PRIMARY KEY ASC"},
        {"LOGICALREF",             "INTEGER"},
        {"CARDREF",                "INTEGER"},
        {"CLIENTCODE",             "text"},
        {"CLSPECODE",              "text"},
        {"PAYPLANREF",             "INTEGER"},
        {"PRICE",                  "double"},
        {"UOMREF",                 "integer"},
        {"INCVAT",                 "smallint"},
        {"CURRENCY",               "smallint"},
        {"PRIORITY",               "smallint"},
        {"PTYPE",                  "smallint"},
        {"MTRLTYPE",               "smallint"},
        {"BEGDATE",                "datetime", Default::now()},
        {"ENDDATE",                "datetime", Default::now()},
        {"SHIPTYP",                "text"},
        {"RECSTATUS",              "smallint"},
        {"UNITCONVERT",            "smallint"},
        {"DEFINITION_",            "text"},
        {"CODE",                   "text"},
        {"GRPCODE",                "text"},
        {"ORDERNR",                "smallint"},
        {"ACTIVE",                 "smallint"},
        {"WFLOWCRDREF",            "integer"},
        {"CONDITION",              "text"},
        {"CYPHCODE",               "text"},
        {"PRICE_TRY",              "double"},
        {"CAPIBLOCK_MODIFIEDDATE", "datetime"},
        {"CAPIBLOCK_MODIFIEDBY",   "smallint"},
        {"CAPIBLOCK_MODIFIEDHOUR", "smallint"},
        {"CAPIBLOCK_MODIFIEDMIN",  "smallint"},
        {"CAPIBLOCK_MODIFIEDSEC",  "smallint"},
        {"ODEME_PLANI",            "text", ""},
        {"VARIANTCODE",            "text"},
        RecordColumn::commonSet(),
    }, {.writerOrder = {"PK_ID", "LOGICALREF", "CARDREF", "CLIENTCODE", "CLSPECODE", "PAYPLANREF", "PRICE", "UOMREF",
                        "INCVAT", "CURRENCY", "PRIORITY", "PTYPE", "MTRLTYPE", "BEGDATE", "ENDDATE", "SHIPTYP",
                        "RECSTATUS", "UNITCONVERT", "DEFINITION_", "CODE", "GRPCODE", "ORDERNR", "ACTIVE",
                        "WFLOWCRDREF", "PRICE_TRY", "CONDITION", "CYPHCODE", "VARIANTCODE", "CAPIBLOCK_MODIFIEDDATE",
                        "CAPIBLOCK_MODIFIEDBY", "CAPIBLOCK_MODIFIEDHOUR", "CAPIBLOCK_MODIFIEDMIN",
                        "CAPIBLOCK_MODIFIEDSEC", "ODEME_PLANI", "IS_SYNC", "CREATED_DATE", "LAST_MODIFIED_DATE",
                        "CREATED_USER", "MODIFIED_USER", "SPEC_FIELD1", "SPEC_FIELD2", "SPEC_FIELD3"}});
    return s;
}

QEV_REGISTER_RECORD(M_ITEM_PRICE_LIST)
