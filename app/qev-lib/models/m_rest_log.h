#pragma once
// The log of failed document uploads: the failure message of one upload result as JSON
// text and the time it was stored, "2024-03-05 14:07:09.120" (a blank, not "T").
// Rows are written and read as maps; the record's own table text has a blank after "(".
#include "classes/qevdatetime.h"
#include "classes/qevrecord.h"

class M_REST_LOG : public QevRecord<M_REST_LOG>
{
public:
    static const RecordSchema &schema();

    // The entry of one failure: SONUC_JSON the JSON encoding of the result's message value
    // (a text keeps its quotation marks), TARIH the moment in the blank-separated form.
    static M_REST_LOG hataKaydi(const Json &sonucMesaji, const QevDateTime &an = QevDateTime::now());
};
