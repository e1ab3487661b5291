// The reports against the demo server: the sample company's movements of today reach the
// customer movement report with their totals, a salesman narrows them, every movement that
// opens its lines finds them, and the menu and the report render as pictures.
#include "basma.h"
#include "demooturumu.h"
#include "ekrangoruntusu.h"

#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "classes/qevnavigatorkey.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirgorunumu.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "pages/musteri/musteri_raporlar/musteriextredetayback.h"
#include "pages/raporlar/ana_raporlar/anaraporlarpage.h"
#include "pages/raporlar/rapor_ayrintili_tahsilat/ayrintilitahsilatpage.h"
#include "pages/raporlar/rapor_cari_alim_satim/carialimsatimraporpage.h"
#include "pages/raporlar/rapor_cari_borc_alacak/cariborcalacakraporlaripage.h"
#include "pages/raporlar/rapor_genel_durum/geneldurumraporu.h"
#include "pages/raporlar/rapor_vade/vaderaporlaripage.h"
#include "pages/raporlar/rapor_cari_hareket/cariraporlaripage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/qwnavigator.h"
#include "ui/qwyanpanel.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

// Runs the report pages inside a demo session that is opened for each test and closed after it. A
// test shows its first page in a navigator through goster, waits until the load has settled and
// then reads rows and totals from the page itself. Later pages are pushed on the same navigator,
// which nav keeps until cleanup. Alerts are counted by a dialog service local to the test, so it
// has to exist before the first page opens.
class RaporlarDemoTest : public QObject, DemoOturumu
{
    Q_OBJECT
    std::unique_ptr<QwNavigator> nav;

    // The global key gets the raw pointer of this navigator, so it has to be detached before nav
    // is replaced or destroyed. The tests here call this once each and leave the detaching to
    // cleanup.
    void goster(QWidget *ilk)
    {
        nav = std::make_unique<QwNavigator>();
        nav->setRootPage(ilk);
        nav->resize(480, 800);
        nav->show();
        navigatorKey().attach(nav.get());
    }

private Q_SLOTS:
    // Qt Test calls this before each test. The application is opened first, then its language file
    // is loaded, and waitFor drives the coroutine to its end so that a test starts with the
    // database prepared.
    void init()
    {
        QString hata;
        QVERIFY2(uygulamaAc(&hata), qPrintable(hata));
        QVERIFY(Static::dilDosyasiYukle(QStringLiteral("tr")));
        QVERIFY(QCoro::waitFor(Sync().veritabaniHazirla(false)));
    }
    void cleanup()
    {
        // nav is null when a test ended before goster ran. The key is detached while the navigator
        // still lives, and the navigator goes before the demo session is closed.
        if (nav)
            navigatorKey().detach(nav.get());
        nav.reset();
        demoKapat();
    }

    void todaysMovementsAndTheirLines()
    {
        QevTestDialogService dialoglar;
        auto *p = new CariRaporlariPage;
        goster(p);
        // The rows must be there and nothing pending, since the lines below read the store at
        // once.
        QTRY_VERIFY_WITH_TIMEOUT(p->satirlar() && p->bekleyen() == 0, 10000);
        const auto depo = p->satirlar();
        QCOMPARE(depo->satirSayisi(), size_t(7));
        // The debit is 12136 + 34320 + 8600 = 55056 and, below, the credit 4000 + 5000 + 1200 =
        // 10200. The leading double makes each whole sum a double.
        QCOMPARE(p->toplamBorc(), 12136.0 + 34320 + 8600);
        QCOMPARE(p->toplamAlacak(), 4000.0 + 5000 + 1200);
        QevHttp http;
        int acilan = 0;
        bool dolar = false;
        for (size_t i = 0; i < depo->satirSayisi(); ++i) {
            const Json r = depo->satir(i);
            dolar = dolar || CariRaporlariPage::tutarMetni(r).contains(QStringLiteral(" - USD "));
            const auto hedef = CariRaporlariPage::detayHedefi(r);
            // A row without a target is passed over; of the seven rows that leaves the five
            // counted in acilan.
            if (!hedef)
                continue;
            ++acilan;
            // An empty result or one without lines stops the test at this row, with the row's
            // BELGE_NO in the message.
            const auto detay = QCoro::waitFor(MusteriExtreDetayBack::getir(http, hedef->first, hedef->second));
            QVERIFY2(detay && !detay->satirlar.empty(), qPrintable(QevAlan::duzMetin(r, "BELGE_NO")));
        }
        QVERIFY(dolar);
        QCOMPARE(acilan, 5);
        QCOMPARE(dialoglar.cagrilar(QStringLiteral("alert")).size(), size_t(0));

        // Elif Demir's movements alone.
        p->filtre()["SATIS_PERSONELI"] = 701;
        // The wait lasts until the run is over. The rows are then asked from the page anew,
        // because depo was taken before the filter changed.
        QCoro::waitFor(p->raporGetir());
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(1));
        QCOMPARE(QevAlan::duzMetin(p->satirlar()->satir(0), "MUSTERI_ADI"), QStringLiteral("Ege Toptan Gıda A.Ş."));
    }

    // The balances, turnover, open items, general status and maturity of the sample company.
    void customerReportsOfTheSampleCompany()
    {
        QevTestDialogService dialoglar;
        auto *b = new CariBorcAlacakRaporlariPage(2);
        goster(b);
        QTRY_VERIFY_WITH_TIMEOUT(b->satirlar() && b->bekleyen() == 0, 10000);
        QStringList adlar;
        for (size_t i = 0; i < b->satirlar()->satirSayisi(); ++i)
            adlar << QevAlan::duzMetin(b->satirlar()->satir(i), "DEFINITION_");
        // Yıldız Bakkaliye is settled; the cooperative is a creditor.
        QVERIFY(!adlar.contains(QStringLiteral("Yıldız Bakkaliye")));
        QVERIFY(adlar.contains(QStringLiteral("Karadeniz Çay Üreticileri Koop.")));
        QVERIFY(b->toplam() != 0);

        auto *c = new CariAlimSatimRaporPage(1);
        [[maybe_unused]] auto g1 = nav->push(c);
        QTRY_VERIFY_WITH_TIMEOUT(c->satirlar() && c->bekleyen() == 0, 10000);
        // Stays false when the customer has no row, when its TOTAL is missing and when it differs
        // from 24272, so the one check below covers all three.
        bool kaya = false;
        for (size_t i = 0; i < c->satirlar()->satirSayisi(); ++i) {
            const Json r = c->satirlar()->satir(i);
            if (QevAlan::duzMetin(r, "CLCARD_DEFINITION_") == QStringLiteral("Kaya Market Ltd. Şti."))
                kaya = QevAlan::ondalik(r, "TOTAL") == 24272.0;
        }
        QVERIFY(kaya);

        auto *t = new AyrintiliTahsilatPage;
        [[maybe_unused]] auto g2 = nav->push(t);
        QTRY_VERIFY_WITH_TIMEOUT(t->satirlar() && t->bekleyen() == 0, 10000);
        QCOMPARE(t->satirlar()->satirSayisi(), size_t(3));

        auto *v = new VadeRaporlariPage;
        [[maybe_unused]] auto g3 = nav->push(v);
        QTRY_VERIFY_WITH_TIMEOUT(v->satirlar() && v->bekleyen() == 0, 10000);
        const auto d = v->satirlar();
        QCOMPARE(QevAlan::duzMetin(d->satir(d->satirSayisi() - 1), "NAME"), QStringLiteral("Toplamlar"));
        // The last row holds the totals and is left out. Writing i + 1 < count instead of count -
        // 1 keeps the unsigned number from wrapping at zero.
        for (size_t i = 0; i + 1 < d->satirSayisi(); ++i)
            QVERIFY(QevAlan::tamSayi(d->satir(i), "CARDREF") != -1);

        auto *gd = new GenelDurumRaporu;
        [[maybe_unused]] auto g4 = nav->push(gd);
        QTRY_VERIFY_WITH_TIMEOUT(!gd->bekliyor() && !gd->aktifler().empty(), 10000);
        QVERIFY(gd->genelToplam() > 0);
        // The one service has watched all five pages of this test, so an alert from any of them
        // fails here.
        QCOMPARE(dialoglar.cagrilar(QStringLiteral("alert")).size(), size_t(0));
    }

    // The menu, the report and its filters as pictures (to the folder of
    // QEV_EKRAN_GORUNTUSU_DIZINI, else a temporary one).
    void ekranGoruntusu()
    {
        QTemporaryDir gecici;
        QevTestDialogService dialoglar;
        auto *menu = new AnaRaporlarPage;
        goster(menu);
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "rapor-menusu.png")));
        auto *p = new CariRaporlariPage;
        [[maybe_unused]] auto g = nav->push(p);
        QTRY_VERIFY_WITH_TIMEOUT(p->satirlar() && p->bekleyen() == 0, 10000);
        // The picture takes the whole navigator, so loaded data is not enough: the pushed page
        // must be on top too. The cast gives both sides of the comparison one type.
        QTRY_COMPARE(nav->topPage(), static_cast<QWidget *>(p));
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "cari-hareket-raporu.png")));
        QCOMPARE(Basma::bas(p->filtreButonu()), QString());
        QTRY_VERIFY(p->filtrePaneli()->isVisible());
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "cari-hareket-filtresi.png")));
        p->filtrePaneli()->kapat();
        auto *b = new CariBorcAlacakRaporlariPage(2);
        [[maybe_unused]] auto g2 = nav->push(b);
        QTRY_VERIFY_WITH_TIMEOUT(b->satirlar() && b->bekleyen() == 0, 10000);
        QTRY_COMPARE(nav->topPage(), static_cast<QWidget *>(b));
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "borc-alacak-raporu.png")));
        auto *v = new VadeRaporlariPage;
        [[maybe_unused]] auto g3 = nav->push(v);
        QTRY_VERIFY_WITH_TIMEOUT(v->satirlar() && v->bekleyen() == 0, 10000);
        QTRY_COMPARE(nav->topPage(), static_cast<QWidget *>(v));
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "vade-raporu.png")));
    }
};

QEV_TEST_CLASS(RaporlarDemoTest)

#include "raporlardemotest.moc"
