#pragma once
// The machine of the production screens: that of the personnel screens (real database,
// REST double, translations, a shown navigator, a token, the recording dialog service,
// stand-in pages) with the production rights and settings a test asks for.
#include "../rights/personelfixture.h"
#include "classes/static.h"
#include "models/islemsonucu.h"

#include <QApplication>

namespace uretimtest {

using namespace personeltest;

inline const char *const kListe = "/Malzeme/ReceteListesiUrunBazli";
inline const char *const kKaydet = "/Malzeme/ReceteEkleGuncelle";
inline const char *const kSil = "/Malzeme/ReceteSil";
inline const char *const kUret = "/Belge/UretimFisiOlustur";

inline Json recete(qint64 id, qint64 urun, const char *ad, const char *kod, Json satirlar = Json::array(),
                   double toplam = 0.0, double birim = 0.0)
{
    return Json{{"BOMASTER", Json{{"LOGICALREF", id}, {"ITEMREF", urun}, {"CODE", kod}, {"NAME", ad}, {"ITEM_CODE", "U-" + std::to_string(urun)}}},
                {"LINES", std::move(satirlar)},
                {"TOPLAM_MAALIYET", toplam},
                {"BIRIM_MAALIYET", birim}};
}

struct UretimOrtami : PersonelOrtami
{
    // The rights under URETIM_YETKI and AMBAR_YETKI laid over the defaults.
    bool ac(const Json &uretim = Json::object(), const Json &ambar = Json::object())
    {
        if (!PersonelOrtami::ac())
            return false;
        Json kok = Json::object();
        kok["URETIM_YETKI"] = uretim;
        kok["AMBAR_YETKI"] = ambar;
        const Json agac{{"YETKI_ROOT", kok}};
        Static::ayarlarJsonSistem()["URETIM_AYAR"] = Json{{"FIYAT_HESAPLAMA_TURU", 0}};
        return calistir(QevLocalStorage().setLocalStorageString("yetki", toQString(agac.dump())));
    }
    void receteler(const Json &liste) { o.sv->setDefault(yol(kListe), zarf(1, liste)); }
    QList<RestRequest> istekler(const char *p) const { return o.sv->requestsTo(yol(p)); }
};

// A field of a request; "<yok>" when it was not sent.
inline QString alan(const RestRequest &r, const char *ad)
{
    for (const auto &[a, d] : r.form)
        if (a == QLatin1String(ad))
            return d;
    return QStringLiteral("<yok>");
}

// The first shown page of the class anywhere in the program's windows.
template <class T> T *bul()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        for (T *p : w->findChildren<T *>())
            return p;
    return nullptr;
}

// The stand-in page of the class shown anywhere in the program's windows (a stand-in has
// no meta-object of its own, so it is found by its name).
inline SahteSayfa *sahte(const char *sinif)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        for (QWidget *p : w->findChildren<QWidget *>(QString::fromLatin1(sinif)))
            if (auto *s = dynamic_cast<SahteSayfa *>(p))
                return s;
    return nullptr;
}

} // namespace uretimtest
