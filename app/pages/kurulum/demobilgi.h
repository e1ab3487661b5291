#pragma once
// The four contact details of a demo request, all empty at first, each sent under its
// form-field name.
#include "classes/qevjson.h"

#include <QString>

struct DemoBilgi
{
    QString aliciEposta; // "alici_eposta": recipient e-mail address
    QString firmaUnvan;  // "firma_unvan": company title
    QString yetkili;     // "yetkili": contact person
    QString iletisimTel; // "iletisim_tel": contact telephone

    // The form fields of POST /NoAuth/DemoAyarla, empty ones sent as empty texts.
    Json formAlanlari() const
    {
        Json f = Json::object();
        f["alici_eposta"] = toStd(aliciEposta);
        f["iletisim_tel"] = toStd(iletisimTel);
        f["yetkili"] = toStd(yetkili);
        f["firma_unvan"] = toStd(firmaUnvan);
        return f;
    }
};
