// The item statement and inventory, the order movements, the serial/lot count and the
// pending orders against the demo server: every path answers from the sample (the ERP
// sample orders' open lines with their discount lines left out, the warehouses' stock with
// costs, the counted serials against the ERP's), and the pending orders and the count
// report as pictures.
#include "demooturumu.h"
#include "ekrangoruntusu.h"
#include "../webview/webfixture.h"
#include "sahteweb.h"

#include "classes/qevalan.h"
#include "classes/qevnavigatorkey.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirgorunumu.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "pages/raporlar/rapor_hedef/raporplasiyerhedefanalizpage.h"
#include "pages/raporlar/rapor_konum/konumraporlaripage.h"
#include "pages/raporlar/rapor_log/denetimraporu.h"
#include "pages/raporlar/rapor_log/raporlumarlogpage.h"
#include "pages/raporlar/rapor_log/restlogkayitlaripage.h"
#include "pages/raporlar/rapor_malzeme/rapormalzemeekstresipage.h"
#include "pages/raporlar/rapor_plasiyer/plasiyerraporu.h"
#include "pages/raporlar/rapor_malzeme/rapormalzemeenvanterpage.h"
#include "pages/raporlar/rapor_malzeme/serilotsayimraporu.h"
#include "pages/raporlar/rapor_siparis/raporplasiyerbazlibekleyensiparislerpage.h"
#include "pages/raporlar/rapor_siparis/raporsiparisstokhareketleripage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwnavigator.h"

#include "business/bllrestlog.h"

#include <QPushButton>
#include <QTest>
#include <set>

// Takes the item, order, salesman, target, location and log reports through a demo session opened
// for each test. A test shows its first page with goster and pushes the others with it(), so the
// pages pile up on one navigator while a single dialog service counts the alerts across them. The
// web view is a platform service shared beyond this class: init installs WebYok, the test that
// pictures the map puts the desktop one back, and cleanup restores that default for whatever runs
// next.
class SiparisDemoTest : public QObject, DemoOturumu
{
    Q_OBJECT
    std::unique_ptr<QwNavigator> nav;

    // Has to run before it(), which pushes on the navigator made here. The key keeps a raw
    // pointer, so cleanup detaches it before resetting nav.
    void goster(QWidget *ilk)
    {
        nav = std::make_unique<QwNavigator>();
        nav->setRootPage(ilk);
        nav->resize(480, 800);
        nav->show();
        navigatorKey().attach(nav.get());
    }
    // Returns the page with its own type, so a test can build, push and keep it in one line. What
    // push returns is dropped when this function ends, so nothing here waits on it.
    template <class P>
    P *it(P *p)
    {
        [[maybe_unused]] auto g = nav->push(p);
        return p;
    }

private Q_SLOTS:
    void init()
    {
        // The location report's map is on the real web view only in its picture.
        Platform::install<WebView>(std::make_shared<WebYok>());
        QString hata;
        QVERIFY2(uygulamaAc(&hata), qPrintable(hata));
        QVERIFY(Static::dilDosyasiYukle(QStringLiteral("tr")));
        QVERIFY(QCoro::waitFor(Sync().veritabaniHazirla(false)));
    }
    void cleanup()
    {
        // nav is null if the test ended before goster. The navigator goes while the session is
        // still open, and the default web view returns last, after the pages of this test are done
        // with.
        if (nav)
            navigatorKey().detach(nav.get());
        nav.reset();
        demoKapat();
        Platform::install<WebView>(WebView::desktopDefault());
    }

    void everyReportAnswersFromTheSample()
    {
        QevTestDialogService dialoglar;
        auto *e = new RaporMalzemeEkstresiPage;
        goster(e);
        QTRY_VERIFY_WITH_TIMEOUT(e->satirlar() && e->bekleyen() == 0, 10000);
        QVERIFY(e->satirlar()->satirSayisi() >= 8);
        auto *en = it(new RaporMalzemeEnvanterPage);
        QTRY_VERIFY_WITH_TIMEOUT(en->satirlar() && en->bekleyen() == 0, 10000);
        QVERIFY(en->satirlar()->satirSayisi() >= 15);
        QVERIFY(en->getToplamTutar() > 0);

        auto *b = it(new RaporPlasiyerBazliBekleyenSiparislerPage);
        QTRY_VERIFY_WITH_TIMEOUT(b->satirlar() && b->bekleyen() == 0, 10000);
        // Sets keep one of each text, however many orders share it. Comparing the whole set of
        // states proves that each of the three occurs and that no fourth does, while for the
        // discounts one row with the two-step text is enough.
        std::set<QString> durumlar, indirimler;
        for (size_t i = 0; i < b->satirlar()->satirSayisi(); ++i) {
            const Json r = b->satirlar()->satir(i);
            QVERIFY(QevAlan::tamSayi(r, "LINETYPE") != 2);
            durumlar.insert(QevAlan::duzMetin(r, "SEVKEDILEBILIRLIK"));
            indirimler.insert(QevAlan::duzMetin(r, "INDIRIM_BILGI"));
        }
        QCOMPARE(durumlar, (std::set<QString>{"Öneri", "Sevkedilebilir", "Sevkedilemez"}));
        QVERIFY(indirimler.count(QStringLiteral("%10 + %5")));
        auto *h = it(new RaporSiparisStokHareketleriPage(702));
        QTRY_VERIFY_WITH_TIMEOUT(h->satirlar() && h->bekleyen() == 0, 10000);
        QVERIFY(h->satirlar()->satirSayisi() >= 2);
        QStringList kodlar;
        for (size_t i = 0; i < h->satirlar()->satirSayisi(); ++i)
            kodlar << QevAlan::duzMetin(h->satirlar()->satir(i), "IS_CODE");
        // removeDuplicates returns how many entries it took out: the codes A, B, A would give 1,
        // so 0 means that no item code comes twice.
        QCOMPARE(kodlar.removeDuplicates(), 0);

        auto *s = it(new SerilotSayimRaporu);
        QTRY_VERIFY_WITH_TIMEOUT(s->yuklendi(), 10000);
        QVERIFY(s->sayimdaOlanlar()->satirSayisi() >= 1);
        QVERIFY(s->atlananlar()->satirSayisi() >= 1);
        QCOMPARE(dialoglar.cagrilar(QStringLiteral("alert")).size(), size_t(0));
    }

    void theSalesmanAndAuditReportsAnswer()
    {
        QevTestDialogService dialoglar;
        auto *h = new RaporPlasiyerHakedisPage;
        goster(h);
        QTRY_VERIFY_WITH_TIMEOUT(h->satirlar() && h->bekleyen() == 0, 10000);
        QVERIFY(h->satirlar()->satirSayisi() >= 5);
        auto *t = it(new RaporPlasiyerTahsilatAyBazliPage);
        QTRY_VERIFY_WITH_TIMEOUT(t->satirlar() && t->bekleyen() == 0, 10000);
        QCOMPARE(t->satirlar()->satirSayisi(), size_t(3));
        auto *z = it(new RaporPlasiyerZamanRaporuV2Page);
        QTRY_VERIFY_WITH_TIMEOUT(z->satirlar() && z->bekleyen() == 0, 10000);
        QVERIFY(z->satirlar()->satirSayisi() >= 5);
        auto *l = it(new RaporLumarLogPage);
        QTRY_VERIFY_WITH_TIMEOUT(l->satirlar() && l->bekleyen() == 0, 10000);
        QVERIFY(l->satirlar()->satirSayisi() >= 3);
        auto *sl = it(new RaporSistemLogPage);
        QTRY_VERIFY_WITH_TIMEOUT(sl->satirlar() && sl->bekleyen() == 0, 10000);
        QVERIFY(sl->satirlar()->satirSayisi() >= 3);
        auto *df = it(new RaporDegistirilenFislerPage);
        QTRY_VERIFY_WITH_TIMEOUT(df->satirlar() && df->bekleyen() == 0, 10000);
        QVERIFY(df->satirlar()->satirSayisi() >= 2);
        auto *k = it(new KonumRaporlariPage);
        QTRY_VERIFY_WITH_TIMEOUT(k->satirlar() && k->bekleyen() == 0, 10000);
        QVERIFY(k->satirlar()->satirSayisi() >= 3);
        auto *hd = it(new RaporPlasiyerHedefAnalizPage);
        QTRY_VERIFY_WITH_TIMEOUT(hd->secili() && !hd->yukleniyor(), 10000);
        // The sections are taken after the load is over, and their number is checked before the
        // third is reached by index.
        const auto b = hd->bolumler();
        QCOMPARE(b.size(), size_t(4));
        QVERIFY(b[2].gerceklesen > 0);
        QCOMPARE(b[2].malzemeler.size(), size_t(2));
        QCOMPARE(dialoglar.cagrilar(QStringLiteral("alert")).size(), size_t(0));
    }

    // Every tile of the target analysis pressed where it is drawn, in the window's size of
    // the office, against the sample's targets: a year with its first half and this month.
    void hedefKutulariBasilir()
    {
        QevTestDialogService dialoglar;
        auto *hd = new RaporPlasiyerHedefAnalizPage;
        goster(hd);
        // Widens the 480 by 800 window that goster made before the tiles are looked for, as they
        // are pressed at the place this width gives them.
        nav->resize(1366, 768);
        QTRY_VERIFY_WITH_TIMEOUT(hd->secili() && !hd->yukleniyor(), 10000);
        // Finds a tile by object name and text among the visible ones and gives null if there is
        // none. It is asked again for each press, so no pointer is kept over a load that may have
        // rebuilt the tiles.
        const auto kutu = [hd](const QString &ad) -> QWidget * {
            for (auto *b : hd->icerik()->findChildren<QPushButton *>(QStringLiteral("hedefDugmesi")))
                if (b->isVisible() && b->text() == ad)
                    return b;
            return nullptr;
        };
        // Three rounds of two periods make six presses, so each period is also chosen right after
        // the other one. Each load is waited out before the next press.
        for (int tur = 0; tur < 3; ++tur)
            for (const QString &ad : {QString::fromUtf8("İlk Yarı"), QStringLiteral("Bu Ay")}) {
                QWidget *b = kutu(ad);
                QVERIFY2(b, qPrintable(ad));
                QTest::mouseClick(b, Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(!hd->yukleniyor(), 10000);
                QCOMPARE(hd->bolumler().size(), size_t(4));
                // The picture is thrown away; taking it makes the page paint itself with the data
                // just loaded.
                hd->grab();
            }
        QWidget *sekme = hd->sekmeBandi()->findChild<QWidget *>(QStringLiteral("hedefSekmesi"));
        QVERIFY(sekme);
        QTest::mouseClick(sekme, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!hd->yukleniyor(), 10000);
        QCOMPARE(hd->bolumler().size(), size_t(4));
        QCOMPARE(dialoglar.cagrilar(QStringLiteral("alert")).size(), size_t(0));
    }

    // The targets, the location stamps and the failed uploads as pictures. The location
    // report's map is the real map page without tiles (the sample deployment has no tile
    // address): grey, with the pressed stamp's marker.
    void hedefKonumRestGoruntusu()
    {
        // Replaces the WebYok of init before the location page is built, since the map of that
        // page has to run scripts here.
        Platform::install<WebView>(WebView::desktopDefault());
        WEB_MOTORU_GEREKLI();
        QTemporaryDir gecici;
        QevTestDialogService dialoglar;
        auto *hd = new RaporPlasiyerHedefAnalizPage;
        goster(hd);
        QTRY_VERIFY_WITH_TIMEOUT(hd->secili() && !hd->yukleniyor(), 10000);
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "hedef-analiz.png")));
        auto *k = it(new KonumRaporlariPage);
        QTRY_VERIFY_WITH_TIMEOUT(k->satirlar() && k->bekleyen() == 0, 10000);
        QTRY_COMPARE(nav->topPage(), static_cast<QWidget *>(k));
        WebViewController *d = k->harita()->denetleyici();
        QVERIFY(d);
        // Asks the map page for the place of marker '1' as JSON text such as [0,0]. The script
        // answers with an empty text until the marker exists, so it can be polled while the page
        // is still loading.
        const auto isaret = [d] {
            return QCoro::waitFor(d->runJavascriptReturningResult(QStringLiteral(
                "window.isaretciler && isaretciler['1'] ? JSON.stringify([isaretciler['1'].getLatLng().lat, isaretciler['1'].getLatLng().lng]) : ''")));
        };
        // Ready, the page has its marker at 0, 0; then the newest stamp's pin is pressed.
        QTRY_COMPARE_WITH_TIMEOUT(isaret(), QStringLiteral("[0,0]"), webtest::bekleme);
        const Json ilk = k->satirlar()->satir(0);
        const double enlem = QevAlan::ondalikMetinDahil(QevAlan::deger(ilk, "ISLEM_ENLEM")).value_or(0);
        const double boylam = QevAlan::ondalikMetinDahil(QevAlan::deger(ilk, "ISLEM_BOYLAM")).value_or(0);
        // A missing coordinate became 0 above and ends the test here. Two zeros would also equal
        // the marker's starting place, and the wait after the press would then pass without the
        // press having moved anything.
        QVERIFY(enlem != 0 && boylam != 0);
        // A scrolling list gets its mouse events on the viewport. The press goes to the middle of
        // the pin, whose place in the first row is worked out by the page's own function.
        QTest::mouseClick(k->liste()->viewport(), Qt::LeftButton, {},
                          KonumRaporlariPage::pinAlani(k->liste()->satirAlani(0, true)).center());
        // Both sides write the fewest digits that give the same double back, so 41.5 is 41.5 in Qt
        // and in the script; a fixed number of decimals could differ.
        QTRY_COMPARE_WITH_TIMEOUT(isaret(), QStringLiteral("[%1,%2]")
                                                      .arg(QString::number(enlem, 'g', QLocale::FloatingPointShortest),
                                                           QString::number(boylam, 'g', QLocale::FloatingPointShortest)), webtest::bekleme);
        // The script tells where the marker is, not that it has been painted, so a fixed second
        // and a half passes before the picture.
        QTest::qWait(1500);
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "konum-raporu.png")));
        // The records are written before their page opens. They get the numbers 41 to 43, the days
        // 4 to 6 and the minutes 10 to 12. The day is a 0 followed by 4 + i, so i may not go
        // beyond 5. dump() turns the message into JSON text with its quotes.
        for (int i = 0; i < 3; ++i)
            QVERIFY(BllRestLog().insertOrUpdate(
                Json{{"SONUC_JSON", Json("Fiş numarası ERP'de var: SIP-00" + std::to_string(41 + i)).dump()},
                     {"TARIH", "2024-03-0" + std::to_string(4 + i) + " 10:1" + std::to_string(i) + ":00.000"}}));
        auto *r = it(new RestLogKayitlariPage);
        QTRY_COMPARE(nav->topPage(), static_cast<QWidget *>(r));
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "rest-log.png")));
    }

    // The pending orders and the serial/lot count as pictures (to the folder of
    // QEV_EKRAN_GORUNTUSU_DIZINI, else a temporary one).
    void ekranGoruntusu()
    {
        QTemporaryDir gecici;
        QevTestDialogService dialoglar;
        auto *b = new RaporPlasiyerBazliBekleyenSiparislerPage;
        goster(b);
        QTRY_VERIFY_WITH_TIMEOUT(b->satirlar() && b->bekleyen() == 0, 10000);
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "bekleyen-siparisler.png")));
        auto *s = it(new SerilotSayimRaporu);
        QTRY_VERIFY_WITH_TIMEOUT(s->yuklendi(), 10000);
        // A pushed page may have its data before it is on top, and the picture shows what the
        // navigator shows. The first page is the root and is pictured without this wait.
        QTRY_COMPARE(nav->topPage(), static_cast<QWidget *>(s));
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "serilot-sayim-raporu.png")));
    }
};

QEV_TEST_CLASS(SiparisDemoTest)

#include "siparisdemotest.moc"
