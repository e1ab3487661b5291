#include "classes/qevdatetime.h"
#include "basma.h"
#include "pages/sayim/sayilmayanurunlerpage.h"
#include "qevtestregistry.h"
#include "stockcountfixture.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwtextcontroller.h"

#include <QLabel>
#include <QToolButton>

using namespace sayimtest;

namespace {

Json satir(int ref, const char *kod, int depo, const Json &eldeki, const Json &miktar)
{
    return Json{{"CODE", kod},        {"NAME", std::string("Ürün ") + kod},
                {"LOGICALREF", ref},  {"WAREHOUSE_NR", std::to_string(depo)},
                {"WAREHOUSE_NAME", std::string("Depo ") + std::to_string(depo)},
                {"ONHAND", eldeki},   {"AMOUNT", miktar}};
}

} // namespace

// The uncounted items: the report's request, its grouping by item with the totals, the
// lines that open the counting screen and the filter dialog.
class SayilmayanUrunlerTest : public QObject
{
    Q_OBJECT
    SayimMakinesi m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    // The start covers the last 24 hours in every warehouse; the search text goes along.
    void reportRequest()
    {
        m.cevap("/Raporlar/SayilmayanUrunlerListesi", zarf(1, Json::array()));
        auto *p = m.goster(new SayilmayanUrunlerPage);
        QVERIFY(m.bekle([&] { return m.istekler("/Raporlar/SayilmayanUrunlerListesi").size() == 1; }));
        const RestRequest r = m.istekler("/Raporlar/SayilmayanUrunlerListesi")[0];
        QCOMPARE(r.fieldNames(), (QStringList{"tarih1", "tarih2", "depoNr", "tersIslem", "aranan"}));
        QCOMPARE(r.field(QStringLiteral("depoNr")), QStringLiteral("-1"));
        QCOMPARE(r.field(QStringLiteral("tersIslem")), QStringLiteral("0"));
        QCOMPARE(r.field(QStringLiteral("aranan")), QString());
        const auto t1 = QevDateTime::fromIso(toStd(r.field(QStringLiteral("tarih1"))));
        const auto t2 = QevDateTime::fromIso(toStd(r.field(QStringLiteral("tarih2"))));
        QVERIFY(t1 && t2);
        QCOMPARE(t2->wallMicrosecondsSinceEpoch() - t1->wallMicrosecondsSinceEpoch(), qint64(86400) * 1000000);
        QCOMPARE(p->depolar().size(), size_t(3));

        p->aramaMetni()->setText(QStringLiteral("çay"));
        calistir(p->sayilmayanUrunleriGetir());
        QCOMPARE(m.istekler("/Raporlar/SayilmayanUrunlerListesi")[1].field(QStringLiteral("aranan")), QStringLiteral("çay"));
    }

    // Rows of one CODE in three warehouses form one entry, in first-seen order, whose
    // subtitle totals them (each value rounded first); its lines open the counting screen
    // for their item and warehouse. A failed report leaves the entries.
    void groupsAndCountLines()
    {
        m.cevap("/Raporlar/SayilmayanUrunlerListesi",
                zarf(1, Json::array({satir(70, "B", 0, 10.004, 1.0), satir(71, "A", 1, 5.0, Json()),
                                     satir(70, "B", 1, "2,004", 0.0), satir(70, "B", 2, 1000.0, 2.5)})));
        auto *p = m.goster(new SayilmayanUrunlerPage);
        QVERIFY(m.bekle([&] { return p->gruplar().size() == 2; }));
        QCOMPARE(p->gruplar()[0].kod, std::string_view("B"));
        QCOMPARE(p->gruplar()[0].adet, 3);
        QwAcilirSatir *b = p->girdi(0);
        QCOMPARE(b->findChild<QLabel *>(QStringLiteral("baslik"))->text(), QStringLiteral("(B) Ürün B"));
        QCOMPARE(b->findChild<QLabel *>(QStringLiteral("altBaslik"))->text(),
                 QStringLiteral("DT : 1.012,00   |   TM : 3,50"));
        QCOMPARE(p->girdi(1)->findChild<QLabel *>(QStringLiteral("altBaslik"))->text(),
                 QStringLiteral("DT : 5,00   |   TM : 0,00"));

        std::vector<Json> acilan;
        m.sayfaKoy(SayilmayanUrunlerPage::sayimSayfasi(), [&acilan](const Json &a) -> QWidget * {
            acilan.push_back(a);
            return new QWidget;
        });
        QVERIFY(!b->icerik());
        b->setAcik(true);
        const QList<QToolButton *> say = b->icerik()->findChildren<QToolButton *>(QStringLiteral("sayButonu"));
        QCOMPARE(say.size(), 3);
        QCOMPARE(b->icerik()->findChildren<QLabel *>(QStringLiteral("eldeki"))[2]->text(), QStringLiteral("1.000,00  (AT)"));
        QCOMPARE(Basma::bas(say[2]), QString());
        QVERIFY(m.bekle([&] { return acilan.size() == 1; }));
        QCOMPARE(acilan[0], (Json{{"sayimListesi", 70}, {"depo", 2}}));

        m.cevap("/Raporlar/SayilmayanUrunlerListesi", zarf(99));
        calistir(p->sayilmayanUrunleriGetir());
        QCOMPARE(p->gruplar().size(), size_t(2));
    }

    // The check icon runs the report with the changed filter; closing the dialog keeps the
    // filter without a report.
    void filterDialog()
    {
        m.cevap("/Raporlar/SayilmayanUrunlerListesi", zarf(1, Json::array()));
        auto *p = m.goster(new SayilmayanUrunlerPage);
        QVERIFY(m.bekle([&] { return m.istekler("/Raporlar/SayilmayanUrunlerListesi").size() == 1; }));
        p->filtreHaritasi()["depoNr"] = 2;
        calistir(p->filtre());
        QCOMPARE(m.cagrilar("page").size(), size_t(1));
        QCOMPARE(m.istekler("/Raporlar/SayilmayanUrunlerListesi").size(), 1);
        m.dialogs->cevapla(true);
        calistir(p->filtre());
        QCOMPARE(m.istekler("/Raporlar/SayilmayanUrunlerListesi").size(), 2);
        QCOMPARE(m.istekler("/Raporlar/SayilmayanUrunlerListesi")[1].field(QStringLiteral("depoNr")), QStringLiteral("2"));
    }

    // A report of thousands of items makes only the entries in view.
    void entriesAreMadeAsTheyComeIntoView()
    {
        std::vector<Json> satirlar;
        for (int i = 0; i < 2000; ++i)
            satirlar.push_back(satir(i, ("K" + std::to_string(i)).c_str(), 0, 1.0, 0.0));
        m.cevap("/Raporlar/SayilmayanUrunlerListesi", zarf(1, Json::array()));
        auto *p = m.goster(new SayilmayanUrunlerPage);
        p->sonuclariGoster(std::move(satirlar));
        QCOMPARE(p->gruplar().size(), size_t(2000));
        QVERIFY(p->yapilanGirdi() < 100);
        QCOMPARE(p->girdi(1500)->objectName(), QStringLiteral("girdi1500"));
        QCOMPARE(p->girdi(2000), nullptr);
    }
};

QEV_TEST_CLASS(SayilmayanUrunlerTest)
#include "sayilmayanurunlertest.moc"
