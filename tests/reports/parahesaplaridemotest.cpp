// The cheque, bank, cash and trade reports against the demo server: the sample customers'
// cheques with the one note paid in two parts, the banks' balances and a chosen bank's
// movements, the two cash boxes and today's movements, profitability, this year's periods
// and the sales lines, and the partial cheque and cash reports as pictures.
#include "demooturumu.h"
#include "ekrangoruntusu.h"

#include "classes/qevalan.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "classes/qevnavigatorkey.h"
#include "pages/raporlar/rapor_alim_satim/alimsatimraporlaripage.h"
#include "pages/raporlar/rapor_banka_kasa/bankaraporlari.h"
#include "pages/raporlar/rapor_banka_kasa/kasaraporlaripage.h"
#include "pages/raporlar/rapor_cek_senet/ceksenetparcaliodemehareketleripage.h"
#include "pages/raporlar/rapor_cek_senet/ceksenetraporlaripage.h"
#include "pages/raporlar/rapor_cek_senet/ceksenetraporlariparcalipage.h"
#include "pages/raporlar/rapor_karlilik/karlilikanaliziraporlaripage.h"
#include "pages/raporlar/rapor_satis_analiz/raporsatisanalizpage.h"
#include "pages/raporlar/rapor_gelir_gider/raporhizmetgelirgiderv2page.h"
#include "pages/raporlar/rapor_stok/malzemeraporlaripage.h"
#include "pages/raporlar/rapor_stok/rapormalzemedurumpage.h"
#include "pages/raporlar/rapor_stok/stokraporlaripage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwnavigator.h"

#include <QLabel>
#include <QTest>

// Each test opens its own demo session and local database in init, shows a first page with goster
// and stacks the other pages on the same navigator with it. Pages load asynchronously, so a check
// on rows comes after a QTRY wait with a ten second limit. The expected counts and names belong to
// the sample data, and change when that data does.
class ParaHesaplariDemoTest : public QObject, DemoOturumu
{
    Q_OBJECT
    std::unique_ptr<QwNavigator> nav;

    // Builds a fresh navigator around the first page and attaches it to the application's
    // navigator key, so code that reaches the navigator through the key finds this one. Call it
    // once per test before it(), which dereferences nav.
    void goster(QWidget *ilk)
    {
        nav = std::make_unique<QwNavigator>();
        nav->setRootPage(ilk);
        nav->resize(480, 800);
        nav->show();
        navigatorKey().attach(nav.get());
    }
    // Pushes a page and hands back the same pointer with its concrete type, so the caller can go
    // on asking for its rows. What push returns is kept in an unused variable because no test here
    // waits for the page's result.
    template <class P>
    P *it(P *p)
    {
        [[maybe_unused]] auto g = nav->push(p);
        return p;
    }

private Q_SLOTS:
    // The order matters: the session comes first, then the Turkish texts, then the local database.
    // The database preparation is a coroutine, and waitFor blocks on it so that no page starts
    // before the tables are ready.
    void init()
    {
        QString hata;
        QVERIFY2(uygulamaAc(&hata), qPrintable(hata));
        QVERIFY(Static::dilDosyasiYukle(QStringLiteral("tr")));
        QVERIFY(QCoro::waitFor(Sync().veritabaniHazirla(false)));
    }
    // nav is still null when the test ended before goster. Otherwise the key lets go of the
    // navigator while it still exists, and the pages are destroyed before the demo session they
    // work with is closed.
    void cleanup()
    {
        if (nav)
            navigatorKey().detach(nav.get());
        nav.reset();
        demoKapat();
    }

    void everyReportAnswersFromTheSample()
    {
        // Created before the first page so that an alert from whichever report is recorded here;
        // the last check of the test relies on this to show that none of them complained.
        QevTestDialogService dialoglar;
        auto *c = new CekSenetRaporlariPage;
        goster(c);
        // satirlar() is a pointer that can still be null before the first reply, so it is tested
        // before anything is read through it; bekleyen() at zero means that no request is still
        // running.
        QTRY_VERIFY_WITH_TIMEOUT(c->satirlar() && c->bekleyen() == 0, 10000);
        QVERIFY(c->satirlar()->satirSayisi() >= 4);

        auto *p = it(new CekSenetRaporlariParcaliPage(-1));
        QTRY_VERIFY_WITH_TIMEOUT(p->satirlar() && p->bekleyen() == 0, 10000);
        // Keeps the row whose PARTIAL_ is 1, because the next page is opened from that whole row
        // and not from an id. The optional tells "no such note" apart from an empty row, and
        // QVERIFY stops the test before it is dereferenced.
        std::optional<Json> parcali;
        for (size_t i = 0; i < p->satirlar()->satirSayisi(); ++i)
            if (QevAlan::tamSayi(p->satirlar()->satir(i), "PARTIAL_") == 1)
                parcali = p->satirlar()->satir(i);
        QVERIFY(parcali);
        QCOMPARE(QevAlan::ondalik(*parcali, "KALAN"), 1200.0);
        auto *o = it(new CekSenetParcaliOdemeHareketleriPage(*parcali));
        QTRY_VERIFY_WITH_TIMEOUT(o->satirlar(), 10000);
        // The size is checked first because a failing QCOMPARE leaves the function, so reading row
        // 1 below cannot run past the end of a shorter list.
        QCOMPARE(o->satirlar()->satirSayisi(), size_t(2));
        QCOMPARE(QevAlan::duzMetin(o->satirlar()->satir(1), "KASA_BANKA"), QStringLiteral("Ziraat Bankası"));
        // One customer's own.
        auto *tek = it(new CekSenetRaporlariParcaliPage(503));
        QTRY_VERIFY_WITH_TIMEOUT(tek->satirlar() && tek->bekleyen() == 0, 10000);
        for (size_t i = 0; i < tek->satirlar()->satirSayisi(); ++i)
            QCOMPARE(QevAlan::duzMetin(tek->satirlar()->satir(i), "MUSTERI"), QStringLiteral("Ege Toptan Gıda A.Ş."));

        auto *bd = it(new BankaRaporlari(1));
        QTRY_VERIFY_WITH_TIMEOUT(bd->satirlar() && bd->bekleyen() == 0, 10000);
        QCOMPARE(bd->satirlar()->satirSayisi(), size_t(3));
        auto *bh = it(new BankaRaporlari(2));
        QTRY_VERIFY_WITH_TIMEOUT(bh->satirlar() && bh->bekleyen() == 0, 10000);
        QVERIFY(bh->satirlar()->satirSayisi() >= 1);

        auto *k = it(new KasaRaporlariPage);
        QTRY_VERIFY_WITH_TIMEOUT(k->tablo(), 10000);
        // The box labels may appear after the table does, so their number is polled too. They are
        // found by the object name kasaAdi, which the page has to keep for this test to work.
        QTRY_COMPARE(k->kasaBolumu()->findChildren<QLabel *>(QStringLiteral("kasaAdi")).size(), 2);
        QCOMPARE(k->satirlar()->satirSayisi(), size_t(4));

        auto *ka = it(new KarlilikAnaliziRaporlariPage(1));
        QTRY_VERIFY_WITH_TIMEOUT(ka->tablo() && ka->bekleyen() == 0, 10000);
        QVERIFY(ka->satirlar()->satirSayisi() >= 5);
        auto *as = it(new AlimSatimRaporlariPage(-1));
        QTRY_VERIFY_WITH_TIMEOUT(as->satisTablosu()->satirSayisi() > 0 && as->bekleyen() == 0, 10000);
        // One row per month of the current year so far: a run in March expects 3 rows, one in
        // December 12. The number is taken from the real clock and so follows the day of the run.
        QCOMPARE(as->satisTablosu()->satirSayisi(), size_t(QDate::currentDate().month()));
        auto *sa = it(new RaporSatisAnalizPage);
        QTRY_VERIFY_WITH_TIMEOUT(sa->satirlar() && sa->bekleyen() == 0, 10000);
        QCOMPARE(sa->satirlar()->satirSayisi(), size_t(8));
        // The stock and item reports.
        auto *sh = it(new StokRaporlariPage(StokRaporuArgumanlari::argumanlardan(Json{{"aranan", "URN-001"}, {"stokID", 1001}})));
        QTRY_VERIFY_WITH_TIMEOUT(sh->satirlar() && sh->bekleyen() == 0, 10000);
        QVERIFY(sh->satirlar()->satirSayisi() >= 4);
        auto *gg = it(new RaporHizmetGelirGiderV2Page(0));
        QTRY_VERIFY_WITH_TIMEOUT(gg->satirlar() && gg->bekleyen() == 0, 10000);
        QVERIFY(gg->satirlar()->satirSayisi() >= 3);
        QVERIFY(gg->toplam() > 0);
        auto *mr = it(new MalzemeRaporlariPage(1));
        QTRY_VERIFY_WITH_TIMEOUT(mr->satirlar() && mr->bekleyen() == 0, 10000);
        QVERIFY(mr->satirlar()->satirSayisi() >= 1);
        auto *md = it(new RaporMalzemeDurumPage);
        QTRY_VERIFY_WITH_TIMEOUT(md->satirlar() && md->bekleyen() == 0, 10000);
        QCOMPARE(md->satirlar()->satirSayisi(), size_t(16));
        QVERIFY(md->toplam() > 0);
        QCOMPARE(dialoglar.cagrilar(QStringLiteral("alert")).size(), size_t(0));
    }

    // The partial cheques and the cash report as pictures (to the folder of
    // QEV_EKRAN_GORUNTUSU_DIZINI, else a temporary one).
    void ekranGoruntusu()
    {
        // Removes its folder when the test ends, so it has to outlive the kaydet calls that may
        // write into it.
        QTemporaryDir gecici;
        QevTestDialogService dialoglar;
        auto *p = new CekSenetRaporlariParcaliPage(-1);
        goster(p);
        QTRY_VERIFY_WITH_TIMEOUT(p->satirlar() && p->bekleyen() == 0, 10000);
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "cek-senet-parcali.png")));
        auto *k = it(new KasaRaporlariPage);
        QTRY_VERIFY_WITH_TIMEOUT(k->tablo(), 10000);
        QTRY_COMPARE(k->kasaBolumu()->findChildren<QLabel *>(QStringLiteral("kasaAdi")).size(), 2);
        // Having data does not yet mean being the page on top. The picture is taken of the whole
        // navigator, so wait until the pushed page is its top page, or the image could show the
        // previous one.
        QTRY_COMPARE(nav->topPage(), static_cast<QWidget *>(k));
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "kasa-raporu.png")));
        auto *sh = it(new StokRaporlariPage);
        QTRY_VERIFY_WITH_TIMEOUT(sh->satirlar() && sh->bekleyen() == 0, 10000);
        QTRY_COMPARE(nav->topPage(), static_cast<QWidget *>(sh));
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "stok-hareket-raporu.png")));
        auto *gg = it(new RaporHizmetGelirGiderV2Page(4));
        QTRY_VERIFY_WITH_TIMEOUT(gg->satirlar() && gg->bekleyen() == 0, 10000);
        QTRY_COMPARE(nav->topPage(), static_cast<QWidget *>(gg));
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), ekrangoruntusu::yol(gecici.path(), "aylik-satis-cirolari.png")));
    }
};

QEV_TEST_CLASS(ParaHesaplariDemoTest)

#include "parahesaplaridemotest.moc"
