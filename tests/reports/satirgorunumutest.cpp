// The reports' view of a reply's rows: the kept rows by their places with no row copied,
// columns of the report added to a store only its one holder reads (a store others hold
// is copied first, so what they read never changes), and the balance report's own BAKIYE
// of a reply still after the other fields.
#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirgorunumu.h"
#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"
#include "qevtestregistry.h"

#include <QtTest>

namespace {

std::shared_ptr<const QevSatirDeposu> depo(const Json &satirlar)
{
    return QevSatirDeposu::haritalardan(satirlar.get_ref<const Json::array_t &>());
}

QString dokum(const QevSatirGorunumu &g)
{
    QStringList l;
    for (size_t i = 0; i < g.satirSayisi(); ++i)
        l << QString::fromStdString(g.satir(i).dump());
    return l.join(QLatin1Char('|'));
}

} // namespace

class SatirGorunumuTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theViewShowsTheRowsAtItsPlaces()
    {
        const auto d = depo(Json::array({Json{{"A", 1}}, Json{{"A", 2}, {"B", "x"}}, Json{{"A", 3}}}));
        const QevSatirGorunumu g(d, {2, 0, 7, -1});
        // Places beyond the store are dropped.
        QCOMPARE(g.yerler(), (std::vector<int>{2, 0}));
        QCOMPARE(dokum(g), QStringLiteral(R"({"A":3}|{"A":1})"));
        QCOMPARE(g.hucre(0, g.sutun("A")).tamsayi, 3);
        QVERIFY(!g.hucre(5, g.sutun("A")).var());
        QCOMPARE(g.satir(5), Json::object());
        QCOMPARE(dokum(QevSatirGorunumu::tumu(d)), QStringLiteral(R"({"A":1}|{"A":2,"B":"x"}|{"A":3})"));
        // A store of its own holds the same rows.
        QCOMPARE(dokum(QevSatirGorunumu::tumu(g.kopya())), dokum(g));
    }

    void columnsGoIntoAStoreHeldAloneAndIntoACopyOfAShared()
    {
        auto yalniz = depo(Json::array({Json{{"A", "bir"}}, Json{{"A", "iki"}}}));
        const QevSatirDeposu *adres = yalniz.get();
        const auto yerinde = QevSatirGorunumu::genisletilebilir(std::move(yalniz));
        QCOMPARE(yerinde.get(), adres);
        const int m = yerinde->sutunEkle("M");
        yerinde->metinYaz(1, m, "üç");
        QCOMPARE(QevSatirGorunumu::tumu(yerinde).satir(1), (Json{{"A", "iki"}, {"M", "üç"}}));

        // Held by another too: the other's rows stay as they were.
        const auto ortak = depo(Json::array({Json{{"A", "bir"}}}));
        const auto kopya = QevSatirGorunumu::genisletilebilir(ortak);
        QVERIFY(kopya.get() != ortak.get());
        kopya->metinYaz(0, kopya->sutunEkle("M"), "yeni");
        QCOMPARE(ortak->sutun("M"), -1);
        QCOMPARE(kopya->satir(0), (Json{{"A", "bir"}, {"M", "yeni"}}));
        // A store that lends its texts to a copy is held by that copy too: it is copied.
        std::shared_ptr<const QevSatirDeposu> kaynak = depo(Json::array({Json{{"A", "bir"}}}));
        const QevSatirDeposu *kaynakAdresi = kaynak.get();
        const std::shared_ptr<const QevSatirDeposu> odunc = QevSatirGorunumu::tumu(kaynak).kopya();
        const auto genis = QevSatirGorunumu::genisletilebilir(std::move(kaynak));
        QVERIFY(genis.get() != kaynakAdresi);
        genis->metinYaz(0, genis->sutun("A"), "değişti");
        QCOMPARE(odunc->satir(0), (Json{{"A", "bir"}}));
    }

    void theBalanceIsWrittenIntoTheReplysRows_data()
    {
        QTest::addColumn<QString>("satirlar");
        QTest::addColumn<QString>("gosterilen");
        QTest::newRow("no balance of its own")
            << R"([{"C":"A","DEBIT":100,"CREDIT":100},{"C":"B","CREDIT":50},{"C":"D","DEBIT":"2.5"}])"
            << R"({"C":"B","CREDIT":50,"BAKIYE":-50.0}|{"C":"D","DEBIT":"2.5","BAKIYE":2.5})";
        QTest::newRow("its own balance last")
            << R"([{"C":"A","DEBIT":1,"BAKIYE":9},{"C":"B","BAKIYE":9}])"
            << R"({"C":"A","DEBIT":1,"BAKIYE":1.0})";
        // The worked-out balance still stands after the other fields.
        QTest::newRow("its own balance first")
            << R"([{"BAKIYE":9,"C":"A","DEBIT":1},{"BAKIYE":9,"C":"B","CREDIT":3}])"
            << R"({"C":"A","DEBIT":1,"BAKIYE":1.0}|{"C":"B","CREDIT":3,"BAKIYE":-3.0})";
    }
    void theBalanceIsWrittenIntoTheReplysRows()
    {
        QFETCH(QString, satirlar);
        QFETCH(QString, gosterilen);
        const RaporSatirIslemleri::Bakiyeler b = RaporSatirIslemleri::bakiyeler(depo(Json::parse(satirlar.toStdString())));
        QCOMPARE(dokum(QevSatirGorunumu(b.satirlar, b.yerler)), gosterilen);
    }
};

QEV_TEST_CLASS(SatirGorunumuTest)

#include "satirgorunumutest.moc"
