/*
 * Builds the schema once, on first use: the row key, PAGES_JSON and the common column set.
 */
#include "m_page.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_PAGE::schema()
{
    static const RecordSchema s("M_PAGE", {
        {"PK_ID", "INTEGER PRIMARY KEY ASC"},
        {"PAGES_JSON", "text"},
        RecordColumn::commonSet({.anyKinds = true}),
    });
    return s;
}

QEV_REGISTER_RECORD(M_PAGE)
