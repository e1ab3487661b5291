/*
 * Declares the columns of the bank table and registers the class with the record catalog. Each
 * column is marked Place::TableOnly, in line with hasWriter being false in the class, so the
 * schema serves the table and no record fields. As the rows travel as maps, the column names here
 * are what ties them to the table.
 */
#include "m_bank.h"

#include "classes/qevrecordcatalog.h"

// The schema is built on the first call and the same object is returned from then on. PK_ID is an
// INTEGER PRIMARY KEY, which SQLite fills in when an insert leaves it out. LOGICALREF is a plain
// column with no uniqueness in this list, so the column itself does not stop two rows from
// carrying the same value. SQL has to use the names exactly as spelled here, CAPIBLOCK_CREADEDDATE
// included.
const RecordSchema &M_BANK::schema()
{
    // Columns only: the rows are the server's bank list kept as maps.
    static const RecordSchema s("M_BANK", {
        {"PK_ID", "INTEGER PRIMARY KEY ASC", {}, Place::TableOnly},
        {"LOGICALREF", "INTEGER", {}, Place::TableOnly},
        {"ACTIVE", "smallint", {}, Place::TableOnly},
        {"CODE", "text", {}, Place::TableOnly},
        {"DEFINITION_", "text", {}, Place::TableOnly},
        {"BRANCH", "text", {}, Place::TableOnly},
        {"SPECODE", "text", {}, Place::TableOnly},
        {"CYPHCODE", "text", {}, Place::TableOnly},
        {"BRANCHNO", "text", {}, Place::TableOnly},
        {"ADDR1", "text", {}, Place::TableOnly},
        {"ADDR2", "text", {}, Place::TableOnly},
        {"CITY", "text", {}, Place::TableOnly},
        {"COUNTRY", "text", {}, Place::TableOnly},
        {"POSTCODE", "text", {}, Place::TableOnly},
        {"TELNRS1", "text", {}, Place::TableOnly},
        {"TELNRS2", "text", {}, Place::TableOnly},
        {"FAXNR", "text", {}, Place::TableOnly},
        {"INCHARGE", "text", {}, Place::TableOnly},
        {"EMAILADDR", "text", {}, Place::TableOnly},
        {"WEBADDR", "text", {}, Place::TableOnly},
        {"TEXTINC", "smallint", {}, Place::TableOnly},
        {"SITEID", "smallint", {}, Place::TableOnly},
        {"RECSTATUS", "smallint", {}, Place::TableOnly},
        {"ORGLOGICREF", "INTEGER", {}, Place::TableOnly},
        {"WFSTATUS", "INTEGER", {}, Place::TableOnly},
        {"CNTRYCODE", "text", {}, Place::TableOnly},
        {"TOWN", "text", {}, Place::TableOnly},
        {"DISTRICT", "text", {}, Place::TableOnly},
        {"CORRPACC", "text", {}, Place::TableOnly},
        {"VOEN", "text", {}, Place::TableOnly},
        {"GUID", "text", {}, Place::TableOnly},
        {"CAPIBLOCK_CREATEDBY", "smallint", {}, Place::TableOnly},
        {"CAPIBLOCK_CREADEDDATE", "datetime", {}, Place::TableOnly},
        {"CAPIBLOCK_CREATEDHOUR", "smallint", {}, Place::TableOnly},
        {"CAPIBLOCK_CREATEDMIN", "smallint", {}, Place::TableOnly},
        {"CAPIBLOCK_CREATEDSEC", "smallint", {}, Place::TableOnly},
        {"CAPIBLOCK_MODIFIEDBY", "smallint", {}, Place::TableOnly},
        {"CAPIBLOCK_MODIFIEDDATE", "datetime", {}, Place::TableOnly},
        {"CAPIBLOCK_MODIFIEDHOUR", "smallint", {}, Place::TableOnly},
        {"CAPIBLOCK_MODIFIEDMIN", "smallint", {}, Place::TableOnly},
        {"CAPIBLOCK_MODIFIEDSEC", "smallint", {}, Place::TableOnly},
    });
    return s;
}

// Stands at namespace scope, so no method has to be called for it.
QEV_REGISTER_RECORD(M_BANK)
