/*
 * Describes a table of three columns, each marked TableOnly, with neither a PK_ID nor the common
 * column set.
 */
#include "m_sabit.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_SABIT::schema()
{
    static const RecordSchema s("M_SABIT", {
        {"TYPE",        "int", {}, Place::TableOnly},
        {"CODE",        "text", {}, Place::TableOnly},
        {"JSON_OBJECT", "text", {}, Place::TableOnly},
    });
    return s;
}

QEV_REGISTER_RECORD(M_SABIT)
