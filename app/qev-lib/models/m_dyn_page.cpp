/*
 * Builds the column list of the dynamic pages once and enters it in the record catalog.
 */
#include "m_dyn_page.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_DYN_PAGE::schema()
{
    // ID and PARENT_ID are plain columns: the table itself checks neither that an ID is unique nor
    // that a parent exists.
    static const RecordSchema s("M_DYN_PAGE", {
        {"PK_ID",          "INTEGER PRIMARY KEY ASC", {}, Place::TableOnly},
        {"ID",             "INTEGER", {}, Place::TableOnly},
        {"PARENT_ID",      "INTEGER", {}, Place::TableOnly},
        {"PAGE_NAME",      "text", {}, Place::TableOnly},
        {"ICON",           "text", {}, Place::TableOnly},
        {"ICON_TYPE",      "text", {}, Place::TableOnly},
        {"SISTEM_SAYFASI", "INTEGER", {}, Place::TableOnly},
        {"ITEM_CLASS",     "text", {}, Place::TableOnly},
    });
    return s;
}

QEV_REGISTER_RECORD(M_DYN_PAGE)
