// The item statement and inventory, the order movements, the serial/lot count and the
// pending orders against the demo server: every path answers from the sample (the ERP
// sample orders' open lines with their discount lines left out, the warehouses' stock with
// costs, the counted serials against the ERP's), and the pending orders and the count
// report as pictures.
#include "demooturumu.h"
#include "ekrangoruntusu.h"

#include "classes/qevalan.h"
#include "classes/qevnavigatorkey.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "pages/raporlar/rapor_malzeme/rapormalzemeekstresipage.h"
#include "pages/raporlar/rapor_malzeme/rapormalzemeenvanterpage.h"
#include "pages/raporlar/rapor_malzeme/serilotsayimraporu.h"
#include "pages/raporlar/rapor_siparis/raporplasiyerbazlibekleyensiparislerpage.h"
#include "pages/raporlar/rapor_siparis/raporsiparisstokhareketleripage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwnavigator.h"

#include <QTest>
#include <set>

class SiparisDemoTest : public QObject, DemoOturumu
{
    Q_OBJECT
    std::unique_ptr<QwNavigator> nav;

    void goster(QWidget *ilk)
    {
        nav = std::make_unique<QwNavigator>();
        nav->setRootPage(ilk);
        nav->resize(480, 800);
        nav->show();
        navigatorKey().attach(nav.get());
    }
    template <class P>
    P *it(P *p)
    {
        [[maybe_unused]] auto g = nav->push(p);
        return p;
    }

private Q_SLOTS:
    void init()
    {
        QString hata;
        QVERIFY2(uygulamaAc(&hata), qPrintable(hata));
        QVERIFY(Static::dilDosyasiYukle(QStringLiteral("tr")));
        QVERIFY(QCoro::waitFor(Sync().veritabaniHazirla(false)));
    }
    void cleanup()
    {
        if (nav)
            navigatorKey().detach(nav.get());
        nav.reset();
        demoKapat();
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
        QCOMPARE(kodlar.removeDuplicates(), 0);

        auto *s = it(new SerilotSayimRaporu);
        QTRY_VERIFY_WITH_TIMEOUT(s->yuklendi(), 10000);
        QVERIFY(s->sayimdaOlanlar()->satirSayisi() >= 1);
        QVERIFY(s->atlananlar()->satirSayisi() >= 1);
        QCOMPARE(dialoglar.cagrilar(QStringLiteral("alert")).size(), size_t(0));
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
        QTRY_COMPARE(nav->topPage(), static_cast<QWidget *>(s));
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "serilot-sayim-raporu.png")));
    }
};

QEV_TEST_CLASS(SiparisDemoTest)

#include "siparisdemotest.moc"
