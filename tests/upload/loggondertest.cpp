// The action log: its upload, which deletes only what went, and the server's records of
// completed routes.
#include "business/blllog.h"
#include "classes/static.h"
#include "models/m_log.h"
#include "qevtestregistry.h"
#include "sunucumakinesi.h"

namespace {

const QString kLogYolu = QStringLiteral("/api/belge/logKaydet");

// Builds the row through the model, so columns the tests don't set are left to M_LOG. The key it
// returns is what the tests look for among the sent and the remaining rows.
qint64 logEkle(int tur, qint64 siparis = -1)
{
    M_LOG log;
    log.set("KULLANICI_ID", SunucuMakinesi::kullaniciId);
    log.set("SIPARIS_ID", siparis);
    log.set("LOG_TURU", tur);
    return SunucuMakinesi::put("M_LOG", log.toJson());
}

// Takes both the request's JSON and a select's rows, so what was sent and what remains compare as
// plain vectors, in the order given. A row without PK_ID throws from at() and is not skipped.
std::vector<qint64> kimlikler(const Json &satirlar)
{
    std::vector<qint64> out;
    for (const Json &s : satirlar)
        out.push_back(s.at("PK_ID").get<qint64>());
    return out;
}

// Ordered by key, so an expected vector must list its ids in ascending order too.
std::vector<qint64> kalanlar() { return kimlikler(SunucuMakinesi::select("select PK_ID from M_LOG order by PK_ID")); }

} // namespace

class LogGonderTest : public QObject
{
    Q_OBJECT
    SunucuMakinesi m;

private Q_SLOTS:
    // QtTest calls init and cleanup around each test function and each data row, so the rows and
    // server replies of one case don't reach the next.
    void init() { QVERIFY(m.open()); }
    void cleanup() { m.close(); }

    void deletedLineIsUploadedAndThenRemoved()
    {
        const BaseRepository satirlar("M_ORDER_LINE");
        const qint64 satir = SunucuMakinesi::put(
            "M_ORDER_LINE", Json{{"ORDFICHEREF", 12}, {"CLIENTREF", 5}, {"STOCKREF", 99}, {"AMOUNT", 3.0}, {"PRICE", 7.25}});
        // Deleting through the repository is what writes the log row: the line's ORDFICHEREF 12
        // arrives as SIPARIS_ID 12 and its AMOUNT 3.0 as MIKTAR 3.0, with LOG_TURU 0.
        QVERIFY(satirlar.delete_(Json{{"PK_ID", satir}}).ok());
        // Must be read before the upload, which empties the table when the server answers 1.
        const Rows stored = SunucuMakinesi::select("select * from M_LOG");
        QCOMPARE(stored.size(), size_t(1));
        m.sv->setDefault(kLogYolu, SunucuMakinesi::zarf(1));

        BllLog bll;
        QVERIFY(bekle(bll.logKayitlariniGonder()).ok());
        const RestRequest r = m.sv->lastRequest();
        QCOMPARE(r.fieldNames(), QStringList{"log"});
        const Json giden = SunucuMakinesi::alanJson(r, "log");
        QCOMPARE(giden, Json(stored));
        QCOMPARE(giden[0].at("LOG_TURU"), Json(0));
        QCOMPARE(giden[0].at("SIPARIS_ID"), Json(12));
        QCOMPARE(giden[0].at("MIKTAR"), Json(3.0));
        QCOMPARE(SunucuMakinesi::count("M_LOG"), 0);
    }

    void onlyTheRowsThatWentAreDeleted()
    {
        // Caps one upload at three rows: of the five written below three go and two stay.
        Static::ayarlarJson()["LIST_AMOUNT"] = 3;
        std::vector<qint64> yazilan;
        for (int i = 0; i < 5; ++i)
            yazilan.push_back(logEkle(0, i));
        qint64 sonradan = -1;
        // A line deleted while the request is on its way.
        m.sv->setHandler(kLogYolu, [&](const RestRequest &) {
            // Runs after the request's rows were chosen, so this row is in the table but not in
            // the request. Clearing the whole table after a good reply would lose it.
            sonradan = logEkle(0, 100);
            return SunucuMakinesi::zarf(1);
        });

        BllLog bll;
        QVERIFY(bekle(bll.logKayitlariniGonder()).ok());
        const std::vector<qint64> giden = kimlikler(SunucuMakinesi::alanJson(m.sv->lastRequest(), "log"));
        QCOMPARE(giden.size(), size_t(3));
        // Worked out from the request itself, so the test doesn't fix which three rows go. The
        // late row has the highest key and therefore comes last, as in kalanlar().
        std::vector<qint64> beklenen;
        for (qint64 id : yazilan)
            if (std::find(giden.begin(), giden.end(), id) == giden.end())
                beklenen.push_back(id);
        beklenen.push_back(sonradan);
        QCOMPARE(kalanlar(), beklenen);
    }

    void emptyLogIsStillPosted()
    {
        m.sv->setDefault(kLogYolu, SunucuMakinesi::zarf(1));
        BllLog bll;
        QVERIFY(bekle(bll.logKayitlariniGonder()).ok());
        // An empty table doesn't short-circuit the upload, and the field then holds an empty array
        // as text.
        QCOMPARE(m.sv->requestsTo(kLogYolu).size(), 1);
        QCOMPARE(m.sv->lastRequest().field("log"), QStringLiteral("[]"));
    }

    void givenRowsLeaveTheTableAlone()
    {
        // The route below carries this row's own PK_ID. If the upload deleted by the sent ids here
        // as well, this row would vanish.
        const qint64 a = logEkle(0);
        const qint64 b = logEkle(0);
        m.sv->setDefault(kLogYolu, SunucuMakinesi::zarf(1));
        // A completed route, handed in by the route screen with the stored ids' numbers.
        const Json rota = Json::array({Json{{"PK_ID", a}, {"KULLANICI_ID", 42}, {"SIPARIS_ID", -1}, {"CARI_ID", 8},
                                            {"URUN_ID", -1}, {"LOG_TURU", 2}}});
        BllLog bll;
        QVERIFY(bekle(bll.logKayitlariniGonder(rota)).ok());
        QCOMPARE(SunucuMakinesi::alanJson(m.sv->lastRequest(), "log"), rota);
        QCOMPARE(kalanlar(), (std::vector<qint64>{a, b}));
    }

    void failedUploadKeepsTheRows_data()
    {
        QTest::addColumn<int>("sonuc");
        QTest::newRow("code 99") << 99;
        QTest::newRow("warning code") << 2;
    }
    void failedUploadKeepsTheRows()
    {
        QFETCH(int, sonuc);
        const qint64 a = logEkle(0);
        m.sv->setDefault(kLogYolu, SunucuMakinesi::zarf(sonuc));
        BllLog bll;
        // The status is ok although the server refused, so callers can't read a refusal from it.
        // Code 2 keeps the rows just as 99 does.
        QVERIFY(bekle(bll.logKayitlariniGonder()).ok());
        QCOMPARE(m.sv->requestsTo(kLogYolu).size(), 1);
        QCOMPARE(kalanlar(), (std::vector<qint64>{a}));
    }

    void serverLogsOfTheLastFourWeeks()
    {
        const QString yol = QStringLiteral("/api/belge/LogKayitGetir");
        const Json kayitlar = Json::array({Json{{"CARI_ID", 8}, {"LOG_TURU", 2}}});
        m.sv->setDefault(yol, SunucuMakinesi::zarf(1, Json{{"SonucJSON", kayitlar}}));
        BllLog bll;
        // The given day is the end of the range and the start lies 28 days before it: 29 March
        // gives 1 March.
        const std::optional<Json> r = bekle(bll.getLogs(QDate(2024, 3, 29)));
        QVERIFY(r.has_value());
        QCOMPARE(*r, kayitlar);
        const RestRequest istek = m.sv->lastRequest();
        QCOMPARE(istek.pathText(), yol);
        // List equality also fixes the order of the fields. "aranan" has to be present although
        // its value is empty.
        QCOMPARE(istek.fieldNames(), QStringList({"tarih1", "tarih2", "personelID", "aranan", "tur"}));
        QCOMPARE(istek.field("tarih1"), QStringLiteral("2024-03-01 00:00:00.000"));
        QCOMPARE(istek.field("tarih2"), QStringLiteral("2024-03-29 00:00:00.000"));
        QCOMPARE(istek.field("personelID"), QStringLiteral("42"));
        QCOMPARE(istek.field("aranan"), QString());
        QCOMPARE(istek.field("tur"), QStringLiteral("2"));

        // A server that cannot be reached is an error, not an empty list of routes.
        m.sv->setDefault(yol, RestReply(500));
        QVERIFY(!bekle(bll.getLogs(QDate(2024, 3, 29))).has_value());
    }
};

QEV_TEST_CLASS(LogGonderTest)
#include "loggondertest.moc"
