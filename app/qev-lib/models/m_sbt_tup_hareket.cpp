/*
 * Describes the movement type table, each column marked TableOnly, and registers it; the common
 * column set is not part of it.
 */
#include "m_sbt_tup_hareket.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_SBT_TUP_HAREKET::schema()
{
    // The empty {} fills the third slot, where other schemas give a field kind or a starting
    // value, so that Place::TableOnly lands in the fourth.
    static const RecordSchema s("M_SBT_TUP_HAREKET", {
        {"PK_ID",              "INTEGER PRIMARY KEY ASC", {}, Place::TableOnly},
        {"ID",                 "INTEGER", {}, Place::TableOnly},
        {"ADI",                "text", {}, Place::TableOnly},
        {"KISA_KOD",           "text", {}, Place::TableOnly},
        {"SONRAKI_ASAMA_JSON", "text", {}, Place::TableOnly},
        {"MODUL_KODU",         "text", {}, Place::TableOnly},
        {"GIRIS_CIKIS",        "INTEGER", {}, Place::TableOnly},
        {"FA_ICON",            "text", {}, Place::TableOnly},
        {"ION_ICON",           "text", {}, Place::TableOnly},
        {"CSS_CLASS",          "text", {}, Place::TableOnly},
        {"OZEL_ALAN",          "text", {}, Place::TableOnly},
        {"OZEL_ALAN2",         "double", {}, Place::TableOnly},
        {"DOLULUK_DURUMU",     "INTEGER", {}, Place::TableOnly},
    });
    return s;
}

QEV_REGISTER_RECORD(M_SBT_TUP_HAREKET)
