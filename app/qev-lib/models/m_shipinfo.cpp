/*
 * Describes the shipping address table and registers it, with one order for the columns and a
 * second one for the writer.
 */
#include "m_shipinfo.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_SHIPINFO::schema()
{
    // writerOrder repeats the 22 columns declared here and adds eight more, such as IS_SYNC and
    // CREATED_DATE, 30 names in all. The two orders differ: DEFAULTFLG is third as a column but
    // 22nd for the writer, and POSTCODE is sixth against 18th. Keep both lists in step when a
    // column changes.
    static const RecordSchema s("M_SHIPINFO", {
        {"PK_ID",      "INTEGER PRIMARY KEY ASC"},
        {"LOGICALREF", "INTEGER"},
        {"DEFAULTFLG", "INTEGER"},
        {"CLIENTREF",  "INTEGER"},
        {"CODE",       "text"},
        {"POSTCODE",   "text"},
        {"NAME",       "text"},
        {"ADDR1",      "text"},
        {"ADDR2",      "text"},
        {"CITY",       "text"},
        {"COUNTRY",    "text"},
        {"TELNRS1",    "text"},
        {"TELNRS2",    "text"},
        {"FAXNR",      "text"},
        {"TRADINGGRP", "text"},
        {"TAXOFFICE",  "text"},
        {"TAXNR",      "text"},
        {"TOWN",       "text"},
        {"DISTRICT",   "text"},
        {"ACTIVE",     "smallint"},
        {"TITLE",      "text"},
        {"EMAILADDR",  "text"},
        RecordColumn::commonSet(),
    }, {.writerOrder = {"PK_ID", "LOGICALREF", "CLIENTREF", "CODE", "NAME", "ADDR1", "ADDR2", "CITY", "COUNTRY",
                        "TELNRS1", "TELNRS2", "FAXNR", "TRADINGGRP", "TAXOFFICE", "TAXNR", "TOWN", "DISTRICT",
                        "POSTCODE", "ACTIVE", "TITLE", "EMAILADDR", "DEFAULTFLG", "IS_SYNC", "CREATED_DATE",
                        "LAST_MODIFIED_DATE", "CREATED_USER", "MODIFIED_USER", "SPEC_FIELD1", "SPEC_FIELD2",
                        "SPEC_FIELD3"}});
    return s;
}

QEV_REGISTER_RECORD(M_SHIPINFO)
