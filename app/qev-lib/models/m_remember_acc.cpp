/*
 * Describes the table as a row key, two text columns and the common set, and registers it as a
 * record.
 */
#include "m_remember_acc.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_REMEMBER_ACC::schema()
{
    static const RecordSchema s("M_REMEMBER_ACC", {
        {"PK_ID", "INTEGER PRIMARY KEY ASC"},
        {"USER_NAME", "text"},
        {"PASSWORD", "text"},
        RecordColumn::commonSet({.anyKinds = true}),
    });
    return s;
}

QEV_REGISTER_RECORD(M_REMEMBER_ACC)
