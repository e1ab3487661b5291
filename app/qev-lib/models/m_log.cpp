/*
 * Defines the table of the action log and the record that writes to it, and registers them.
 */
#include "m_log.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_LOG::schema()
{
    // LOG_TURU starts at 0, so an entry of another kind must set it. The writer puts it after
    // IS_SYNC, in the midst of the common columns, which is why those are spelled out in the
    // order.
    static const RecordSchema s("M_LOG", {
        {"PK_ID",          "INTEGER PRIMARY KEY ASC"},
        {"KULLANICI_ID",   "int"},
        {"SIPARIS_ID",     "int"},
        {"CARI_ID",        "int"},
        {"URUN_ID",        "int"},
        {"BIRIM_DETAY_ID", "int"},
        {"LOG_TURU",       "int", 0},
        {"MIKTAR",         "double"},
        {"FIYAT",          "double"},
        {"ISLEM_TARIHI",   "datetime", Default::now()},
        RecordColumn::commonSet(),
    }, {.writerOrder = {"PK_ID", "KULLANICI_ID", "SIPARIS_ID", "CARI_ID", "URUN_ID", "BIRIM_DETAY_ID", "MIKTAR",
                        "FIYAT", "ISLEM_TARIHI", "IS_SYNC", "LOG_TURU", "CREATED_DATE", "LAST_MODIFIED_DATE",
                        "CREATED_USER", "MODIFIED_USER", "SPEC_FIELD1", "SPEC_FIELD2", "SPEC_FIELD3"}});
    return s;
}

QEV_REGISTER_RECORD(M_LOG)
