/*
 * Lays out the warehouse table for the catalog, with no field behind it.
 */
#include "m_warehouse.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_WAREHOUSE::schema()
{
    // Each column is marked TableOnly, which fits the switched-off writer of the class: a value
    // cannot be set through a record, and code that needs one takes it from the row map by column
    // name.
    static const RecordSchema s("M_WAREHOUSE", {
        {"PK_ID",        "INTEGER PRIMARY KEY ASC", {}, Place::TableOnly},
        {"LOGICALREF",   "INTEGER", {}, Place::TableOnly},
        {"FIRMNR",       "smallint", {}, Place::TableOnly},
        {"NR",           "smallint", {}, Place::TableOnly},
        {"NAME",         "text", {}, Place::TableOnly},
        {"DIVISNR",      "smallint", {}, Place::TableOnly},
        {"FACTNR",       "smallint", {}, Place::TableOnly},
        {"COSTGRP",      "smallint", {}, Place::TableOnly},
        {"SITEID",       "smallint", {}, Place::TableOnly},
        {"USEREXT",      "INTEGER", {}, Place::TableOnly},
        {"MODDATE",      "datetime", {}, Place::TableOnly},
        {"MODTIME",      "INTEGER", {}, Place::TableOnly},
        {"VIRTUALINVEN", "smallint", {}, Place::TableOnly},
        {"LONGITUDE",    "text", {}, Place::TableOnly},
        {"LATITUTE",     "text", {}, Place::TableOnly},
    });
    return s;
}

QEV_REGISTER_RECORD(M_WAREHOUSE)
