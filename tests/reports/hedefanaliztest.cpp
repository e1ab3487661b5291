// The salesman target analysis: the target request, the walk of the tree (rows opened and
// closed), the day's movements and the item requests of a selection, the module totals and
// their day window, the pie's share and colours, the chart points and the item lines.
#include "raporfixture.h"

#include "pages/raporlar/rapor_hedef/raporplasiyerhedefanalizpage.h"
#include "qevtestregistry.h"

#include <QChartView>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>

using namespace rapor;

namespace {

using Sayfa = RaporPlasiyerHedefAnalizPage;

// Builds one target record in the shape of the reply: the header under Hedef, the module lines
// under Detaylar. A null ust makes a root, a number makes a child of the target with that
// HEDEF_ID. The header's period is fixed to the whole of 2024, and the requests checked below take
// their dates from it.
Json hedef(qint64 id, Json ust, const char *ad, Json detaylar = Json::array())
{
    return Json{{"Hedef", {{"HEDEF_ID", id}, {"PARENT_ID", ust}, {"ADI", ad}, {"BASLANGIC_TARIHI", "2024-01-01T00:00:00"},
                           {"BITIS_TARIHI", "2024-12-31T00:00:00"}}},
                {"Detaylar", std::move(detaylar)}};
}

// One module line of a target. It ends on 30 June while the header ends on 31 December, so a
// request that carries 2024-12-31 can only have taken its end from the header.
Json detay(qint64 id, int modul, double tutar, const char *bas = "2024-01-01T00:00:00", Json malzemeler = Json())
{
    Json d{{"HEDEF_ID", id},     {"MODUL", modul},           {"MODUL_ADI", "Modül " + std::to_string(modul)},
           {"ADI", "D" + std::to_string(id)}, {"HEDEFLENEN_TUTAR", tutar}, {"BASLANGIC_TARIHI", bas},
           {"BITIS_TARIHI", "2024-06-30T00:00:00"}};
    // The key is left out when no items are given, so the page meets a line without MalzemeListesi
    // rather than one holding null.
    if (!malzemeler.is_null())
        d["MalzemeListesi"] = malzemeler;
    return d;
}

// The amount is Json so that a row can carry a number or a text with a decimal comma such as
// "50,5"; both have to add up. The default time, 1 March at 10:00, is the point from which the 23
// and 25 hour cases are reckoned.
Json hareket(int modulNr, int tr, Json tutar, const char *tarih = "2024-03-01T10:00:00")
{
    return Json{{"MODULENR", modulNr}, {"TRCODE", tr}, {"AMOUNT", tutar}, {"DATE_", tarih}};
}

QDateTime an(const char *t) { return QDateTime::fromString(QString::fromLatin1(t), Qt::ISODate); }

} // namespace

// Tests that open the page set the server's replies first, because the page sends its target
// request on opening. The two calculations, the module total and the share, are static and are
// tested without a page.
class HedefAnalizTest : public QObject
{
    Q_OBJECT
    Makine m;

    // The tree is 1 over 2 and 3, with 4 under 2 and 5 under 3, given as a flat list linked by
    // parent id. The root has module 3 with a target of 1000 and two items, and module 2 with a
    // target of 0. Targets 4 and 5 have no module lines.
    static Json agac()
    {
        const Json item = Json::array({Json{{"MALZEME_BILGISI", "URN-001"}, {"BIRIM_ID", 3}, {"ADI", "Çay"}, {"HEDEFLENEN_MIKTAR", 10}},
                                       Json{{"MALZEME_BILGISI", "URN-002"}, {"BIRIM_ID", 4}, {"ADI", "Kahve"}, {"HEDEFLENEN_MIKTAR", 8}}});
        return Json::array({hedef(1, Json(), "Yıl", Json::array({detay(1, 3, 1000, "2024-01-01T00:00:00", item), detay(1, 2, 0)})),
                            hedef(2, 1, "Q1", Json::array({detay(2, 3, 400, "2024-03-02T09:00:00")})),
                            hedef(3, 1, "Q2", Json::array({detay(3, 3, 600, "2024-03-02T11:00:00")})),
                            hedef(4, 2, "Ocak"), hedef(5, 3, "Nisan")});
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and again for each data row; when the check
    // fails, the test function itself is skipped.
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // With a single root the page selects it unasked, and that selection sends one request for the
    // movements and one per item. The test follows those requests first, then the figures worked
    // out from the replies, then what is drawn from them.
    void oneRootIsSelectedAndItsFiguresAsked()
    {
        m.o.sv->setDefault(api("/PlasiyerHedef/PlasiyerHedef"), zarf(1, agac()));
        m.o.sv->setDefault(api("/Raporlar/GunSonu"),
                           zarf(1, Json::array({hareket(3, 8, 200), hareket(3, 7, "50,5"), hareket(4, 37, 999),
                                                hareket(3, 8, 30, "2024-03-01T10:00:00")})));
        m.o.sv->setDefault(api("/PlasiyerHedef/MalzemeBazliRapor"), zarf(1, Json{{"ToplamMiktar", 12}}));
        auto *p = m.ac(new Sayfa);
        // The selection is made before its figures have arrived, so both conditions are needed
        // before the sections can be read.
        QTRY_VERIFY(p->secili() && !p->yukleniyor());
        QCOMPARE(p->baslikEtiketi()->text(), QStringLiteral("Hedef-analiz"));
        QCOMPARE(alanlar(m.istekler("/PlasiyerHedef/PlasiyerHedef")[0]), QStringList{"plasiyerID=9"});
        QCOMPARE(alanlar(m.istekler("/Raporlar/GunSonu")[0]),
                 (QStringList{"satisElemanID=9", "tarih=2024-01-01 00:00:00.000", "tarih2=2024-12-31 00:00:00.000"}));
        const auto mb = m.istekler("/PlasiyerHedef/MalzemeBazliRapor");
        QCOMPARE(mb.size(), 2);
        // The second item's request carries its own code and unit, the module of the line it
        // stands in, and the period of the target header, not the line's end of 30 June.
        QCOMPARE(alanlar(mb[1]), (QStringList{"malzemeBilgisi=URN-002", "tarih1=2024-01-01 00:00:00.000",
                                              "tarih2=2024-12-31 00:00:00.000", "miktarBirimDetayID=4", "modul=3"}));
        QVERIFY(m.cagrilar("loading").empty());
        QCOMPARE(p->acikSeviyeler().size(), size_t(1));
        // Only the root's row is open after loading; the grandchildren 4 and 5 stay hidden until
        // their parent is chosen.
        QCOMPARE(p->acikSeviyeler()[0].second, (std::vector<qint64>{2, 3}));
        const auto b = p->bolumler();
        QCOMPARE(b.size(), size_t(2));
        // Module 3 takes TRCODE 7 and 8: 200 + 50.5 + 30 = 280.5, and 280.5 of 1000 is 28.05 %.
        // The 999 is a 4/37 row, which counts towards module 2.
        QCOMPARE(b[0].gerceklesen, 280.5);
        QCOMPARE(b[0].yuzde, 28.05);
        // The sub-targets' points: 23 hours before Q1's start counts, 13 before Q2's... both count here.
        QCOMPARE(b[0].noktalar.size(), size_t(2));
        QCOMPARE(b[0].noktalar[0].ad, QStringLiteral("D2"));
        QCOMPARE(b[0].noktalar[0].gerceklesen, 280.5);
        // A module without sub-targets: one point of its own; target 0 gives 0 %.
        QCOMPARE(b[1].noktalar.size(), size_t(1));
        QCOMPARE(b[1].noktalar[0].hedef, 0.0);
        // Module 2 does have an amount here, the 999, so a plain division by its target of 0 would
        // give infinity instead of 0.
        QCOMPARE(b[1].yuzde, 0.0);
        QCOMPARE(b[0].malzemeler.size(), size_t(2));
        // Every item request is answered with 12. Against a target of 10 the first item is
        // complete; against 8 the second would stand at 150 %, which is cut to 100.
        QVERIFY(b[0].malzemeler[0].tamam);
        QCOMPARE(b[0].malzemeler[1].yuzde, 100.0);
        // The pie of the first module.
        const auto pastalar = p->icerik()->findChildren<QChartView *>(QStringLiteral("pasta"));
        QCOMPARE(pastalar.size(), 2);
        auto *seri = qobject_cast<QPieSeries *>(pastalar[0]->chart()->series().at(0));
        // The first slice is the share reached and the second the remainder, 100 - 28.05 = 71.95,
        // both written with a decimal comma. The slice order matters to the colour check below,
        // which expects green on the first.
        QCOMPARE(seri->slices().at(0)->label(), QStringLiteral("% 28,05"));
        QCOMPARE(seri->slices().at(1)->label(), QStringLiteral("% 71,95"));
        QCOMPARE(seri->slices().at(0)->color(), QColor(0x4C, 0xAF, 0x50));
        QCOMPARE(p->icerik()->findChildren<QLabel *>(QStringLiteral("hedefOzeti")).at(0)->property("renk").toString(),
                 QStringLiteral("#f44336"));
    }

    // Walks the rows through getirParentID and compares the whole list of open rows after each
    // step, so a row left behind by an earlier choice shows up at once.
    void theTreeOpensAndClosesItsRows()
    {
        m.o.sv->setDefault(api("/PlasiyerHedef/PlasiyerHedef"), zarf(1, agac()));
        m.o.sv->setDefault(api("/Raporlar/GunSonu"), zarf(1, Json::array()));
        // An empty object is a successful reply without ToplamMiktar; the last checks of this test
        // rest on it.
        m.o.sv->setDefault(api("/PlasiyerHedef/MalzemeBazliRapor"), zarf(1, Json::object()));
        auto *p = m.ac(new Sayfa);
        QTRY_VERIFY(p->secili() && !p->yukleniyor());
        // Writes each open row as "parent:children", so "1:2,3" is the row under target 1 holding
        // 2 and 3, and "5:" is a row with no children. It reads the page anew on each call.
        auto satirlar = [p] {
            QStringList l;
            for (const auto &[k, c] : p->acikSeviyeler()) {
                QStringList cs;
                for (qint64 x : c)
                    cs << QString::number(x);
                l << QString::number(k) + QLatin1Char(':') + cs.join(QLatin1Char(','));
            }
            return l;
        };
        // Choosing 2 keeps the root's row, in which 2 itself stands, and adds the row of its
        // children below.
        p->getirParentID(2);
        QCOMPARE(satirlar(), (QStringList{"1:2,3", "2:4"}));
        // 3 is a sibling of 2, so its row takes the place of the row of 2 instead of being added
        // after it.
        p->getirParentID(3);
        QCOMPARE(satirlar(), (QStringList{"1:2,3", "3:5"}));
        // A target without children still gets an entry, with an empty list of children.
        p->getirParentID(5);
        QCOMPARE(satirlar(), (QStringList{"1:2,3", "3:5", "5:"}));
        // Choosing a target whose row is already open closes it: the row of 5 below goes, and 3
        // keeps its entry but loses its children.
        p->getirParentID(3);
        QCOMPARE(satirlar(), (QStringList{"1:2,3", "3:"}));
        // The tab of the root chooses it again with every row closed first.
        QTRY_VERIFY(!p->yukleniyor());
        const auto sekmeler = p->sekmeBandi()->findChildren<QPushButton *>(QStringLiteral("hedefSekmesi"));
        QCOMPARE(sekmeler.size(), 1);
        QVERIFY(sekmeler[0]->property("secili").toBool());
        // The root was already open here, yet its children must not be folded away as with 3
        // above; the tab ends with the root's row shown in full.
        QTest::mouseClick(sekmeler[0], Qt::LeftButton);
        QCOMPARE(satirlar(), QStringList{"1:2,3"});
        // An item without its figure: 0 %, red.
        QTRY_VERIFY(!p->yukleniyor());
        const auto b = p->bolumler();
        QCOMPARE(b[0].malzemeler[0].gerceklesen, 0.0);
        QVERIFY(!b[0].malzemeler[0].tamam);
    }

    // Every tile pressed where it is drawn, again and again, in the demo's shape: a root of
    // the year with two sub-targets of no children of their own, four modules each. The
    // press redraws the screen that holds the pressed button.
    void everyTilePressedKeepsTheScreen()
    {
        // Makes four module lines whose targets grow with the module number: 20000, 40000, 60000
        // and 80000 at a factor of 1, half of that for the sub-targets. Module 3 alone has an
        // item, which is why the item check below reads section index 2.
        const auto moduller = [](qint64 id, double carpan) {
            Json l = Json::array();
            for (int modul = 1; modul <= 4; ++modul) {
                Json d = detay(id, modul, 20000.0 * carpan * modul, "2024-01-01T00:00:00",
                               modul == 3 ? Json::array({Json{{"MALZEME_BILGISI", "URN-001"}, {"BIRIM_ID", 1}, {"ADI", "Çay"},
                                                              {"HEDEFLENEN_MIKTAR", 100.0 * carpan}}})
                                          : Json());
                l.push_back(std::move(d));
            }
            return l;
        };
        m.o.sv->setDefault(api("/PlasiyerHedef/PlasiyerHedef"),
                           zarf(1, Json::array({hedef(1, Json(), "Yıllık Hedef", moduller(1, 1)),
                                                hedef(2, 1, "İlk Yarı", moduller(2, 0.5)),
                                                hedef(3, 1, "Bu Ay", moduller(3, 0.5))})));
        m.o.sv->setDefault(api("/Raporlar/GunSonu"),
                           zarf(1, Json::array({hareket(1, -1, 12500), hareket(4, 37, "6000"), hareket(3, 8, 21000.5),
                                                hareket(4, 1, 18000)})));
        m.o.sv->setDefault(api("/PlasiyerHedef/MalzemeBazliRapor"), zarf(1, Json{{"ToplamMiktar", 12}}));
        auto *p = m.ac(new Sayfa);
        QTRY_VERIFY(p->secili() && !p->yukleniyor());
        // Looks the tile up anew for every press, since a press redraws the screen and an earlier
        // pointer may no longer be valid. Hidden tiles are passed over, so the mouse goes to one
        // that is drawn.
        const auto dugme = [p](qint64 id) -> QWidget * {
            for (QWidget *b : p->icerik()->findChildren<QWidget *>(QStringLiteral("hedefDugmesi")))
                if (b->property("hedef").toLongLong() == id && b->isVisible())
                    return b;
            return nullptr;
        };
        for (int tur = 0; tur < 3; ++tur) {
            // The order covers moving to a sibling, pressing the same tile twice running and
            // moving back. Pressing a chosen tile again changes its row but must leave it
            // selected.
            for (qint64 id : {2, 3, 3, 2}) {
                QWidget *b = dugme(id);
                QVERIFY2(b, qPrintable(QStringLiteral("no tile %1").arg(id)));
                QTest::mouseClick(b, Qt::LeftButton);
                // A second press at once, while the first one's figures are still coming.
                if (tur == 1)
                    if (QWidget *yine = dugme(id))
                        QTest::mouseClick(yine, Qt::LeftButton);
                QTRY_VERIFY(!p->yukleniyor());
                QCOMPARE(p->secili(), std::optional<qint64>(id));
                // One pie and one line chart per module. A count above 4 would mean that charts of
                // an earlier screen are still among the content's children.
                QCOMPARE(p->icerik()->findChildren<QChartView *>(QStringLiteral("pasta")).size(), 4);
                QCOMPARE(p->icerik()->findChildren<QChartView *>(QStringLiteral("cizgi")).size(), 4);
                QCOMPARE(p->bolumler().at(2).malzemeler.at(0).gerceklesen, 12.0);
            }
            QWidget *sekme = p->sekmeBandi()->findChild<QWidget *>(QStringLiteral("hedefSekmesi"));
            QVERIFY(sekme);
            QTest::mouseClick(sekme, Qt::LeftButton);
            QTRY_VERIFY(!p->yukleniyor());
            QCOMPARE(p->secili(), std::optional<qint64>(1));
            QCOMPARE(p->acikSeviyeler().size(), size_t(1));
            // The year's line chart has a point per sub-target.
            QCOMPARE(p->bolumler().at(0).noktalar.size(), size_t(2));
            // Rendering the page into a pixmap forces a paint, so the redrawn charts are really
            // drawn in each round.
            p->grab();
        }
        QVERIFY(m.cagrilar("alert").empty());
    }

    // With two roots there is no single obvious choice, so the page waits for a tab press and asks
    // for no movements.
    void twoRootsSelectNothing()
    {
        m.o.sv->setDefault(api("/PlasiyerHedef/PlasiyerHedef"), zarf(1, Json::array({hedef(1, Json(), "A"), hedef(2, Json(), "B")})));
        auto *p = m.ac(new Sayfa);
        QTRY_COMPARE(p->hedefler().size(), size_t(2));
        QVERIFY(!p->secili());
        QCOMPARE(p->sekmeBandi()->findChildren<QPushButton *>(QStringLiteral("hedefSekmesi")).size(), 2);
        // A request sent late would be missed by an immediate check, so the event loop runs
        // briefly before its absence is asserted.
        QTest::qWait(20);
        QVERIFY(m.istekler("/Raporlar/GunSonu").isEmpty());
        // A failed target request keeps the screen empty, with the generic alert.
        m.o.sv->setDefault(api("/PlasiyerHedef/PlasiyerHedef"), zarf(99, Json(), "yok"));
        auto *bos = m.ac(new Sayfa);
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QCOMPARE(bos->hedefler().size(), size_t(0));
    }

    // Each case names a module, an optional start of the window and the expected sum. An empty
    // start means no window, so dates play no part in the first five cases.
    void moduleTotals_data()
    {
        QTest::addColumn<int>("modul");
        QTest::addColumn<QString>("bas");
        QTest::addColumn<double>("toplam");
        // Rows: 1/-1 100, 4/37 10, 4/38 "2,5", 4/1 1000, 3/7 7, 3/8 8, 4/99 5000.
        QTest::newRow("orders") << 1 << QString() << 100.0;
        // 4/37 gives 10 and 4/38 gives 2.5 from the text "2,5". Modules 2 and 4 share MODULENR 4
        // in the rows, so TRCODE has to tell them apart; 4/99 falls into neither.
        QTest::newRow("cheques") << 2 << QString() << 12.5;
        QTest::newRow("invoices") << 3 << QString() << 15.0;
        QTest::newRow("purchases") << 4 << QString() << 1000.0;
        QTest::newRow("another") << 5 << QString() << 0.0;
        // The rows are dated 1 March 10:00. With a start of 2 March 09:00 they are 23 hours early
        // and still count; with 11:00 they are 25 hours early and drop out.
        QTest::newRow("23 hours before the start") << 1 << QStringLiteral("2024-03-02T09:00:00") << 100.0;
        QTest::newRow("25 hours before the start") << 1 << QStringLiteral("2024-03-02T11:00:00") << 0.0;
    }
    void moduleTotals()
    {
        QFETCH(int, modul);
        QFETCH(QString, bas);
        QFETCH(double, toplam);
        const Json rows = Json::array({hareket(1, -1, 100), hareket(4, 37, 10), hareket(4, 38, "2,5"), hareket(4, 1, 1000),
                                       hareket(3, 7, 7), hareket(3, 8, 8), hareket(4, 99, 5000)});
        std::optional<QDateTime> t1, t2;
        // Both ends stay unset when no start is given; otherwise the end lies well after the rows,
        // so the start alone decides.
        if (!bas.isEmpty()) {
            t1 = QDateTime::fromString(bas, Qt::ISODate);
            t2 = an("2024-06-30T00:00:00");
        }
        QCOMPARE(Sayfa::modulBazliToplamGetir(rows, modul, t1, t2), toplam);
    }

    void theShareIsCappedAndNeverNaN()
    {
        // The target comes before the amount reached: 250 of 1000 is 25 %, and 1500 of 1000 is cut
        // from 150 to 100.
        QCOMPARE(Sayfa::hedeflenenYuzdeAyarla(true, 1000, 250), 25.0);
        QCOMPARE(Sayfa::hedeflenenYuzdeAyarla(true, 1000, 1500), 100.0);
        // Zero over zero would be NaN in floating point; the share has to be a plain 0.
        QCOMPARE(Sayfa::hedeflenenYuzdeAyarla(true, 0, 0), 0.0);
        // With the flag false the share is 0 even though the same amounts gave 25 above.
        QCOMPARE(Sayfa::hedeflenenYuzdeAyarla(false, 1000, 250), 0.0);
    }
};

QEV_TEST_CLASS(HedefAnalizTest)

#include "hedefanaliztest.moc"
