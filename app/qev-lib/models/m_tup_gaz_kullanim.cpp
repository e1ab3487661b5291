/*
 * Describes a table that pairs a TUP_ item with a GAZ_ item and holds one KULLANIM_MIKTARI for the
 * pair, and registers it. Each column is marked TableOnly and the common column set is left out.
 * The item and unit details stand in the row itself, next to the ID columns.
 */
#include "m_tup_gaz_kullanim.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_TUP_GAZ_KULLANIM::schema()
{
    // Besides PK_ID, ID and KULLANIM_MIKTARI the columns form two matching sets of 19, one under
    // TUP_ and one under GAZ_, 41 in all; a change to one set usually concerns its twin. Each side
    // has two unit set columns that are easily confused: TUP_BIRIM_SET_ID and
    // TUP_STOK_BIRIM_SET_ID, and likewise for GAZ_.
    static const RecordSchema s("M_TUP_GAZ_KULLANIM", {
        {"PK_ID",                 "INTEGER PRIMARY KEY ASC", {}, Place::TableOnly},
        {"ID",                    "INTEGER", {}, Place::TableOnly},
        {"TUP_BIRIM_SET_ID",      "INTEGER", {}, Place::TableOnly},
        {"GAZ_BIRIM_SET_ID",      "INTEGER", {}, Place::TableOnly},
        {"KULLANIM_MIKTARI",      "double", {}, Place::TableOnly},
        {"TUP_STOK_ID",           "INTEGER", {}, Place::TableOnly},
        {"TUP_BIRIM_DETAY_ID",    "INTEGER", {}, Place::TableOnly},
        {"TUP_BIRIM_BARKOD",      "TEXT", {}, Place::TableOnly},
        {"TUP_DONUSUM1",          "double", {}, Place::TableOnly},
        {"TUP_DONUSUM2",          "double", {}, Place::TableOnly},
        {"GAZ_STOK_ID",           "INTEGER", {}, Place::TableOnly},
        {"GAZ_BIRIM_DETAY_ID",    "INTEGER", {}, Place::TableOnly},
        {"GAZ_BIRIM_BARKOD",      "TEXT", {}, Place::TableOnly},
        {"GAZ_DONUSUM1",          "double", {}, Place::TableOnly},
        {"GAZ_DONUSUM2",          "double", {}, Place::TableOnly},
        {"TUP_MBD_ANABIRIM",      "INTEGER", {}, Place::TableOnly},
        {"TUP_MBD_ADI",           "TEXT", {}, Place::TableOnly},
        {"TUP_MBD_KODU",          "TEXT", {}, Place::TableOnly},
        {"GAZ_MBD_ANABIRIM",      "INTEGER", {}, Place::TableOnly},
        {"GAZ_MBD_ADI",           "TEXT", {}, Place::TableOnly},
        {"GAZ_MBD_KODU",          "TEXT", {}, Place::TableOnly},
        {"TUP_STOK_AKTIF",        "INTEGER", {}, Place::TableOnly},
        {"TUP_STOK_ADI",          "TEXT", {}, Place::TableOnly},
        {"TUP_STOK_ADI2",         "TEXT", {}, Place::TableOnly},
        {"TUP_STOK_ADI3",         "TEXT", {}, Place::TableOnly},
        {"TUP_STOK_SPECODE",      "TEXT", {}, Place::TableOnly},
        {"TUP_STOK_SPECODE2",     "TEXT", {}, Place::TableOnly},
        {"TUP_STOK_SPECODE3",     "TEXT", {}, Place::TableOnly},
        {"TUP_STOK_SPECODE4",     "TEXT", {}, Place::TableOnly},
        {"TUP_STOK_SPECODE5",     "TEXT", {}, Place::TableOnly},
        {"TUP_STOK_BIRIM_SET_ID", "INTEGER", {}, Place::TableOnly},
        {"GAZ_STOK_AKTIF",        "INTEGER", {}, Place::TableOnly},
        {"GAZ_STOK_ADI",          "TEXT", {}, Place::TableOnly},
        {"GAZ_STOK_ADI2",         "TEXT", {}, Place::TableOnly},
        {"GAZ_STOK_ADI3",         "TEXT", {}, Place::TableOnly},
        {"GAZ_STOK_SPECODE",      "TEXT", {}, Place::TableOnly},
        {"GAZ_STOK_SPECODE2",     "TEXT", {}, Place::TableOnly},
        {"GAZ_STOK_SPECODE3",     "TEXT", {}, Place::TableOnly},
        {"GAZ_STOK_SPECODE4",     "TEXT", {}, Place::TableOnly},
        {"GAZ_STOK_SPECODE5",     "TEXT", {}, Place::TableOnly},
        {"GAZ_STOK_BIRIM_SET_ID", "INTEGER", {}, Place::TableOnly},
    });
    // Callers share this one object and get it by const reference, so the column list can't be
    // changed after it is built.
    return s;
}

// Stands outside schema(), at file level, and needs the catalogue header included above.
QEV_REGISTER_RECORD(M_TUP_GAZ_KULLANIM)
