/*
 * Defines the category table and the record that writes to it, with an order of writing that is
 * not the table's.
 */
#include "m_kategori.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_KATEGORI::schema()
{
    // In the writer's order CULTURE comes before PARENT_ID, and URUNLER follows OZEL_KOD3. Both
    // lists name the same columns, and a new one needs a place in each. PARENT_ID is a plain
    // column: the table does not check that the parent exists.
    static const RecordSchema s("M_KATEGORI", {
        {"PK_ID",           "INTEGER PRIMARY KEY ASC"},
        {"ID",              "int"},
        {"KATEGORI_ID",     "int"},
        {"PARENT_ID",       "int"},
        {"CULTURE",         "text"},
        {"ADI",             "text"},
        {"KISA_ACIKLAMA",   "text"},
        {"CHARSET_REF",     "int"},
        {"YETKI_KODU",      "text"},
        {"CARI_KOD",        "text"},
        {"CARI_SPECODE",    "text"},
        {"CARI_YETKI_KODU", "text"},
        {"URUNLER",         "text"},
        {"OZEL_KOD1",       "text"},
        {"OZEL_KOD2",       "text"},
        {"OZEL_KOD3",       "text"},
        RecordColumn::commonSet(),
    }, {.writerOrder = {"PK_ID", "ID", "KATEGORI_ID", "CULTURE", "PARENT_ID", "ADI", "KISA_ACIKLAMA", "CHARSET_REF",
                        "YETKI_KODU", "CARI_KOD", "CARI_SPECODE", "CARI_YETKI_KODU", "OZEL_KOD1", "OZEL_KOD2",
                        "OZEL_KOD3", "URUNLER", "IS_SYNC", "CREATED_DATE", "LAST_MODIFIED_DATE", "CREATED_USER",
                        "MODIFIED_USER", "SPEC_FIELD1", "SPEC_FIELD2", "SPEC_FIELD3"}});
    return s;
}

QEV_REGISTER_RECORD(M_KATEGORI)
