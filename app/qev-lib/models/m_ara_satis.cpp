/*
 * Describes the parked-sale table and builds the row for a new sale.
 */
#include "m_ara_satis.h"

const RecordSchema &M_ARA_SATIS::schema()
{
    // The table has GENEL_TOPLAM before CARI_ID while writerOrder has them the other way round; a
    // new column needs its place in both lists.
    static const RecordSchema s("M_ARASATIS", {
        {"PK_ID",         "INTEGER PRIMARY KEY ASC"},
        {"GENEL_TOPLAM",  "double"},
        {"CARI_ID",       "INTEGER", -1},
        {"DETAYLAR_JSON", "text"},
        RecordColumn::commonSet({.anyKinds = true}),
    }, {.writerOrder = {"PK_ID", "CARI_ID", "GENEL_TOPLAM", "DETAYLAR_JSON", "IS_SYNC", "CREATED_DATE",
                        "LAST_MODIFIED_DATE", "CREATED_USER", "MODIFIED_USER", "SPEC_FIELD1", "SPEC_FIELD2",
                        "SPEC_FIELD3"}});
    return s;
}

// PK_ID stays unset so that SQLite assigns it.
M_ARA_SATIS M_ARA_SATIS::yeniAraSatis(qint64 cariId)
{
    M_ARA_SATIS a;
    a.set("CARI_ID", cariId);
    a.set("DETAYLAR_JSON", "[]");
    a.set("GENEL_TOPLAM", 0.0);
    return a;
}
