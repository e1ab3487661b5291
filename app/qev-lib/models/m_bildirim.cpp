/*
 * Declares the columns of the notification template table and registers the class with the record
 * catalog. The columns exist in the table only, with no record fields behind them.
 */
#include "m_bildirim.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_BILDIRIM::schema()
{
    // ID is a plain int without a key, so SQLite neither assigns it nor refuses a repeated one; an
    // insert has to supply it. The columns ending in JSON_ARRAY are text to SQLite, which does not
    // check that they hold valid JSON.
    static const RecordSchema s("M_BILDIRIM", {
        {"ID",                                      "int", {}, Place::TableOnly},
        {"TUR",                                     "int", {}, Place::TableOnly},
        {"BASLIK",                                  "text", {}, Place::TableOnly},
        {"ICERIK",                                  "text", {}, Place::TableOnly},
        {"BASLANGIC_TARIHI",                        "datetime", {}, Place::TableOnly},
        {"BITIS_TARIHI",                            "datetime", {}, Place::TableOnly},
        {"MODUL_JSON_ARRAY",                        "text", {}, Place::TableOnly},
        {"JVR_CLIENT_JSON_ARRAY",                   "text", {}, Place::TableOnly},
        {"JVR_CLIENT_AUTH_JSON_ARRAY",              "text", {}, Place::TableOnly},
        {"GONDERILECEK_JVR_CLIENT_JSON_ARRAY",      "text", {}, Place::TableOnly},
        {"GONDERILECEK_JVR_CLIENT_AUTH_JSON_ARRAY", "text", {}, Place::TableOnly},
        {"GONDERILECEK_CARI_GRUP_JSON_ARRAY",       "text", {}, Place::TableOnly},
        {"GONDERILECEK_CARI_ID_JSON_ARRAY",         "text", {}, Place::TableOnly},
        {"ISLEMI_YAPAN_JVR_CLIENT_ID",              "int", {}, Place::TableOnly},
        {"OZEL_ALAN1",                              "int", {}, Place::TableOnly},
        {"OZEL_ALAN2",                              "double", {}, Place::TableOnly},
    });
    return s;
}

QEV_REGISTER_RECORD(M_BILDIRIM)
