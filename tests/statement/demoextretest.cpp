// The customer reports against the demo server: the sample customer's statement in two
// currencies reaches the analysis with its totals and months, the statement narrows to
// the dollar rows, and every movement that opens its lines finds them.
#include "demooturumu.h"
#include "ekrangoruntusu.h"
#include "statementfixture.h"

#include "business/blldovizcins.h"
#include "classes/qevhttp.h"
#include "pages/musteri/musteri_raporlar/musterianaraporlarpage.h"
#include "pages/musteri/musteri_raporlar/musteriextredetayback.h"
#include "pages/musteri/musteri_raporlar/musteriextredetaypage.h"
#include "pages/musteri/musteri_raporlar/musteriextrepage.h"
#include "pages/musteri/musteri_raporlar/musterihesapozeti.h"
#include "qevtestregistry.h"
#include "ui/qwnavigator.h"

#include <QTest>
#include <QToolButton>

// The navigator is a member because the page pointers used in a test have to stay valid until
// cleanup detaches and destroys it.
class DemoExtreTest : public QObject, DemoOturumu
{
    Q_OBJECT
    std::unique_ptr<QwNavigator> nav;

private Q_SLOTS:
    // The steps build on each other: the application opens first, then the Turkish texts load, the
    // local database is prepared and the currency kinds are synced. A failed QVERIFY leaves init
    // at once, and Qt then skips the test function.
    void init()
    {
        QString hata;
        QVERIFY2(uygulamaAc(&hata), qPrintable(hata));
        QVERIFY(Static::dilDosyasiYukle(QStringLiteral("tr")));
        QVERIFY(QCoro::waitFor(Sync().veritabaniHazirla(false)));
        QVERIFY(QCoro::waitFor(BllDovizCins().syncDovizCinsi()));
    }
    void cleanup()
    {
        // The pointer is still null when analiz was not reached. Detaching comes before the reset,
        // so that navigatorKey is not left holding a destroyed navigator.
        if (nav)
            navigatorKey().detach(nav.get());
        nav.reset();
        demoKapat();
    }

    // Opens the analysis of the fixture's customer, under another name, as the root page of a new
    // navigator. Call it once per test: a second call would replace nav while the old navigator is
    // still attached.
    MusteriAnaRaporlarPage *analiz()
    {
        Json kart = extre::kartHaritasi();
        kart["DEFINITION_"] = "Kaya Market Ltd. Şti.";
        nav = std::make_unique<QwNavigator>();
        auto *p = new MusteriAnaRaporlarPage(*M_CLCARD::fromJson(kart));
        nav->setRootPage(p);
        nav->resize(480, 800);
        nav->show();
        navigatorKey().attach(nav.get());
        return p;
    }

    void sampleCustomerReportsOpenWhole()
    {
        QevTestDialogService dialoglar;
        dialoglar.cevapla(1); // the dollar rows
        auto *p = analiz();
        // The data come from the demo server, hence ten seconds instead of the default wait.
        QTRY_VERIFY_WITH_TIMEOUT(p->yuklendi(), 10000);
        const CariExtre &extre = *p->extre();
        QCOMPARE(extre.ExtreListesi->satirSayisi(), size_t(11));
        QCOMPARE(extre.Toplamlar.size(), size_t(3));
        QVERIFY(!p->aylikSatirlar().empty());

        QTest::mouseClick(p->dugme(QStringLiteral("extre")), Qt::LeftButton);
        MusteriExtrePage *e = nullptr;
        QTRY_VERIFY((e = qobject_cast<MusteriExtrePage *>(nav->topPage())));
        QTRY_VERIFY(e->dovizSecildi());
        QCOMPARE(e->satirlar().gorunen.size(), size_t(2));

        QevHttp http;
        int acilan = 0;
        // Walks the whole statement held by the analysis, not the two dollar rows the open page
        // shows. Rows without a detail target are skipped; for the others the pair goes to getir
        // as reference and transaction code.
        for (size_t i = 0; i < extre.ExtreListesi->satirSayisi(); ++i) {
            const Json r = extre.ExtreListesi->satir(i);
            const auto hedef = MusteriExtreBack::detayHedefi(r);
            if (!hedef)
                continue;
            ++acilan;
            const auto detay = QCoro::waitFor(MusteriExtreDetayBack::getir(http, hedef->first, hedef->second));
            QVERIFY2(detay && !detay->satirlar.empty(), qPrintable(QevAlan::duzMetin(r, "TRANNO")));
        }
        // Without this count the loop would also pass if detayHedefi gave no target for any row.
        // Six of the eleven rows open lines.
        QCOMPARE(acilan, 6);
        // A stock slip, which the statement does not open, has its lines too.
        const auto fis = QCoro::waitFor(MusteriExtreDetayBack::getir(http, 82001, 8));
        QVERIFY(fis && !fis->satirlar.empty());
    }

    // The analysis, the statement, an invoice's lines and the summary as pictures (to the
    // folder of QEV_EKRAN_GORUNTUSU_DIZINI, else a temporary one).
    void ekranGoruntusu()
    {
        // QTemporaryDir deletes its folder when the function returns, so pictures written there do
        // not outlast the test.
        QTemporaryDir gecici;
        QevTestDialogService dialoglar;
        dialoglar.cevapla(-1);
        auto *p = analiz();
        QTRY_VERIFY_WITH_TIMEOUT(p->yuklendi(), 10000);
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "musteri-analizi.png")));
        const auto kart = M_CLCARD::fromJson(extre::kartHaritasi());
        auto *e = new MusteriExtrePage(p->extre(), *kart);
        [[maybe_unused]] auto g1 = nav->push(e);
        QTRY_VERIFY(e->dovizSecildi());
        // The picture is taken of the navigator, so the statement has to be on top first;
        // otherwise the analysis would be photographed again.
        QTRY_COMPARE(nav->topPage(), static_cast<QWidget *>(e));
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "musteri-extresi.png")));
        auto *d = new MusteriExtreDetayPage(9001, 38, *kart);
        [[maybe_unused]] auto g2 = nav->push(d);
        QTRY_VERIFY_WITH_TIMEOUT(d->tablo(), 10000);
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "extre-detayi.png")));
        // The summary is built from the statement already held and loads nothing, so no wait is
        // needed before its picture.
        [[maybe_unused]] auto g3 = nav->push(new MusteriHesapOzeti(p->extre(), *kart));
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "hesap-ozeti.png")));
    }
};

QEV_TEST_CLASS(DemoExtreTest)

#include "demoextretest.moc"
