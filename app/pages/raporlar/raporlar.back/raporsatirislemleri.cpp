#include "raporsatirislemleri.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevsatirdeposu.h"
#include "ui/advancedtable/groupitemmodel.h"
#include "ui/advancedtable/qwcell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <unordered_map>

namespace {

double sayiHucresi(const QevSatirDeposu &d, size_t satir, int sutun)
{
    if (sutun < 0)
        return 0;
    const QevSatirDeposu::Hucre h = d.hucre(satir, sutun);
    switch (h.tur) {
    case QevSatirDeposu::Tur::Tamsayi: return double(h.tamsayi);
    case QevSatirDeposu::Tur::Gercek: return h.gercek;
    case QevSatirDeposu::Tur::Metin: return QevAlan::ondalikMetinDahil(Json(std::string(h.metin))).value_or(0);
    default: return 0;
    }
}

} // namespace

namespace RaporSatirIslemleri {

AcikKalemler acikKalemler(const QevSatirDeposu &d)
{
    AcikKalemler a;
    const int kalan = d.sutun("KALAN"), ref = d.sutun("SALESMANREF"), ad = d.sutun("SALESMAN_NAME");
    std::unordered_map<std::string, bool> gorulen;
    std::vector<uint32_t> yerler;
    yerler.reserve(d.satirSayisi());
    for (size_t i = 0; i < d.satirSayisi(); ++i) {
        if (sayiHucresi(d, i, kalan) == 0)
            continue;
        yerler.push_back(uint32_t(i));
        const Json r = ref >= 0 ? d.deger(i, ref) : Json();
        if (gorulen.emplace(r.dump(), true).second)
            a.satisElemanlari.push_back(Json{{"SLSMAN_REF", r}, {"CLIENT_NAME", ad >= 0 ? d.deger(i, ad) : Json("")}});
    }
    a.satisElemanlari.push_back(Json{{"SLSMAN_REF", -1}, {"CLIENT_NAME", "Tümü"}});
    a.satirlar = QevSatirDeposu::secilenSatirlar(d, yerler);
    return a;
}

qint64 gecenGun(const QString &ortalamaVade, const QDateTime &simdi)
{
    QStringList parcalar = ortalamaVade.split(QLatin1Char('.'));
    std::reverse(parcalar.begin(), parcalar.end());
    const QDate gun = QDate::fromString(parcalar.join(QLatin1Char('-')), QStringLiteral("yyyy-MM-dd"));
    if (!gun.isValid())
        return 0;
    const qint64 ms = simdi.msecsTo(QDateTime(gun, QTime(0, 0)));
    return ms / (24LL * 3600 * 1000);
}

std::shared_ptr<const QevSatirDeposu> vadeSatirlari(const QevSatirDeposu &d, const QDateTime &simdi)
{
    static const char *const tutarlar[] = {"Borc_Bakiyesi",   "Borc_Gunu_Gecen",   "Borc_Gunu_Gelmeyen",
                                           "Alacak_Bakiyesi", "Alacak_Gunu_Gecen", "Alacak_Gunu_gelmeyen"};
    double toplamlar[6] = {0, 0, 0, 0, 0, 0};
    int sutunlar[6];
    for (int t = 0; t < 6; ++t)
        sutunlar[t] = d.sutun(tutarlar[t]);
    const int ref = d.sutun("CARDREF"), vade = d.sutun("ORTALAMA_VADETARIHI");
    std::vector<uint32_t> yerler;
    std::vector<qint64> gunler;
    yerler.reserve(d.satirSayisi());
    gunler.reserve(d.satirSayisi());
    for (size_t i = 0; i < d.satirSayisi(); ++i) {
        for (int t = 0; t < 6; ++t)
            toplamlar[t] += sayiHucresi(d, i, sutunlar[t]);
        if (ref >= 0 && QevAlan::tamSayiMetinDahil(d.deger(i, ref)) == -1)
            continue;
        yerler.push_back(uint32_t(i));
        const QString metin = vade >= 0 ? QevAlan::duzMetin(d.deger(i, vade)) : QString();
        gunler.push_back(gecenGun(metin, simdi));
    }
    auto yeni = QevSatirDeposu::secilenSatirlar(d, yerler, {"GECEN_GUN"});
    const int gecen = yeni->sutunEkle("GECEN_GUN");
    for (size_t k = 0; k < gunler.size(); ++k)
        yeni->hucreYaz(k, gecen, Json(gunler[k]));
    yeni->satirBasla();
    yeni->alanKoy("CARDREF", Json(-1));
    yeni->alanKoy("NAME", Json("Toplamlar"));
    for (int t = 0; t < 6; ++t)
        yeni->alanKoy(tutarlar[t], Json(toplamlar[t]));
    yeni->alanKoy("GECEN_GUN", Json(0));
    yeni->sikistir();
    return yeni;
}

Bakiyeler bakiyeler(const QevSatirDeposu &d)
{
    Bakiyeler b;
    const int borc = d.sutun("DEBIT"), alacak = d.sutun("CREDIT");
    std::vector<uint32_t> yerler;
    std::vector<double> bakiyeler;
    yerler.reserve(d.satirSayisi());
    bakiyeler.reserve(d.satirSayisi());
    for (size_t i = 0; i < d.satirSayisi(); ++i) {
        const double bakiye = sayiHucresi(d, i, borc) - sayiHucresi(d, i, alacak);
        b.toplam += bakiye;
        if (bakiye == 0)
            continue;
        yerler.push_back(uint32_t(i));
        bakiyeler.push_back(bakiye);
    }
    // The reply's own BAKIYE gives way to the one worked out, after the row's other fields.
    auto yeni = QevSatirDeposu::secilenSatirlar(d, yerler, {"BAKIYE"});
    const int s = yeni->sutunEkle("BAKIYE");
    for (size_t k = 0; k < bakiyeler.size(); ++k)
        yeni->hucreYaz(k, s, Json(bakiyeler[k]));
    b.satirlar = std::move(yeni);
    return b;
}

std::shared_ptr<const QevSatirDeposu> grupla(const QevSatirDeposu &d, const std::string &grupAlani,
                                             const std::vector<std::string> &ilkAlanlar, const std::string &toplamAlani)
{
    struct Grup
    {
        size_t ilk;
        double toplam;
    };
    std::vector<Grup> gruplar;
    std::unordered_map<std::string, size_t> yerler;
    const int g = d.sutun(grupAlani), t = d.sutun(toplamAlani);
    Json deger;
    for (size_t i = 0; i < d.satirSayisi(); ++i) {
        std::string anahtar;
        if (g >= 0) {
            d.degerYaz(i, g, deger);
            anahtar = deger.is_string() ? deger.get<std::string>() : deger.dump();
        }
        auto [it, yeni] = yerler.try_emplace(std::move(anahtar), gruplar.size());
        if (yeni)
            gruplar.push_back({i, 0});
        gruplar[it->second].toplam += sayiHucresi(d, i, t);
    }
    auto cikan = std::make_shared<QevSatirDeposu>();
    for (const Grup &gr : gruplar) {
        cikan->satirBasla();
        for (const std::string &a : ilkAlanlar) {
            const int s = d.sutun(a);
            if (s < 0 || !d.hucre(gr.ilk, s).var())
                continue;
            d.degerYaz(gr.ilk, s, deger);
            cikan->alanKoy(a, deger);
        }
        cikan->alanKoy(toplamAlani, Json(gr.toplam));
    }
    cikan->sikistir();
    return cikan;
}

QwGroupTitleBuilder bakiyeGrupOzeti(const QString &alan)
{
    const Ortak::GrupOzetiKurucu ozet = Ortak::customGroupWidgetToplamBilgisi(alan);
    QwGroupTitleBuilder b;
    b.builder = [ozet](const GroupItemModel &grup) -> QWidget * {
        const auto o = ozet(grup.rows);
        if (!o)
            return nullptr;
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("bakiyeGrupOzeti"));
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        auto *sol = new QLabel(o->sol);
        sol->setObjectName(QStringLiteral("sol"));
        auto *sag = new QLabel(o->sag);
        sag->setObjectName(QStringLiteral("sag"));
        sag->setStyleSheet(QStringLiteral("font-weight:%1;").arg(o->sagKalinlik));
        h->addWidget(sol);
        h->addStretch(1);
        h->addWidget(sag);
        return w;
    };
    return b;
}

} // namespace RaporSatirIslemleri
