#pragma once
// What the customer card and shipping-address tests share: the screen machine with a
// signed-in user, the server's customer download answered empty, the stored rights with
// a customer-save option, and helpers to find the open modal page and the select sheet.
#include "classes/qevalan.h"
#include "classes/qevlocalstorage.h"
#include "qevtestregistry.h"
#include "screens/screensfixture.h"
#include "ui/qwmodalroute.h"
#include "ui/qwselectbox.h"

#include <QRadioButton>
#include <QTest>

namespace kartTesti {

using namespace ekran;

inline bool hazirla(Ortam &o)
{
    if (!o.ac() || !Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}}) || !o.servisSec())
        return false;
    o.sv->setDefault("/api/Musteri/Cariler",
                     zarf(1, Json{{"SP_CLCARD_LIST_UPDATED", Json::array()},
                                  {"SP_CLCARD_LIST_NON_INTEGRATION", Json::array()}}));
    o.sv->setDefault("/api/Musteri/CariJvrOperations", zarf(1));
    return true;
}

inline bool kayitSecenegi(int secenek)
{
    const Json agac{{"YETKI_ROOT", Json{{"CARI_YETKI", Json{{"CARI_KAYIT_SECENEGI", secenek}}}}}};
    return calistir(QevLocalStorage().setLocalStorageString("yetki", toQString(agac.dump())));
}

// The page of the given class standing in an open modal of the window.
template <class T>
T *acikModal(QWidget *pencere)
{
    for (auto *p : pencere->window()->findChildren<T *>())
        if (p->isVisible() && QwModalRoute::of(p) && !QwModalRoute::of(p)->bitti())
            return p;
    return nullptr;
}

inline QwSelectBoxSheet *acikSecim(QWidget *pencere)
{
    for (auto *s : pencere->window()->findChildren<QwSelectBoxSheet *>())
        if (s->isVisible() && !s->bitti())
            return s;
    return nullptr;
}

// The field's text typed as a person types it.
inline void yaz(QWidget *alan, const QString &metin)
{
    alan->setFocus();
    QTest::keyClicks(alan, metin);
}

inline Json formJson(const RestRequest &r, const char *alan) { return Json::parse(toStd(r.field(QString::fromLatin1(alan))), nullptr, false); }

} // namespace kartTesti
