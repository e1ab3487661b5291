/*
 * Defines and registers the table of visited route customers, in which a row holds a customer and
 * a time beside its own key.
 */
#include "m_clcard_route_complete.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_CLCARD_ROUTE_COMPLETE::schema()
{
    static const RecordSchema s("M_CLCARD_ROUTE_COMPLETE", {
        {"PK_ID",     "INTEGER PRIMARY KEY ASC", {}, Place::TableOnly},
        {"CLCARD_ID", "INTEGER", {}, Place::TableOnly},
        {"TARIH",     "datetime", {}, Place::TableOnly},
    });
    return s;
}

QEV_REGISTER_RECORD(M_CLCARD_ROUTE_COMPLETE)
