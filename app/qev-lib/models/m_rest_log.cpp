#include "m_rest_log.h"

#include "classes/qevrecordcatalog.h"

const RecordSchema &M_REST_LOG::schema()
{
    static const RecordSchema s("M_REST_LOG", {
        {"PK_ID",      "INTEGER PRIMARY KEY ASC"},
        {"SONUC_JSON", "text"},
        // A datetime column whose text has a blank between date and time: held as the text
        // that hataKaydi writes, not as the records' ISO-8601 form.
        {"TARIH",      "datetime", FieldKind::Text},
    }, {.afterParen = " "});
    return s;
}

QEV_REGISTER_RECORD(M_REST_LOG)

M_REST_LOG M_REST_LOG::hataKaydi(const Json &sonucMesaji, const QevDateTime &an)
{
    M_REST_LOG kayit;
    kayit.set("SONUC_JSON", sonucMesaji.dump());
    kayit.set("TARIH", an.isValid() ? Json(an.toLocal().toSqlText()) : Json());
    return kayit;
}
