#pragma once
// What the cylinder screens' tests share: the line windows' machine (real database with
// its views, translations, REST double as the server, shown root navigator), a user of a
// rights type with cylinder rights, cards and movement types in the local tables, a root
// component that records the routes pushed, and a page-table entry a test puts in for the
// time of one test.
#include "../linedialogs/linedialogsfixture.h"

#include "classes/qevrotalar.h"
#include "kayitlikok.h"
#include "qevtestdialogservice.h"
#include "sunucumakinesi.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwtextcontroller.h"

#include <QSignalSpy>
#include <QStringList>

namespace tupekran {

using namespace satirpencere;

// A page of the page table replaced (or added) while it lives; records the arguments of
// every page made.
struct SahteSayfa
{
    QString sinif;
    std::optional<QwSayfaTablosu::SayfaKurucu> onceki;
    std::shared_ptr<std::vector<Json>> argumanlar = std::make_shared<std::vector<Json>>();

    explicit SahteSayfa(const QString &s) : sinif(s)
    {
        auto &t = QwSayfaTablosu::kurucular();
        if (auto it = t.find(s); it != t.end())
            onceki = it->second;
        auto a = argumanlar;
        t[s] = [a, s](const Json &arg) -> QWidget * {
            a->push_back(arg);
            auto *w = new QWidget;
            w->setObjectName(s);
            return w;
        };
    }
    ~SahteSayfa()
    {
        auto &t = QwSayfaTablosu::kurucular();
        if (onceki)
            t[sinif] = *onceki;
        else
            t.erase(sinif);
    }
};

// The signed-in user of the rights type with the cylinder rights laid over the tree.
inline bool kullanici(int yetkiTuru, const Json &nivro = Json::object())
{
    return Makine::kullanici(yetkiTuru, Json{{"NIVRO", nivro}});
}

// A card row as the download stores it.
inline Json kart(int id, const char *seri, const char *stok, int stokId, const char *sonTest = nullptr)
{
    Json k{{"ID", id},
           {"SERI_NO", seri},
           {"TUP_STOK_ID", stokId},
           {"TUP_STOK_ADI", stok},
           {"TUP_STOK_BIRIM_SET_ID", 1},
           {"SERI_NO_URETICI", std::string("MK-") + seri},
           {"HAREKET_DURUM_ID", 5},
           {"HAREKET_DURUM_ADI", "Dolu Tüp Girişi"},
           {"SON_DURUM_DEPO_ID", 0},
           {"SON_DURUM_DEPO", "Merkez Depo"},
           {"SON_DURUM_MUSTERI_ID", -1},
           {"TUP_SAHIBI_ID", 501},
           {"TUP_SAHIBI", "Kaya Market"}};
    if (sonTest)
        k["SON_TEST_TARIHI"] = sonTest;
    return k;
}

inline bool kartlariYaz(const std::vector<Json> &kartlar)
{
    for (const Json &k : kartlar)
        if (SunucuMakinesi::put("M_TUP_KIMLIK_KARTI", k) <= 0)
            return false;
    return true;
}

// The serials of table rows, in order.
inline QStringList seriler(const std::vector<Json> &satirlar)
{
    QStringList s;
    for (const Json &r : satirlar)
        s << QString::fromStdString(r.value("SERI_NO", std::string("<yok>")));
    return s;
}

// Waits for the signal (once) unless it came already.
inline bool bekle(QSignalSpy &spy, int ms = 5000) { return spy.count() > 0 || spy.wait(ms); }

} // namespace tupekran
