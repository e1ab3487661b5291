/*
 * Lays out the user table and says which columns also live as fields of the record. Reading and
 * writing both follow this one list, as no separate writer order is given.
 */
#include "m_user.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_USER::schema()
{
    // PK_ID, IS_ACTIVE and ACTIVE are columns without a field. ID, USER_TYPE and SLSMAN_REF start
    // at -1, so an unset reference differs from 0; the other whole numbers have no default, and
    // the text fields start as empty text. Of the shared columns only CREATED_DATE is taken, not
    // the whole common set.
    static const RecordSchema s("M_USER", {
        {"PK_ID",             "INTEGER PRIMARY KEY ASC", {}, Place::TableOnly},
        {"ID",                "INTEGER", -1, Place::Field | Place::KeepDefaultOnRead},
        {"PARENT_ID",         "INTEGER"},
        {"BRANCH_ID",         "INTEGER"},
        {"DEPARTMENT_ID",     "INTEGER"},
        {"FACTNR",            "INTEGER"},
        {"FIRMNR",            "INTEGER"},
        {"COSTGRP",           "INTEGER"},
        {"USER_TYPE",         "INTEGER", -1},
        {"CLIENT_NAME",       "text", ""},
        {"CLIENT_SLSMAN_REF", "INTEGER"},
        {"CLIENT_APP_CODE",   "text", ""},
        {"IS_ACTIVE",         "text", {}, Place::TableOnly},
        {"ACTIVE",            "smallint", {}, Place::TableOnly},
        {"SPECODE",           "text", ""},
        {"CS_REF",            "INTEGER"},
        {"WAREHOUSE_REF",     "INTEGER"},
        {"AUTH_ID",           "INTEGER"},
        {"COMPANY_CODE",      "text", ""},
        {"SLSMAN_REF",        "INTEGER", -1},
        {"SLSMAN_ACTIVE",     "INTEGER"},
        {"CARDTYPE",          "INTEGER"},
        {"SLSMAN_USERNAME",   "text", ""},
        {"CYPHCODE",          "text", ""},
        {"DEFINITION_",       "text", ""},
        {"SLSMAN_PASSWORD",   "text", ""},
        {"TELNUMBER",         "text", ""},
        {"DEVICE_ID",         "text", ""},
        {"OZELLIK_JSON",      "text", ""},
        RecordColumn::common("CREATED_DATE"),
    }, {.blankBeforeParen = false});
    return s;
}

QEV_REGISTER_RECORD(M_USER)
