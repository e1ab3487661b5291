// Production from sales: the day's sold products and their recipes, the ticks, the
// quantities by the recipe's unit, the question, the runs in order and their report.
#include "pages/uretim/uretimsatistanpage.h"
#include "basma.h"
#include "classes/qevgorev.h"
#include "qevtestregistry.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwinputfield.h"
#include "uretimfixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace uretimtest;

namespace {

// Drives the production-from-sales page against a test server that returns two sold products with
// five recipes between them. The load is awaited first, then recipes are ticked through boxes or
// page calls, uretimler turns the ticked recipes into runs, and kaydet asks its question before
// posting them. The checks read three records: the requests the server received, the calls the
// dialog service noted, and the page's own product rows. Server and dialog answers have to be set
// before the step that uses them.
const char *const kSatis = "/Malzeme/SatisReceteGetir";

// A null unit factor leaves its key out of the recipe altogether, so a recipe with a missing
// UINFO1 differs from one whose UINFO1 is 0.
Json receteGirdisi(qint64 ref, const char *ad, Json u1, Json u2)
{
    Json r{{"BOMNAME", ad}, {"BOMCODE", std::string("K-") + ad}, {"BOMREF", ref}};
    if (!u1.is_null())
        r["UINFO1"] = u1;
    if (!u2.is_null())
        r["UINFO2"] = u2;
    return r;
}

// Two products with five recipes, chosen by what they give. Peynir sells 10, so Koli (1, 12) makes
// 120 and Tane (12, 1) makes 10/12. Deterjan sells 4, and only Paket has usable factors: Bozuk has
// a UINFO1 of 0 and Eksik has none. The tests rely on these positions and refs.
Json satislar()
{
    return Json::array({Json{{"NAME", "Peynir"}, {"MIKTAR", 10},
                             {"RECETE_BASLIK", Json::array({receteGirdisi(1, "Koli", 1, 12), receteGirdisi(2, "Tane", 12, 1)})}},
                        Json{{"NAME", "Deterjan"}, {"MIKTAR", 4},
                             {"RECETE_BASLIK", Json::array({receteGirdisi(3, "Paket", 1, 1), receteGirdisi(4, "Bozuk", 0, 1),
                                                            receteGirdisi(5, "Eksik", nullptr, 1)})}}});
}

} // namespace

class UretimSatistanTest : public QObject
{
    Q_OBJECT
    UretimOrtami t;
    // Tells cleanup whether the machine was started, since the quantity test works without it.
    bool acik = false;
    UretimSatistanPage *page = nullptr;

    void ac()
    {
        // Set before the start is checked, so that cleanup still closes a machine whose opening
        // failed halfway.
        acik = true;
        QVERIFY(t.ac());
        t.kayitliDialog();
        // Both answers are in place before the page exists, because its first load runs as part of
        // opening. A default answers every call that has no queued answer.
        t.o.sv->setDefault(yol(kSatis), zarf(1, satislar()));
        t.o.sv->setDefault(yol(kUret), zarf(1));
        page = new UretimSatistanPage;
        t.sayfaAc(page);
        // The load count of 1 is the baseline for the later checks, which expect 2 or 3 after
        // reloads.
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 1; }));
    }
    QCheckBox *kutu(const QString &ad) const { return page->findChild<QCheckBox *>(ad); }
    static double miktar(const UretimSatistanPage::Uretim &u) { return u.miktar; }

private Q_SLOTS:
    void cleanup()
    {
        if (acik)
            t.kapat();
        acik = false;
        page = nullptr;
    }

    void quantitiesFollowTheRecipeUnit_data()
    {
        QTest::addColumn<double>("u1");
        QTest::addColumn<double>("u2");
        QTest::addColumn<double>("beklenen");
        QTest::newRow("12 per box") << 1.0 << 12.0 << 120.0;
        QTest::newRow("a twelfth") << 12.0 << 1.0 << 10.0 / 12.0;
    }
    // The quantity sold is multiplied by UINFO2 and divided by UINFO1: 10 * 12 / 1 = 120, and 10 *
    // 1 / 12 = 0.8333. QCOMPARE compares doubles with a tolerance, so the twelfth needs no
    // rounding. Only the recipe carries SELECTED, the product does not.
    void quantitiesFollowTheRecipeUnit()
    {
        QFETCH(double, u1);
        QFETCH(double, u2);
        QFETCH(double, beklenen);
        Json r = receteGirdisi(1, "R", u1, u2);
        r["SELECTED"] = true;
        const std::vector<Json> urunler{Json{{"NAME", "P"}, {"MIKTAR", 10}, {"RECETE_BASLIK", Json::array({r})}}};
        const auto l = UretimSatistanPage::uretimler(urunler);
        QCOMPARE(l.size(), size_t(1));
        QVERIFY(l[0].gecerli);
        QCOMPARE(l[0].miktar, beklenen);
    }

    void ticksAndTheListRequest()
    {
        ac();
        const auto istek = t.istekler(kSatis).back();
        const QString bugun = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
        // Both bounds carry the same day at midnight, so a single day is asked for by sending it
        // twice. The search text starts empty.
        QCOMPARE(alanlar(istek), QStringList({"aranan=", "tarih1=" + bugun, "tarih2=" + bugun, "depoNr=-1"}));
        QCOMPARE(etiket(page, "baslik"), Static::getLangData("satisa_gore_uretim"));
        QCOMPARE(page->gunButonu()->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(etiket(page->urunSatiri(0), "ad"), QStringLiteral("Peynir"));
        // A product's box ticks its recipes; clearing one leaves the product ticked.
        page->urunSatiri(0)->setAcik(true);
        // Basma::bas gives an empty string when the press worked, so comparing with QString()
        // checks the press itself.
        QCOMPARE(Basma::bas(kutu("urun0")), QString());
        QVERIFY(kutu("recete0_0")->isChecked() && kutu("recete0_1")->isChecked());
        QCOMPARE(Basma::bas(kutu("recete0_1")), QString());
        QVERIFY(kutu("urun0")->isChecked());
        QCOMPARE(page->urunler()[0]["RECETE_BASLIK"][1]["SELECTED"], Json(false));
        // Only the recipes' ticks count.
        auto l = UretimSatistanPage::uretimler(page->urunler());
        // The product is still ticked with two recipes below it, yet one run results, as recipe 2
        // was cleared.
        QCOMPARE(l.size(), size_t(1));
        QCOMPARE(l[0].receteId, qint64(1));
        // Select all twice leaves nothing ticked.
        QCOMPARE(Basma::bas(page->tumunuSecKutusu()), QString());
        // Two recipes of Peynir and three of Deterjan. Bozuk and Eksik are counted as well, so the
        // size of this list is not the number of runs that kaydet would send.
        QCOMPARE(UretimSatistanPage::uretimler(page->urunler()).size(), size_t(5));
        QVERIFY(kutu("recete0_1")->isChecked());
        QCOMPARE(Basma::bas(page->tumunuSecKutusu()), QString());
        QVERIFY(UretimSatistanPage::uretimler(page->urunler()).empty());
        QVERIFY(!kutu("urun0")->isChecked());
        // Nothing ticked: the check does nothing.
        calistir(page->kaydet());
        QVERIFY(t.cagrilar("alert").empty());
        // A quantity typed; emptied it keeps the last one read.
        QLineEdit *m = page->findChild<QwInputField *>(QStringLiteral("miktar0"))->lineEdit();
        QCOMPARE(m->text(), QStringLiteral("10"));
        m->selectAll();
        // Typed with a decimal comma, but stored in the row as the number 2.5.
        QTest::keyClicks(m, QStringLiteral("2,5"));
        QCOMPARE(page->urunler()[0]["MIKTAR"], Json(2.5));
        m->selectAll();
        QTest::keyClick(m, Qt::Key_Delete);
        QCOMPARE(page->urunler()[0]["MIKTAR"], Json(2.5));
        // A reload clears every tick; a day chosen reloads for that day, both bounds the same.
        page->urunSec(1, true);
        // The day is answered in advance, since gunSec asks for it while it runs. The one ISO date
        // then shows as 05.03.2024 on the button and as midnight of that day in the request.
        t.dialog->cevapla(Json("2024-03-05"));
        calistir(page->gunSec());
        QCOMPARE(page->gunButonu()->text(), QStringLiteral("05.03.2024"));
        QCOMPARE(alan(t.istekler(kSatis).back(), "tarih1"), QStringLiteral("2024-03-05 00:00:00.000"));
        QCOMPARE(alan(t.istekler(kSatis).back(), "tarih2"), QStringLiteral("2024-03-05 00:00:00.000"));
        QVERIFY(UretimSatistanPage::uretimler(page->urunler()).empty());
        // The reload replaces the rows, so the typed 2.5 gives way to the server's 10.
        QCOMPARE(page->urunler()[0]["MIKTAR"], Json(10));
        // A failed load keeps the rows and says so once.
        t.o.sv->setDefault(yol(kSatis), zarf(1, Json("bozuk")));
        page->ara(QStringLiteral("pey"));
        // The opening, the chosen day and this search make three; a load that fails is counted
        // too.
        QVERIFY(bekle([&] { return page->yuklemeSayisi() == 3; }));
        QCOMPARE(alan(t.istekler(kSatis).back(), "aranan"), QStringLiteral("pey"));
        QCOMPARE(int(page->urunler().size()), 2);
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
    }

    void runsInOrderAfterTheQuestion()
    {
        ac();
        page->receteSec(0, 0, true);
        page->receteSec(0, 1, true);
        // The first kaydet is refused: the question is asked, but nothing is posted and the ticks
        // stay for the second call.
        t.dialog->cevapla(false);
        calistir(page->kaydet());
        QCOMPARE(t.cagrilar("alert")[0].baslik, QString::fromUtf8("Uyarı"));
        QCOMPARE(t.cagrilar("alert")[0].metin, QString::fromUtf8("2 ' tane reçete üretime girecek, onaylıyor musunuz?"));
        QVERIFY(t.istekler(kUret).isEmpty());
        t.dialog->cevapla(true);
        calistir(page->kaydet());
        const auto istekler = t.istekler(kUret);
        QCOMPARE(istekler.size(), qsizetype(2));
        QCOMPARE(alan(istekler[0], "master_ref"), QStringLiteral("1"));
        // Quantities go out with a decimal comma and eight decimals: 10 * 12 / 1 becomes
        // 120,00000000 and 10 / 12 becomes 0,83333333.
        QCOMPARE(alan(istekler[0], "miktar"), QStringLiteral("120,00000000"));
        QCOMPARE(alan(istekler[1], "master_ref"), QStringLiteral("2"));
        QCOMPARE(alan(istekler[1], "miktar"), QStringLiteral("0,83333333"));
        // Each run needs its own document number, even when one kaydet sends several.
        QVERIFY(alan(istekler[0], "belge_no") != alan(istekler[1], "belge_no"));
        QCOMPARE(alan(istekler[0], "tersIslem"), QStringLiteral("0"));
        QCOMPARE(alan(istekler[0], "altUretim"), QStringLiteral("false"));
        QCOMPARE(t.cagrilar("snackBar").size(), size_t(1));
        QCOMPARE(t.cagrilar("snackBar")[0].metin, Static::getLangData("islem_basariyla_tamamlandi"));
        QCOMPARE(t.cagrilar("snackBar")[0].sure, 750);
        // The opening and one reload after the runs; the refused attempt did not load again. That
        // reload is also what empties the ticks.
        QCOMPARE(page->yuklemeSayisi(), 2);
        QVERIFY(UretimSatistanPage::uretimler(page->urunler()).empty());
    }

    void failedAndUnitlessRecipesAreNamed()
    {
        ac();
        page->urunSec(1, true);
        // The queued answer is used before the default, so the first run, which is Paket, fails
        // with 2.
        t.o.sv->enqueue(yol(kUret), zarf(2));
        t.dialog->cevapla(true);
        calistir(page->kaydet());
        // The recipes without a unit factor are not sent; the failed one and they are named.
        const auto istekler = t.istekler(kUret);
        QCOMPARE(istekler.size(), qsizetype(1));
        QCOMPARE(alan(istekler[0], "master_ref"), QStringLiteral("3"));
        const auto alertler = t.cagrilar("alert");
        QCOMPARE(alertler.size(), size_t(2));
        // Three recipes are ticked, but the question counts only the one that can be sent.
        QCOMPARE(alertler[0].metin, QString::fromUtf8("1 ' tane reçete üretime girecek, onaylıyor musunuz?"));
        QCOMPARE(alertler[1].metin, QString::fromUtf8("Aşağıdaki ürünlerin üretiminde hatalar meydana geldi\r\nPaket\r\nBozuk\r\nEksik"));
        QVERIFY(t.cagrilar("snackBar").empty());
        // The list is loaded again even though the run failed.
        QCOMPARE(page->yuklemeSayisi(), 2);
    }
};

QEV_TEST_CLASS(UretimSatistanTest)
#include "uretimsatistantest.moc"
