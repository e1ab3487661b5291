#pragma once
// The machine of the header-drawer and confirmation tests: the screen fixture (real
// database with its views, the REST double chosen as the server, translations, a shown
// navigator whose first page stands for the editor page), the test dialog service, a
// signed-in user with his rights tree and user properties, the currency list, and an
// editor state for a customer with its confirmation and drawer over that page.
//
// Stand-ins of other screens are put into the page table by `sayfaKur`: each opening is
// recorded with its arguments and answered by the test dialog service (a modal) or shown
// and closed by the test (a pushed page).
#include "../screens/screensfixture.h"
#include "basma.h"

#include "business/bllcarikart.h"
#include "business/bllyazici.h"
#include "classes/qevalan.h"
#include "classes/yetki.h"
#include "ui/qwsayfatablosu.h"
#include "models/m_clcard.h"
#include "models/m_firma.h"
#include "models/m_order_line.h"
#include "pages/fatura_fis/faturafisbaslik.h"
#include "pages/fatura_fis/faturafisdurumu.h"
#include "pages/fatura_fis/faturafisonay.h"
#include "qevtestdialogservice.h"
#include "ui/qwbutton.h"
#include "ui/qwdatetime.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>


namespace baslik {

using namespace ekran;

constexpr qint64 kCari = 7;

// What a stand-in page was opened with.
struct Acilis
{
    QString sinif;
    Json argumanlar;
};

struct Makine
{
    Ortam o;
    std::unique_ptr<QevTestDialogService> dialogs;
    QWidget *sayfa = nullptr;
    std::unique_ptr<FaturaFisDurumu> durum;
    FaturaFisOnay *onay = nullptr;
    FaturaFisBaslik *cekmece = nullptr;
    std::vector<Acilis> acilislar;
    std::vector<Baski> baskilar;
    std::vector<Json> kapanislar; // what the editor asked to close with
    std::vector<QString> eklenenSayfalar;

    bool ac()
    {
        if (!o.ac())
            return false;
        sayfa = new QWidget;
        sayfa->setObjectName(QStringLiteral("editor"));
        o.goster(sayfa);
        dialogs = std::make_unique<QevTestDialogService>();
        Static::dovizListesi() = Json::array({
            Json{{"DovizTipi", 0}, {"DovizAdi", "Türk Lirası"}, {"DovizSimge", "₺"}, {"EfektifSatis", 1.0}, {"Aktif", 1}},
            Json{{"DovizTipi", 1}, {"DovizAdi", "Amerikan Doları"}, {"DovizSimge", "$"}, {"EfektifSatis", 32.5}, {"Aktif", 1}},
            Json{{"DovizTipi", 20}, {"DovizAdi", "Euro"}, {"DovizSimge", "€"}, {"EfektifSatis", 35.0}, {"Aktif", 0}},
        });
        acilislar.clear();
        baskilar.clear();
        kapanislar.clear();
        return o.servisSec() && kullanici(1);
    }
    void kapat()
    {
        BllYazici::setYazdirici({});
        BllCariKart::setMusteriListeSayfasiKurucu({});
        for (const QString &s : eklenenSayfalar)
            QwSayfaTablosu::kurucular().erase(s);
        eklenenSayfalar.clear();
        durum.reset();
        dialogs.reset();
        o.kapat();
        for (auto *k : {"SECILEN_BELGE_ISLEMI_PARAMETRELERI", "ZORUNLU_BELGE_ISLEMI_PARAMETRELERI"})
            Static::ayarlarJsonSistem()[k] = Json::array();
    }

    // The signed-in user (AUTH_ID 1 manager, 3 own rights), his document rights
    // (BELGE_YETKI) and user properties (KULLANICI_OZELLIK).
    static bool kullanici(int yetkiTuru, const Json &belgeYetki = Json::object(),
                          const Json &ozellik = Json::object())
    {
        QevLocalStorage depo;
        const Json user{{"ID", 4}, {"AUTH_ID", yetkiTuru}, {"WAREHOUSE_REF", 2}, {"CLIENT_NAME", "Ayşe Yılmaz"}};
        const Json agac{{"YETKI_ROOT", {{"BELGE_YETKI", belgeYetki}}}, {"KULLANICI_OZELLIK", ozellik}};
        return calistir(depo.setLocalStorageString("personel", toQString(user.dump())))
               && calistir(depo.setLocalStorageString("yetki", toQString(agac.dump())));
    }

    static M_CLCARD kart(const Json &alanlar = Json::object())
    {
        M_CLCARD c;
        c.set("LOGICALREF", kCari);
        c.set("CODE", "M-7");
        c.set("DEFINITION_", "Yıldız Gıda");
        c.set("DEBIT", 1000.0);
        c.set("CREDIT", 400.0);
        for (const auto &[k, v] : alanlar.items())
            c.set(k, v);
        return c;
    }

    // A working line of the customer as the line add stores it.
    static qint64 satirKoy(const Json &alanlar = Json::object())
    {
        M_ORDER_LINE l;
        const Json temel{{"STOCKREF", 10}, {"UOMREF", 5},      {"USREF", 3},       {"ORDFICHEREF", -1},
                         {"CLIENTREF", kCari}, {"AMOUNT", 1.0}, {"PRICE", 100.0},  {"TPRICE", 100.0},
                         {"VAT", 20.0},    {"VATINC", 0},      {"TRCODE", 8},      {"SITEID", 0},
                         {"VARIANTREF", 0}, {"SPECODE", ""},   {"SPECODE2", ""},   {"LINEEXP", ""},
                         {"STOCK_NAME", "Çay"}};
        for (const auto &[k, v] : temel.items())
            l.set(k, v);
        for (const auto &[k, v] : alanlar.items())
            l.set(k, v);
        BaseRepository::UpsertArgs a;
        a.insert = true;
        auto r = BaseRepository("M_ORDER_LINE").insertOrUpdate(l.toJson(), a);
        return r && r->has_value() ? **r : -1;
    }
    static Rows satirlar(const std::string &kosul = "1 = 1")
    {
        auto r = BaseRepository("M_ORDER_LINE").execRawQuerySelect("select * from M_ORDER_LINE where " + kosul);
        return r ? *r : Rows{};
    }
    static Rows basliklar()
    {
        auto r = BaseRepository("M_ORDER_FICHE").execRawQuerySelect("select * from M_ORDER_FICHE order by PK_ID");
        return r ? *r : Rows{};
    }

    // The editor state for the customer, started as the editor starts it, with its
    // confirmation and its drawer over the page; the lines are loaded.
    void editor(int tur, int yon = 1, const M_CLCARD &cari = kart(), std::optional<qint64> erpRef = std::nullopt)
    {
        durum = std::make_unique<FaturaFisDurumu>(cari, tur, yon, std::nullopt, erpRef);
        QObject::connect(durum.get(), &FaturaFisDurumu::kapatIstendi, durum.get(),
                         [this](const Json &s) { kapanislar.push_back(s); });
        durum->baslat();
        calistir(durum->detayListele());
        onay = new FaturaFisOnay(durum.get(), sayfa);
        cekmece = new FaturaFisBaslik(durum.get(), onay, sayfa);
    }

    // The drawer opened; its field names top to bottom.
    QStringList alanlar()
    {
        cekmece->ac();
        return cekmece->alanlar();
    }
    template <class T>
    T *alan(const char *ad) const
    {
        return qobject_cast<T *>(cekmece->alan(QString::fromUtf8(ad)));
    }

    // Opens the select box of the drawer and answers its sheet: the line with that
    // label, or (empty label) dismisses it.
    bool sec(const char *ad, const QString &etiket)
    {
        auto *b = alan<QwSelectBox>(ad);
        if (!b)
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return b->sheet() != nullptr; }))
            return false;
        QwSelectBoxSheet *s = b->sheet();
        if (etiket.isEmpty()) {
            QTest::keyClick(s, Qt::Key_Escape);
        } else {
            QRadioButton *satir = nullptr;
            for (QRadioButton *r : s->lines())
                if (r->text() == etiket)
                    satir = r;
            if (!satir || !Basma::bas(satir).isEmpty())
                return false;
        }
        return QTest::qWaitFor([&] { return !cekmece->alan(QString::fromUtf8(ad)) || cekmece->alan(QString::fromUtf8(ad)) != b; });
    }
    // The labels the select box offers.
    QStringList secenekler(const char *ad)
    {
        QStringList l;
        auto *b = alan<QwSelectBox>(ad);
        if (!b)
            return l;
        QTest::mouseClick(b, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return b->sheet() != nullptr; }))
            return l;
        for (QRadioButton *r : b->sheet()->lines())
            l << r->text();
        QTest::keyClick(b->sheet(), Qt::Key_Escape);
        (void)QTest::qWaitFor([&] { return !cekmece->alan(QString::fromUtf8(ad)) || cekmece->alan(QString::fromUtf8(ad)) != b; });
        return l;
    }

    // A stand-in page of the page table whose openings are recorded.
    void sayfaKur(const QString &sinif)
    {
        eklenenSayfalar.push_back(sinif);
        QwSayfaTablosu::kurucular()[sinif] = [this, sinif](const Json &a) -> QWidget * {
            acilislar.push_back({sinif, a});
            auto *w = new QWidget;
            w->setObjectName(sinif);
            return w;
        };
    }
    // The customer picker: the customer list in its mode, recorded as "MusteriListePage".
    void musteriSeciciKur()
    {
        BllCariKart::setMusteriListeSayfasiKurucu([this](int mod) -> QObject * {
            acilislar.push_back({QStringLiteral("MusteriListePage"), Json{{"mod", mod}}});
            return new QWidget;
        });
    }
    // A printer that records what it is asked to print.
    void yaziciKur()
    {
        BllYazici::setYazdirici([this](QObject *, qint64 id, YazdirArgs a) -> QCoro::Task<void> {
            baskilar.push_back({id, std::move(a)});
            co_return;
        });
    }

    std::vector<QevTestDialogService::Cagri> notlar() const { return dialogs->cagrilar(QStringLiteral("snackBar")); }
    QStringList notMetinleri() const
    {
        QStringList l;
        for (const auto &c : notlar())
            l << c.metin + QStringLiteral("|") + QString::number(c.sure);
        return l;
    }
};

} // namespace baslik
