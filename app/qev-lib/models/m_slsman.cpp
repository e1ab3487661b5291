/*
 * Describes the salesman table and registers it. Each column is marked TableOnly and the common
 * column set is left out, so code that expects IS_SYNC or CREATED_DATE on a row finds no such
 * column declared here.
 */
#include "m_slsman.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_SLSMAN::schema()
{
    // PK_ID is the local row key and LOGICALREF a separate, ordinary integer column, so one can't
    // stand in for the other. The created and modified stamps are each split into a datetime
    // column and three smallint columns for hour, minute and second. CAPIBLOCK_CREADEDDATE has to
    // be spelled exactly so in queries, unlike its CREATED neighbours.
    static const RecordSchema s("M_SLSMAN", {
        {"PK_ID",                  "INTEGER PRIMARY KEY ASC", {}, Place::TableOnly},
        {"LOGICALREF",             "INTEGER", {}, Place::TableOnly},
        {"CODE",                   "text", {}, Place::TableOnly},
        {"DEFINITION_",            "text", {}, Place::TableOnly},
        {"CARDTYPE",               "smallint", {}, Place::TableOnly},
        {"SPECODE",                "text", {}, Place::TableOnly},
        {"CYPHCODE",               "text", {}, Place::TableOnly},
        {"POSITION_",              "text", {}, Place::TableOnly},
        {"ACTIVE",                 "smallint", {}, Place::TableOnly},
        {"CAPIBLOCK_CREATEDBY",    "smallint", {}, Place::TableOnly},
        {"CAPIBLOCK_CREADEDDATE",  "datetime", {}, Place::TableOnly},
        {"CAPIBLOCK_CREATEDHOUR",  "smallint", {}, Place::TableOnly},
        {"CAPIBLOCK_CREATEDMIN",   "smallint", {}, Place::TableOnly},
        {"CAPIBLOCK_CREATEDSEC",   "smallint", {}, Place::TableOnly},
        {"CAPIBLOCK_MODIFIEDBY",   "smallint", {}, Place::TableOnly},
        {"CAPIBLOCK_MODIFIEDDATE", "datetime", {}, Place::TableOnly},
        {"CAPIBLOCK_MODIFIEDHOUR", "smallint", {}, Place::TableOnly},
        {"CAPIBLOCK_MODIFIEDMIN",  "smallint", {}, Place::TableOnly},
        {"CAPIBLOCK_MODIFIEDSEC",  "smallint", {}, Place::TableOnly},
        {"SITEID",                 "INTEGER", {}, Place::TableOnly},
        {"ORGLOGICREF",            "INTEGER", {}, Place::TableOnly},
        {"USERID",                 "smallint", {}, Place::TableOnly},
        {"DEPTID",                 "smallint", {}, Place::TableOnly},
        {"DIVISID",                "smallint", {}, Place::TableOnly},
        {"FIRMNR",                 "smallint", {}, Place::TableOnly},
        {"RECSTATUS",              "smallint", {}, Place::TableOnly},
        {"TYP",                    "smallint", {}, Place::TableOnly},
        {"TELNUMBER",              "text", {}, Place::TableOnly},
    });
    return s;
}

QEV_REGISTER_RECORD(M_SLSMAN)
