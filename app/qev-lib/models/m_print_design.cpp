/*
 * Builds one shared schema for the designs table: the row key, DESIGN_JSON text and the common
 * column set.
 */
#include "m_print_design.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_PRINT_DESIGN::schema()
{
    static const RecordSchema s("M_PRINT_DESIGN", {
        {"PK_ID", "INTEGER PRIMARY KEY ASC"},
        {"DESIGN_JSON", "text"},
        RecordColumn::commonSet({.anyKinds = true}),
    });
    return s;
}

QEV_REGISTER_RECORD(M_PRINT_DESIGN)
