#include "uruntoplamapage.h"

#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "dagitimback.h"
#include "dagitimemripage.h"

#include <QPointer>
#include <QTimer>
#include <array>
#include <string>
#include <unordered_map>

namespace {
DagitimListeSayfasi::Secenekler toplamaSecenekleri()
{
    DagitimListeSayfasi::Secenekler s;
    s.baslik = Static::getLangData("UrunToplamaPage");
    s.yol = QStringLiteral("/Belge/MusteriDagilimiListesi");
    // The sums are made while the reply is decoded, on its worker: a reply of every
    // order's lines is large, and only the picking rows are ever stored.
    s.okuma = &UrunToplamaPage::toplamaOkumasi;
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

// Named, not anonymous: the page shares a unity file with others.
namespace uruntoplama {
// The fields of a picking row, in its order: the first line of its group gives them, the
// quantity is the group's sum.
constexpr std::array<std::string_view, 9> kAlanlar{"BASLIK_ACIKLAMA", "URUN_ADI",  "URUN_KODU",
                                                   "URUN_OZEL_KOD",   "URUN_OZEL_KOD4", "URUN_MIKTAR",
                                                   "BIRIM_ADI",       "SATIS_ELEMANI",  "DEPO_ADI"};
constexpr size_t kAd = 1, kMiktar = 5, kSatici = 7, kDepo = 8;

// One field of the line being read; its text is copied (the decoder's view lasts only as
// long as the field).
struct OkunanAlan
{
    bool var = false;
    QevHttpYuku::Deger deger;
    std::string metin;

    void koy(const QevHttpYuku::Deger &d)
    {
        var = true;
        deger = d;
        metin.assign(d.metin);
    }
    QevHttpYuku::Deger oku() const
    {
        QevHttpYuku::Deger d = deger;
        d.metin = metin;
        return d;
    }
    // The text of a text field; the empty text for any other kind or a missing field.
    std::string_view anahtarMetni() const
    {
        return var && deger.tur == QevHttpYuku::Deger::Tur::Metin ? std::string_view(metin) : std::string_view();
    }
};

// The state of one reading of the reply (on the decoding worker).
struct Toplama
{
    std::shared_ptr<QevSatirDeposu> depo = std::make_shared<QevSatirDeposu>();
    std::unordered_map<std::string, size_t> yerler;
    std::vector<double> toplamlar;
    std::array<OkunanAlan, kAlanlar.size()> satir;
    // The field of each place in the line before: a line's keys mostly come in the
    // order of the one before.
    std::vector<int> sira;
    std::string anahtar;
    bool bitti = false;

    int alanYeri(std::string_view ad, size_t yer)
    {
        if (yer < sira.size() && sira[yer] >= 0 && kAlanlar[size_t(sira[yer])] == ad)
            return sira[yer];
        int bulunan = -1;
        for (size_t i = 0; i < kAlanlar.size(); ++i)
            if (kAlanlar[i] == ad) {
                bulunan = int(i);
                break;
            }
        if (yer >= sira.size())
            sira.resize(yer + 1, -1);
        sira[yer] = bulunan;
        return bulunan;
    }

    QString oge(QevHttpYuku::Satir &s)
    {
        for (OkunanAlan &a : satir)
            a.var = false;
        size_t yer = 0;
        const QString hata = s.alanlar([this, &yer](std::string_view ad, const QevHttpYuku::Deger &d) {
            if (const int i = alanYeri(ad, yer++); i >= 0)
                satir[size_t(i)].koy(d);
            return true;
        });
        if (!hata.isEmpty())
            return hata;
        // The key holds each text after its length, so that no two triples share one.
        anahtar.clear();
        for (size_t i : {kAd, kSatici, kDepo}) {
            const std::string_view m = satir[i].anahtarMetni();
            anahtar += std::to_string(m.size());
            anahtar += ':';
            anahtar += m;
        }
        const OkunanAlan &mk = satir[kMiktar];
        using T = QevHttpYuku::Deger::Tur;
        const double miktar = !mk.var                  ? 0.0
                              : mk.deger.tur == T::Gercek  ? mk.deger.gercek
                              : mk.deger.tur == T::Tamsayi ? double(mk.deger.tamsayi)
                                                           : 0.0;
        if (const auto it = yerler.find(anahtar); it != yerler.end()) {
            toplamlar[it->second] += miktar;
            return {};
        }
        yerler.emplace(anahtar, toplamlar.size());
        toplamlar.push_back(miktar);
        depo->satirBasla();
        for (size_t i = 0; i < kAlanlar.size(); ++i) {
            QString h;
            if (i == kMiktar)
                depo->gercekAlaniKoy(kAlanlar[i], 0.0);
            else if (!satir[i].var)
                depo->nullAlaniKoy(kAlanlar[i]);
            else if (!depo->alanKoy(kAlanlar[i], satir[i].oku(), &h))
                return h;
        }
        return {};
    }

    void bitir()
    {
        const int m = depo->sutun(kAlanlar[kMiktar]);
        for (size_t i = 0; i < toplamlar.size(); ++i)
            depo->hucreYaz(i, m, Json(toplamlar[i]));
        depo->sikistir();
        bitti = true;
    }
};
} // namespace uruntoplama

DagitimBack::Okuma UrunToplamaPage::toplamaOkumasi()
{
    using uruntoplama::Toplama;
    // Shared by the reader (on the decoding worker) and the caller; the caller reads it
    // only once the call answered.
    auto t = std::make_shared<Toplama>();
    auto okuyucu = std::make_shared<QevHttpYuku::ListeOkuyucu>();
    okuyucu->alan = QevHttpYuku::Alan::SonucJSON;
    okuyucu->basla = [t] { *t = Toplama(); };
    okuyucu->oge = [t](QevHttpYuku::Satir &s) { return t->oge(s); };
    okuyucu->bitir = [t] { t->bitir(); };
    DagitimBack::Okuma o;
    o.okuyucu = okuyucu;
    const QevHttpYuku::ListeOkuyucu *ok = okuyucu.get();
    o.satirlar = [t, ok]() -> std::shared_ptr<const QevSatirDeposu> {
        return ok->okundu && t->bitti ? t->depo : nullptr;
    };
    return o;
}
