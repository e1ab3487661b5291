/*
 * Defines the picture table and the record written to it, and registers both under one schema.
 */
#include "m_image.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_IMAGE::schema()
{
    // DETAYLAR_JSON is given by a field kind and not by an SQL type, because it exists in the
    // record alone.
    static const RecordSchema s("M_IMAGE", {
        {"PK_ID",         "INTEGER PRIMARY KEY ASC"},
        {"ID",            "INTEGER"},
        {"IMAGE_TYPE",    "smallint"},
        {"IMAGE_PATH",    "text"},
        {"IMAGE_URL",     "text"},
        RecordColumn::field("DETAYLAR_JSON", FieldKind::Text),
        {"DEFAULT_IMAGE", "smallint"},
        {"SOURCE_REF",    "INTEGER"},
        {"IMAGE_NAME",    "text"},
        {"IMAGE_EXT",     "text"},
        {"TITLE",         "text"},
        {"DESCR",         "text"},
        RecordColumn::commonSet(),
    });
    return s;
}

QEV_REGISTER_RECORD(M_IMAGE)
