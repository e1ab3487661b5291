/*
 * Builds the table definition of the route entries once and enters it in the record catalog; every
 * column is marked as table-only, so the record has no fields of its own and its rows travel as
 * maps.
 */
#include "m_clcard_route.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_CLCARD_ROUTE::schema()
{
    // The empty braces fill the default's slot, so that the placement can follow as the fourth
    // value.
    static const RecordSchema s("M_CLCARD_ROUTE", {
        {"PK_ID",          "INTEGER PRIMARY KEY ASC", {}, Place::TableOnly},
        {"ID",             "INTEGER", {}, Place::TableOnly},
        {"APPOINTMENT_ID", "INTEGER", {}, Place::TableOnly},
        {"CLCARD_ID",      "INTEGER", {}, Place::TableOnly},
        {"DEFINITION_",    "text", {}, Place::TableOnly},
        {"SPECODE2",       "text", {}, Place::TableOnly},
        {"Subject",        "text", {}, Place::TableOnly},
        {"ORDER_NR",       "INTEGER", {}, Place::TableOnly},
        {"JsonData",       "text", {}, Place::TableOnly},
        {"ResourceID",     "INTEGER", {}, Place::TableOnly},
    });
    return s;
}

QEV_REGISTER_RECORD(M_CLCARD_ROUTE)
