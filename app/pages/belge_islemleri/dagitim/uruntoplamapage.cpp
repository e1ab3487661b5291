#include "uruntoplamapage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "dagitimback.h"
#include "dagitimemripage.h"

#include <QPointer>
#include <QTimer>
#include <string>
#include <unordered_map>

namespace {
DagitimListeSayfasi::Secenekler toplamaSecenekleri()
{
    DagitimListeSayfasi::Secenekler s;
    s.baslik = Static::getLangData("UrunToplamaPage");
    s.yol = QStringLiteral("/Belge/MusteriDagilimiListesi");
    // The sums run on a worker: a reply of every order's lines is large.
    s.isci = [](std::shared_ptr<const QevSatirDeposu> d) {
        return QevSatirDeposu::haritalardan(d ? UrunToplamaPage::topla(*d) : std::vector<Json>());
    };
    s.sutunlar = {DagitimListeSayfasi::sutun(QString::fromUtf8("Ürün Kodu"), "URUN_KODU", std::nullopt),
                  DagitimListeSayfasi::sutun(QString::fromUtf8("Ürün Adı"), "URUN_ADI", std::nullopt, 400),
                  DagitimListeSayfasi::sutun(QStringLiteral("Miktar"), "URUN_MIKTAR", 120, 100, EnmCellType::money),
                  DagitimListeSayfasi::sutun(QString::fromUtf8("Ürün Birim"), "BIRIM_ADI", 150),
                  DagitimListeSayfasi::sutun(QString::fromUtf8("Özel Kod"), "URUN_OZEL_KOD", 150),
                  DagitimListeSayfasi::sutun(QString::fromUtf8("Özel Kod 4"), "URUN_OZEL_KOD4", 150),
                  DagitimListeSayfasi::sutun(QString::fromUtf8("Satıcı"), "SATIS_ELEMANI", std::nullopt),
                  DagitimListeSayfasi::sutun(QStringLiteral("Ambar"), "DEPO_ADI", std::nullopt),
                  DagitimListeSayfasi::sutun(QString::fromUtf8("Dağıtım Emri"), "BASLIK_ACIKLAMA", std::nullopt, 400)};
    return s;
}
} // namespace

UrunToplamaPage::UrunToplamaPage(QWidget *parent)
    : DagitimListeSayfasi(toplamaSecenekleri(), parent), m_emir(Json{{"ID", -1}, {"ACIKLAMA", ""}})
{
    setObjectName(QStringLiteral("UrunToplamaPage"));
    QPointer<UrunToplamaPage> self(this);
    QTimer::singleShot(150, this, [self] {
        if (self)
            QevGorev::baslat(self->dagitimEmriSec());
    });
}

Json UrunToplamaPage::formAlanlari() const
{
    Json j = Json::object();
    j["dagitimEmriID"] = DagitimBack::kimlikMetni(m_emir, "ID");
    return j;
}

QCoro::Task<void> UrunToplamaPage::dagitimEmriSec()
{
    QPointer<UrunToplamaPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    auto modal = dialogs->showPageInModal(this, new DagitimEmriPage(EnmSayfaTip::tekliSecim), false);
    const Json secilen = co_await std::move(modal);
    if (!self)
        co_return;
    if (secilen.is_object())
        m_emir = secilen;
    Q_EMIT emirSecildi();
    auto yukle = raporGetir();
    co_await std::move(yukle);
}

std::vector<Json> UrunToplamaPage::topla(const QevSatirDeposu &d)
{
    const int ad = d.sutun("URUN_ADI"), satici = d.sutun("SATIS_ELEMANI"), depo = d.sutun("DEPO_ADI"),
              miktar = d.sutun("URUN_MIKTAR");
    const auto metin = [&d](size_t r, int c) {
        const QevSatirDeposu::Hucre h = c >= 0 ? d.hucre(r, c) : QevSatirDeposu::Hucre{};
        return h.tur == QevSatirDeposu::Tur::Metin ? h.metin : std::string_view();
    };
    // The key holds each text after its length, so that no two triples share one.
    const auto parca = [](std::string &k, std::string_view m) {
        k += std::to_string(m.size());
        k += ':';
        k += m;
    };
    std::unordered_map<std::string, size_t> yerler;
    std::vector<Json> satirlar;
    std::vector<double> toplamlar;
    std::string anahtar;
    for (size_t r = 0; r < d.satirSayisi(); ++r) {
        anahtar.clear();
        parca(anahtar, metin(r, ad));
        parca(anahtar, metin(r, satici));
        parca(anahtar, metin(r, depo));
        const QevSatirDeposu::Hucre h = miktar >= 0 ? d.hucre(r, miktar) : QevSatirDeposu::Hucre{};
        const double m = h.tur == QevSatirDeposu::Tur::Gercek    ? h.gercek
                         : h.tur == QevSatirDeposu::Tur::Tamsayi ? double(h.tamsayi)
                                                                 : 0.0;
        auto it = yerler.find(anahtar);
        if (it != yerler.end()) {
            toplamlar[it->second] += m;
            continue;
        }
        yerler.emplace(anahtar, satirlar.size());
        toplamlar.push_back(m);
        const Json ilk = d.satir(r);
        Json s = Json::object();
        for (const char *k : {"BASLIK_ACIKLAMA", "URUN_ADI", "URUN_KODU", "URUN_OZEL_KOD", "URUN_OZEL_KOD4"})
            s[k] = QevAlan::deger(ilk, k);
        s["URUN_MIKTAR"] = 0.0;
        for (const char *k : {"BIRIM_ADI", "SATIS_ELEMANI", "DEPO_ADI"})
            s[k] = QevAlan::deger(ilk, k);
        satirlar.push_back(std::move(s));
    }
    for (size_t i = 0; i < satirlar.size(); ++i)
        satirlar[i]["URUN_MIKTAR"] = toplamlar[i];
    return satirlar;
}

