#include "itemcardfixture.h"
#include "basma.h"
#include "pages/stok/stok_kart/hizlistokyonetimpage.h"
#include "pages/stok/stok_kart/stokkategorilerpage.h"
#include "ui/qwdialogs.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwtextcontroller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

using namespace stokKartTesti;

namespace {
const QString kHizli = QStringLiteral("/api/malzeme/HizliStokEkleGuncelle");
const QString kIndirme = QStringLiteral("/api/malzeme/StokKartlari");
const QString kOnay = QStringLiteral("/api/Malzeme/StokJvrOperations");
} // namespace

// The item group picker and the quick item entry, driven as a person would.
class HizliStokTest : public QObject
{
    Q_OBJECT
    Ortam o;
    // While it exists, dialogs are recorded and answered by the test; groupPicker() drops it
    // because it needs a window to tap in.
    std::unique_ptr<QevTestDialogService> d;

    // Opens the entry window on top of an empty page, so that there is a page to fall back to when
    // a save closes it. The push is not waited for, since the tests work while the window is open.
    HizliStokYonetimPage *ac(const QString &barkod)
    {
        o.goster(new QWidget);
        auto *p = new HizliStokYonetimPage(barkod);
        [[maybe_unused]] auto t = o.nav->push(p);
        QTest::qWait(20);
        return p;
    }
    void birimSec(HizliStokYonetimPage *p, int ref)
    {
        QComboBox *k = p->birimSecimi()->comboBox();
        const int i = k->findData(QString::number(ref));
        QVERIFY(i >= 0);
        QCOMPARE(Basma::sec(k, i), QString());
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(hazirla(o));
        d = std::make_unique<QevTestDialogService>();
    }
    void cleanup()
    {
        d.reset();
        o.kapat();
    }

    // The group codes of the local items, sorted, without "Tümü" and empty codes; a tap
    // returns the code; a dismissed picker returns nothing.
    void groupPicker()
    {
        {
            // The table has no items yet at this point. The inner scope destroys this page before
            // the search below looks for a picker.
            StokKategorilerPage bos;
            QCOMPARE(bos.kategoriler().size(), size_t(0));
        }
        // Only the reference and the group vary. Of the six rows, the second ICECEK, "Tümü" and
        // the empty code must fall away, which leaves three.
        int ref = 1;
        for (const char *grup : {"ICECEK", "Tümü", "", "ATISTIRMALIK", "ICECEK", "Çay"})
            QVERIFY(satirEkle("M_ITEMS", Json{{"LOGICALREF", ref++}, {"CODE", "K"}, {"NAME", "N"}, {"STGRPCODE", grup}}));
        o.goster(new QWidget);
        d.reset(); // the real modal
        auto secim = StokKategorilerPage::sec(o.nav->topPage());
        StokKategorilerPage *p = nullptr;
        QTRY_VERIFY((p = o.nav->window()->findChild<StokKategorilerPage *>()) && p->isVisible());
        QStringList adlar;
        for (int i = 0; p->satir(i); ++i)
            adlar << p->satir(i)->findChild<QLabel *>(QStringLiteral("ad"))->text();
        // Çay comes last because the order follows character codes, where Ç lies beyond the ASCII
        // letters; Turkish alphabetical order would put it before ICECEK.
        QCOMPARE(adlar, (QStringList{"ATISTIRMALIK", "ICECEK", "Çay"}));
        QTest::mouseClick(p->satir(1), Qt::LeftButton);
        QCOMPARE(calistir(std::move(secim)), std::optional<QString>(QStringLiteral("ICECEK")));

        auto ikinci = StokKategorilerPage::sec(o.nav->topPage());
        QwModalRoute *r = nullptr;
        // The bitti() check keeps a picker whose route has already ended, such as the first one,
        // from being taken for the new one.
        QTRY_VERIFY((p = o.nav->window()->findChild<StokKategorilerPage *>()) && p->isVisible() &&
                    (r = QwModalRoute::of(p)) && !r->bitti());
        r->kapatDisari();
        QCOMPARE(calistir(std::move(ikinci)), std::optional<QString>());
    }

    // The units offered: "Seçiniz" first, then the lines above 22.
    void unitList()
    {
        // Added out of order and with 22 on the edge: 22 must be left out, and 23 must come before
        // 30. The entries 51, 52 and 71 are not added here but come with the fixture.
        QVERIFY(birimSatiri(22, "Yirmiiki", 9, 1, 1.0));
        QVERIFY(birimSatiri(30, "Paket", 9, 2, 6.0));
        QVERIFY(birimSatiri(23, "Adet", 9, 1, 1.0));
        auto *p = ac(QString());
        QStringList adlar;
        for (const auto &[deger, metin] : p->birimSecimi()->entries())
            adlar << deger + QLatin1Char('=') + metin;
        QCOMPARE(adlar, (QStringList{"-1=Seçiniz", "23=Adet", "30=Paket", "51=Adet", "52=Koli", "71=Kg"}));
        QCOMPARE(p->birimSecimi()->shownText(), QStringLiteral("Seçiniz"));
        QCOMPARE(p->alan(QStringLiteral("BARKOD"))->controller()->text(), QString());
    }

    // The missing fields are listed all at once in a fixed order; blanks count as filled.
    void missingFields()
    {
        auto *p = ac(QString());
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(d->cagrilar(QStringLiteral("alert")).size(), size_t(1));
        const auto a = d->cagrilar(QStringLiteral("alert"))[0];
        QCOMPARE(a.baslik, QStringLiteral("Uyarı"));
        // Each line ends in a space and \r\n, the last one too.
        QCOMPARE(a.metin, QStringLiteral("Lütfen ürün adını giriniz \r\nLütfen kdv oranını giriniz \r\n"
                                         "Lütfen barkod numarasını giriniz \r\nLütfen satınalma fiyatını giriniz \r\n"
                                         "Lütfen satış fiyatını giriniz \r\nLütfen birim seçimi yapınız \r\n"));
        for (const char *ad : {"ADI", "KDV", "SATIN_ALMA_FIYATI", "SATIS_FIYATI"})
            yaz(p->alan(QString::fromLatin1(ad)), QStringLiteral(" "));
        QCOMPARE(p->eksikAlanlar(), QStringLiteral("Lütfen barkod numarasını giriniz \r\nLütfen birim seçimi yapınız \r\n"));
        QVERIFY(o.sv->requestsTo(kHizli).isEmpty());
    }

    // A save sends the typed texts in the fixed key order, waits for the item download
    // and closes after the notice; the item is then in the local tables.
    void save()
    {
        o.sv->setDefault(kHizli, zarf(1));
        o.sv->setDefault(kIndirme, zarf(1, Json{{"SP_ITEMS_LIST_UPDATED", Json::array()},
                                                 {"SP_ITEMS_LIST_NON_INTEGRATION",
                                                  Json::array({Json{{"LOGICALREF", 777}, {"CODE", "869123"},
                                                                    {"NAME", "Yeni ürün"}}})},
                                                 {"SP_PRC_LIST_UPDATED", Json::array()},
                                                 {"SP_PRC_LIST_NON_INTEGRATION", Json::array()},
                                                 {"SP_ITMUNITA_LIST_UPDATED", Json::array()},
                                                 {"SP_ITMUNITA_LIST_NON_INTEGRATION", Json::array()}}));
        o.sv->setDefault(kOnay, zarf(1));
        // Readies the answer to the notice, as the window closes only after it.
        d->cevapla(true);
        // QPointer turns null if the closed page is deleted, so the later comparison with
        // topPage() does not rely on a dead pointer.
        QPointer<HizliStokYonetimPage> p = ac(QStringLiteral("869123"));
        QCOMPARE(p->alan(QStringLiteral("BARKOD"))->controller()->text(), QStringLiteral("869123"));
        yaz(p->alan(QStringLiteral("ADI")), QStringLiteral("Yeni urun"));
        yaz(p->alan(QStringLiteral("SATIN_ALMA_FIYATI")), QStringLiteral("10"));
        yaz(p->alan(QStringLiteral("SATIS_FIYATI")), QStringLiteral("12,50"));
        yaz(p->alan(QStringLiteral("KDV")), QStringLiteral("20"));
        yaz(p->alan(QStringLiteral("RAF")), QStringLiteral("A-3"));
        // Clicks near the left edge, on the box itself, since the middle of a wide check box may
        // lie outside the part that reacts.
        QTest::mouseClick(p->plu(), Qt::LeftButton, {}, QPoint(8, p->plu()->height() / 2));
        birimSec(p, 52);
        QCOMPARE(p->secilenBirim(), qint64(52));
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QTRY_VERIFY(o.nav->topPage() != p);

        const Json stok = formJson(o.sv->requestsTo(kHizli)[0], "stok_json");
        // Comparing the dumps is stricter than comparing values: 12 and 12.0 are equal as JSON
        // numbers but print differently. The price typed as 12,50 stays text, comma included,
        // while set 5 and the factors 1.0 and 12.0 come from the chosen unit 52.
        QCOMPARE(stok.dump(), Json::parse(R"({"ADI":"Yeni urun","BARKOD":"869123","BIRIM_ID":52,"SATIS_FIYATI":"12,50",
            "SATIN_ALMA_FIYATI":"10","PLU":true,"KDV":"20","KDV_DAHIL":true,"BIRIM_SET_ID":5,"CONVFACT1":1.0,
            "CONVFACT2":12.0,"OZEL_KOD4":""})").dump());
        // The download came after the save and before the notice.
        QCOMPARE(o.sv->requestsTo(kIndirme).size(), 1);
        QCOMPARE(satirSayisi("M_ITEMS"), 1);
        const auto a = d->cagrilar(QStringLiteral("alert"));
        QCOMPARE(a.size(), size_t(1));
        QCOMPARE(a[0].baslik, QStringLiteral("Bilgi"));
        QCOMPARE(a[0].metin, QStringLiteral("İşlem başarılı. Ekran kapandıktan sonra lütfen temp ürün listesini çekiniz."));
    }

    // A refused or failed request is reported and keeps the window and its fields.
    void failedSave_data()
    {
        // One answered refusal and one HTTP failure; both end in the same general alert, and the
        // server's own "Barkod var" is not shown.
        QTest::addColumn<RestReply>("cevap");
        QTest::newRow("refused") << zarf(2, Json(), "Barkod var");
        QTest::newRow("server error") << RestReply(500);
    }
    void failedSave()
    {
        QFETCH(RestReply, cevap);
        o.sv->setDefault(kHizli, cevap);
        auto *p = ac(QStringLiteral("1"));
        for (const char *ad : {"ADI", "KDV", "SATIN_ALMA_FIYATI", "SATIS_FIYATI"})
            yaz(p->alan(QString::fromLatin1(ad)), QStringLiteral("5"));
        birimSec(p, 51);
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        QTRY_COMPARE(d->cagrilar(QStringLiteral("alert")).size(), size_t(1));
        QCOMPARE(d->cagrilar(QStringLiteral("alert"))[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(d->cagrilar(QStringLiteral("alert"))[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QCOMPARE(o.nav->topPage(), p);
        QCOMPARE(p->alan(QStringLiteral("ADI"))->controller()->text(), QStringLiteral("5"));
        QVERIFY(o.sv->requestsTo(kIndirme).isEmpty());
        // It can be sent again.
        QTest::mouseClick(p->kaydetButonu(), Qt::LeftButton);
        // The total covers both clicks, the failed one included.
        QTRY_COMPARE(o.sv->requestsTo(kHizli).size(), 2);
    }
};

QEV_TEST_CLASS(HizliStokTest)
#include "hizlistoktest.moc"
