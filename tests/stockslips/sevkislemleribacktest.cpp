// The server side of the controlled dispatch against the REST stand-in: the stage
// request (the next stage, the path by mode, the fields in order, the answer) and the
// day's slip list request.
#include "sevkfixture.h"
#include "pages/belge_islemleri/sevk_islemleri/sevkislemleriback.h"
#include "qevtestregistry.h"

using namespace sevktest;

// Calls the dispatch back end against the REST double and checks both the result it returns and
// the request that reached the server. The stage request is tested twice, once for what it sends
// and once for which answers count as success, and the slip list once for its fields and its
// default size. The replies, the signed-in user and the settings have to be set before the call,
// because the request is built from them. The machine is opened and closed around each row of
// data.
class SevkIslemleriBackTest : public QObject
{
    Q_OBJECT
    SevkMakinesi m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void theStageRequestSendsTheNextStage_data()
    {
        QTest::addColumn<int>("mod");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("yol");
        QTest::addColumn<QString>("gonderilen");
        // An empty code moves on to HAZIR and HAZIR to OK. These are the only two codes that
        // change on the way.
        QTest::newRow("not prepared becomes prepared") << 3 << "" << "/Belge/StokFisKontrol" << "HAZIR";
        QTest::newRow("prepared becomes finished") << 2 << "HAZIR" << "/Belge/StokFisKontrol" << "OK";
        QTest::newRow("WEB goes unchanged") << 3 << "WEB" << "/Belge/StokFisKontrol" << "WEB";
        QTest::newRow("finished goes unchanged") << 4 << "OK" << "/Belge/StokFisKontrol" << "OK";
        // The codes are compared exactly: "hazir" in small letters isn't HAZIR, so it goes out as
        // it came.
        QTest::newRow("any other code unchanged") << 2 << "hazir" << "/Belge/StokFisKontrol" << "hazir";
        // Mode 1 changes only the path. The empty code still moves on to HAZIR, as in the other
        // modes.
        QTest::newRow("mode 1 converts") << 1 << "" << "/Belge/LogoIrsaliyedenFaturayaDonustur" << "HAZIR";
    }
    void theStageRequestSendsTheNextStage()
    {
        QFETCH(int, mod);
        QFETCH(QString, kod);
        QFETCH(QString, yol);
        QFETCH(QString, gonderilen);
        // The user is stored first, because the docode expected below is this user's
        // SLSMAN_USERNAME.
        QVERIFY(SevkMakinesi::personel(Json{{"SLSMAN_USERNAME", "ahmet"}}));
        // Only the expected path gets a good answer. A request to another one meets the machine's
        // fallback with code 99, and the call would report failure.
        m.sunucu->setDefault(QStringLiteral("/api") + yol, zarf(1));
        SevkIslemleriBack b;
        QVERIFY(runTask(b.setLogoStokFisOnay(mod, 82003, kod)));
        const auto istekler = m.sunucu->requestsTo(QStringLiteral("/api") + yol);
        QCOMPARE(istekler.size(), 1);
        const RestRequest &r = istekler[0];
        // The names are compared as a list, so a field added, left out or moved to another place
        // fails.
        QCOMPARE(r.fieldNames(), (QStringList{"stok_fis_id", "logicalref", "islemTuru", "specode", "docode", "aciklama",
                                              "kalemAktarimiYapilacak"}));
        QCOMPARE(r.field("stok_fis_id"), QStringLiteral("82003"));
        QCOMPARE(r.field("logicalref"), QStringLiteral("82003"));
        QCOMPARE(r.field("islemTuru"), QString::number(mod));
        QCOMPARE(r.field("specode"), gonderilen);
        QCOMPARE(r.field("docode"), QStringLiteral("ahmet"));
        QCOMPARE(r.field("aciklama"), QString());
        QCOMPARE(r.field("kalemAktarimiYapilacak"), QStringLiteral("1"));
    }

    void onlyCode1IsSuccess_data()
    {
        QTest::addColumn<int>("durum");
        QTest::addColumn<QByteArray>("govde");
        QTest::addColumn<bool>("basarili");
        QTest::newRow("1") << 200 << QByteArray(R"({"Sonuc":1,"SonucMesaji":""})") << true;
        // An HTTP status of 200 isn't enough: code 2 in the body still counts as not done.
        QTest::newRow("a warning") << 200 << QByteArray(R"({"Sonuc":2,"SonucMesaji":"Fiş kilitli"})") << false;
        QTest::newRow("refused") << 500 << QByteArray(R"({"Sonuc":99})") << false;
        // A body that can't be parsed has to end as a plain false, not as an error thrown at the
        // caller.
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false;
    }
    void onlyCode1IsSuccess()
    {
        QFETCH(int, durum);
        QFETCH(QByteArray, govde);
        QFETCH(bool, basarili);
        // A user without a salesman user name sends an empty docode.
        QVERIFY(SevkMakinesi::personel(Json::object()));
        m.cevap("/Belge/StokFisKontrol", RestReply(durum, govde));
        SevkIslemleriBack b;
        QCOMPARE(runTask(b.setLogoStokFisOnay(2, 5, QStringLiteral("HAZIR"))), basarili);
        QCOMPARE(m.istekler("/Belge/StokFisKontrol").last().field("docode"), QString());
    }

    void theListAsksForOneMomentOfTheDay()
    {
        // The page size comes from this global setting. With 25 set, `take` is 25; once it is
        // erased below, the default of 100 is used.
        Static::ayarlarJson()["LIST_AMOUNT"] = 25;
        m.cevap("/Belge/LogoStokFisListesi", zarf(1, Json::array({fis(1, 501, "")})));
        SevkIslemleriBack b;
        // A fixed moment with milliseconds lets the exact text be checked, down to the .123 at its
        // end.
        const QDateTime an(QDate(2026, 12, 16), QTime(14, 23, 11, 123));
        const std::optional<Json> l = runTask(b.getLogoFisleri(an, QStringLiteral("Kaya"), 1));
        QVERIFY(l);
        QCOMPARE(l->size(), size_t(1));
        const RestRequest r = m.istekler("/Belge/LogoStokFisListesi").last();
        QCOMPARE(r.fieldNames(), (QStringList{"tarih1", "tarih2", "aranan", "trCodeArray", "take", "skip", "cari_id",
                                              "slsman_ref", "specode", "belge_turu"}));
        QCOMPARE(r.field("tarih1"), QStringLiteral("2026-12-16 14:23:11.123"));
        // Both ends of the range carry the same moment, with the time of day left in.
        QCOMPARE(r.field("tarih2"), r.field("tarih1"));
        QCOMPARE(r.field("aranan"), QStringLiteral("Kaya"));
        QCOMPARE(r.field("trCodeArray"), QStringLiteral("[7,8]"));
        QCOMPARE(r.field("take"), QStringLiteral("25"));
        QCOMPARE(r.field("skip"), QStringLiteral("0"));
        QCOMPARE(r.field("cari_id"), QStringLiteral("-1"));
        QCOMPARE(r.field("slsman_ref"), QStringLiteral("-1"));
        QCOMPARE(r.field("specode"), QString());
        QCOMPARE(r.field("belge_turu"), QStringLiteral("1"));

        // Erasing the setting prepares the second half of the test and also keeps the 25 from
        // reaching later tests.
        Static::ayarlarJson().erase("LIST_AMOUNT");
        // With code 99 the caller gets no list at all, which differs from an empty one. The
        // request was still sent, so its fields can be checked afterwards.
        m.cevap("/Belge/LogoStokFisListesi", zarf(99, Json::object()));
        QVERIFY(!runTask(b.getLogoFisleri(an, QString(), 0)));
        const RestRequest r2 = m.istekler("/Belge/LogoStokFisListesi").last();
        QCOMPARE(r2.field("take"), QStringLiteral("100"));
        QCOMPARE(r2.field("belge_turu"), QStringLiteral("0"));
        QCOMPARE(r2.field("aranan"), QString());
    }
};

QEV_TEST_CLASS(SevkIslemleriBackTest)
#include "sevkislemleribacktest.moc"
