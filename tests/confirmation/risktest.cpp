// The customer risk check at confirmation, against the REST stand-in: when it asks the
// server, how it judges the risk row, and that it never holds a document up on a failure.
#include "business/bllcaririsklimiti.h"
#include "classes/static.h"
#include "qevtestregistry.h"
#include "sunucumakinesi.h"


namespace {

const QString kRiskYolu = QStringLiteral("/api/Musteri/CariRiskLimitiGetir");
// The card that init stores has this id, and the request must carry the same number as cariID.
constexpr qint64 kCari = 77;

// Every amount of the risk row at 0, the switches off, judged by kind.
Json bosRiskSatiri()
{
    Json r = Json::object();
    // The amounts are written out as 0 instead of being left off, because failsOpen shows that a
    // row without ACCRISKLIMIT lets the document pass unjudged.
    for (const char *ad : {"ACCRISKLIMIT", "CSTCSRISKLIMIT", "MYCSRISKLIMIT", "DESPRISKLIMIT", "ORDRISKLIMIT",
                           "ORDRISKLIMITSUGG", "CSTCSCIRORISKLIMIT", "DESPRISKLIMITSUG", "ACCRSKBLNCED",
                           "CSTCSRSKBLNCED", "MYCSRSKBLNCED", "DESPRSKBLNCED", "ORDRSKBLNCED", "ORDRSKBLNCEDSUG",
                           "CSTCSCIRORSKBLNCED", "DESPRSKBLNCEDSUG", "ACCRISKTOTAL", "CSTCSOWNRISKTOTAL",
                           "MYCSRISKTOTAL", "DESPRISKTOTAL", "ORDRISKTOTAL", "ORDRISKTOTALSUGG", "CSTCSCIRORISKTOTAL",
                           "DESPRISKTOTALSUG"})
        r[ad] = 0.0;
    for (const char *ad : {"RISKTYPES1", "RISKTYPES4", "RISKTYPES5", "RISKTYPES6", "CSDOWNSRISK", "CSCIRODOWNSRISK"})
        r[ad] = 0;
    // With 1 a document is measured against the amounts of its own kind; the overall cases in
    // rules_data override it with 0.
    r["RISKCTRLTYPE"] = 1;
    // Four different action codes, so the SONUC of a refusal tells which rule refused: 2 invoice,
    // 3 dispatch note, 4 order, 1 order suggestion.
    r["ACCRISKOVER"] = 2;
    r["DESPRISKOVER"] = 3;
    r["ORDRISKOVER"] = 4;
    r["ORDRISKOVERSUGG"] = 1;
    return r;
}

// The invoice of the example: 5000 limit, 4000 used, action 2.
Json faturaSatiri(Json ek = Json::object())
{
    Json r = bosRiskSatiri();
    r["RISKTYPES1"] = 1;
    r["ACCRISKLIMIT"] = 5000;
    r["ACCRISKTOTAL"] = 4000;
    // Merged last, so a case can replace the invoice values as well as add to them: {"RISKTYPES1",
    // 0} switches the invoice rule off again.
    for (auto it = ek.begin(); it != ek.end(); ++it)
        r[it.key()] = it.value();
    return r;
}

// On a refusal LIMIT is the amount still left. A pass is 0 and 0.0, even when part of the limit is
// left.
Json sonuc(Json s, double limit) { return Json{{"SONUC", s}, {"LIMIT", limit}}; }

} // namespace

class RiskTest : public QObject
{
    Q_OBJECT
    SunucuMakinesi m;

    // The defaults let the request go out, so a test passes on only what it wants to vary. Each
    // call uses a new BllCariRiskLimiti, and bekle returns the finished result.
    Json kontrol(int tur, double tutar, int secici = 1, bool bayrak = true, int atla = 0)
    {
        BllCariRiskLimiti bll;
        return bekle(bll.cariRiskKontrol(kCari, tur, tutar, secici, bayrak, atla));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.open());
        // noRequestUnlessAllThreeAgree erases or replaces this setting, so it is put back before
        // each data row.
        Static::ayarlarJsonSistem()["RISK_KONTROL_DURUMU"] = true;
        // Debit 900 less credit 100 gives the local balance of 800 that the "overall on the local
        // balance" row counts on.
        SunucuMakinesi::put("M_CLCARD", Json{{"LOGICALREF", kCari}, {"CODE", "C1"}, {"DEBIT", 900.0}, {"CREDIT", 100.0}});
    }
    void cleanup() { m.close(); }

    // Each row breaks one of the three conditions and keeps the other two, so no condition can
    // hide behind another.
    void noRequestUnlessAllThreeAgree_data()
    {
        QTest::addColumn<Json>("ayar");
        QTest::addColumn<bool>("bayrak");
        QTest::addColumn<int>("atla");
        QTest::newRow("setting off") << Json(false) << true << 0;
        QTest::newRow("setting missing") << Json() << true << 0;
        // The setting must be the JSON value true; a number 1 does not switch the check on.
        QTest::newRow("setting 1, not true") << Json(1) << true << 0;
        QTest::newRow("a return (flag false)") << Json(true) << false << 0;
        // Together with the -1 in oneRequestWithTheCustomer, these rows say that 0 and -1 let the
        // check run while 1 and 5 stop it.
        QTest::newRow("last argument 1") << Json(true) << true << 1;
        QTest::newRow("last argument 5") << Json(true) << true << 5;
    }
    void noRequestUnlessAllThreeAgree()
    {
        QFETCH(Json, ayar);
        QFETCH(bool, bayrak);
        QFETCH(int, atla);
        // A null in the column stands for a missing key, so the key is erased rather than stored
        // as null.
        if (ayar.is_null())
            Static::ayarlarJsonSistem().erase("RISK_KONTROL_DURUMU");
        else
            Static::ayarlarJsonSistem()["RISK_KONTROL_DURUMU"] = ayar;
        // The scripted row leaves 1000, far below the 99999 asked for, so a check that ran by
        // mistake would show up as action 2 as well as in the request count.
        m.sv->setDefault(kRiskYolu, SunucuMakinesi::zarf(1, Json{{"SonucJSON", Json::array({faturaSatiri()})}}));
        const Json s = kontrol(2, 99999.0, 1, bayrak, atla);
        QCOMPARE(s, sonuc(0, 0.0));
        // Json equality treats the integer 0 and 0.0 as the same, so the comparison above cannot
        // see the type of LIMIT.
        QVERIFY(s.at("LIMIT").is_number_float());
        QCOMPARE(m.sv->requestCount(), 0);
    }

    void oneRequestWithTheCustomer()
    {
        // The second element is not a risk row; the result must come from the first one alone.
        m.sv->setDefault(kRiskYolu, SunucuMakinesi::zarf(1, Json{{"SonucJSON", Json::array({faturaSatiri(), Json{{"x", 1}}})}}));
        QCOMPARE(kontrol(2, 1200.0, 1, true, -1), sonuc(2, 1000.0));
        QCOMPARE(m.sv->requestsTo(kRiskYolu).size(), 1);
        const RestRequest r = m.sv->lastRequest();
        QCOMPARE(r.method, QByteArray("POST"));
        // The customer is the whole request. Kind, amount and selector stay on this side, where
        // the judging is done.
        QCOMPARE(r.fieldNames(), QStringList({"cariID"}));
        QCOMPARE(r.field("cariID"), QStringLiteral("77"));
    }

    // The kinds are 1 order, 2 invoice, 3 dispatch note and 4 quote. The selector matters for
    // orders: 1 picks the suggestion rule, 4 the order rule. For a kind, what is left is limit
    // plus balanced amount less used amount, and a document above that is refused.
    void rules_data()
    {
        QTest::addColumn<Json>("satir");
        QTest::addColumn<int>("tur");
        QTest::addColumn<double>("tutar");
        QTest::addColumn<int>("secici");
        QTest::addColumn<bool>("bakiyeUzerinden");
        QTest::addColumn<Json>("beklenen");
        QTest::newRow("invoice over the limit") << faturaSatiri() << 2 << 1200.0 << 1 << false << sonuc(2, 1000.0);
        QTest::newRow("invoice within it") << faturaSatiri() << 2 << 900.0 << 1 << false << sonuc(0, 0.0);
        // Reaching the limit is allowed: 5000 − 4000 leaves 1000, and 1000 is not above it.
        QTest::newRow("invoice exactly at it") << faturaSatiri() << 2 << 1000.0 << 1 << false << sonuc(0, 0.0);
        // 5000 − 4000 − 300 leaves 700, so the 900 that passed before is now refused.
        QTest::newRow("own cheques reduce it")
            << faturaSatiri({{"CSDOWNSRISK", 1}, {"CSTCSOWNRISKTOTAL", 300}}) << 2 << 900.0 << 1 << false
            << sonuc(2, 700.0);
        // The same 300 without CSDOWNSRISK leaves the full 1000, so 900 passes.
        QTest::newRow("own cheques counted only when switched on")
            << faturaSatiri({{"CSTCSOWNRISKTOTAL", 300}}) << 2 << 900.0 << 1 << false << sonuc(0, 0.0);
        // 1000 − 250.5 leaves 749.5; the fraction has to survive into LIMIT.
        QTest::newRow("endorsed cheques reduce it")
            << faturaSatiri({{"CSCIRODOWNSRISK", 1}, {"CSTCSCIRORISKTOTAL", 250.5}}) << 2 << 900.0 << 1 << false
            << sonuc(2, 749.5);
        QTest::newRow("invoice switch off") << faturaSatiri({{"RISKTYPES1", 0}}) << 2 << 99999.0 << 1 << false
                                            << sonuc(0, 0.0);
        // 100 + 20 − 50 leaves 70, below 80, and the action comes from ORDRISKOVERSUGG.
        QTest::newRow("order suggestion")
            << faturaSatiri({{"RISKTYPES6", 1}, {"ORDRISKLIMITSUGG", 100}, {"ORDRSKBLNCEDSUG", 20}, {"ORDRISKTOTALSUGG", 50}})
            << 1 << 80.0 << 1 << false << sonuc(1, 70.0);
        // The order rule with its limit of 10 would refuse 80, but selector 1 looks at RISKTYPES6,
        // which is off here.
        QTest::newRow("order selector 1 needs the suggestion switch")
            << faturaSatiri({{"RISKTYPES5", 1}, {"ORDRISKLIMIT", 10}}) << 1 << 80.0 << 1 << false << sonuc(0, 0.0);
        // 100 + 5 − 60 leaves 45, and the action comes from ORDRISKOVER.
        QTest::newRow("order")
            << faturaSatiri({{"RISKTYPES5", 1}, {"ORDRISKLIMIT", 100}, {"ORDRSKBLNCED", 5}, {"ORDRISKTOTAL", 60}})
            << 1 << 80.0 << 4 << false << sonuc(4, 45.0);
        // Both order switches are on with limits of 0, so either rule would refuse 80 if the
        // selector reached it.
        QTest::newRow("order selector -1 matches no rule")
            << faturaSatiri({{"RISKTYPES5", 1}, {"RISKTYPES6", 1}}) << 1 << 80.0 << -1 << false << sonuc(0, 0.0);
        QTest::newRow("dispatch note")
            << faturaSatiri({{"RISKTYPES4", 1}, {"DESPRISKLIMIT", 300}, {"DESPRSKBLNCED", 0}, {"DESPRISKTOTAL", 250}})
            << 3 << 60.0 << 1 << false << sonuc(3, 50.0);
        QTest::newRow("dispatch note switch off")
            << faturaSatiri({{"DESPRISKLIMIT", 0}, {"DESPRISKTOTAL", 99999}}) << 3 << 60.0 << 1 << false << sonuc(0, 0.0);
        // The dispatch and order switches are on with nothing left, yet kind 4 is measured against
        // none of them.
        QTest::newRow("a quote is never refused")
            << faturaSatiri({{"RISKTYPES4", 1}, {"RISKTYPES5", 1}, {"RISKTYPES6", 1}}) << 4 << 99999.0 << 1 << false
            << sonuc(0, 0.0);
        // Overall: limits 5000 − 100 + 10 + 20 + 30 + 40 − 50 + 60 = 5010; balanced 1 − 2 + 3 + 4 + 5 + 6 − 7 + 8 = 18;
        // used 4000 − 300 + 1 + 1 + 1 + 1 − 1 + 1 = 3704; left 1324 (own cheques count only by kind).
        QTest::newRow("overall amount left")
            << faturaSatiri({{"RISKCTRLTYPE", 0}, {"CSTCSRISKLIMIT", 100}, {"MYCSRISKLIMIT", 10}, {"DESPRISKLIMIT", 20},
                             {"ORDRISKLIMIT", 30}, {"ORDRISKLIMITSUGG", 40}, {"CSTCSCIRORISKLIMIT", 50},
                             {"DESPRISKLIMITSUG", 60}, {"ACCRSKBLNCED", 1}, {"CSTCSRSKBLNCED", 2}, {"MYCSRSKBLNCED", 3},
                             {"DESPRSKBLNCED", 4}, {"ORDRSKBLNCED", 5}, {"ORDRSKBLNCEDSUG", 6}, {"CSTCSCIRORSKBLNCED", 7},
                             {"DESPRSKBLNCEDSUG", 8}, {"CSTCSOWNRISKTOTAL", 300}, {"MYCSRISKTOTAL", 1},
                             {"DESPRISKTOTAL", 1}, {"ORDRISKTOTAL", 1}, {"ORDRISKTOTALSUGG", 1},
                             {"CSTCSCIRORISKTOTAL", 1}, {"DESPRISKTOTALSUG", 1}, {"CSDOWNSRISK", 1}})
            << 2 << 1400.0 << 1 << false << sonuc(2, 1324.0);
        // The local balance 900 − 100 = 800 stands for the risk totals: 5000 − 800.
        QTest::newRow("overall on the local balance")
            << faturaSatiri({{"RISKCTRLTYPE", 0}}) << 2 << 4300.0 << 1 << true << sonuc(2, 4200.0);
        // On the balance 4200 would be left and 1200 would pass; the refusal with 1000 shows that
        // ACCRISKTOTAL was used.
        QTest::newRow("balance not used when judged by kind")
            << faturaSatiri() << 2 << 1200.0 << 1 << true << sonuc(2, 1000.0);
        // 7 is not among the codes of bosRiskSatiri, so it can only have been copied from the row.
        QTest::newRow("the action as the server gives it") << faturaSatiri({{"ACCRISKOVER", 7}}) << 2 << 1200.0 << 1
                                                           << false << sonuc(7, 1000.0);
    }
    void rules()
    {
        QFETCH(Json, satir);
        QFETCH(int, tur);
        QFETCH(double, tutar);
        QFETCH(int, secici);
        QFETCH(bool, bakiyeUzerinden);
        QFETCH(Json, beklenen);
        // Written for false too, so a row that switched it on does not affect the next one.
        Static::ayarlarJsonSistem()["RISK_KONTROL_BAKIYE_UZERINDEN"] = bakiyeUzerinden;
        m.sv->setDefault(kRiskYolu, SunucuMakinesi::zarf(1, Json{{"SonucJSON", Json::array({satir})}}));
        const Json s = kontrol(tur, tutar, secici);
        QCOMPARE(s, beklenen);
        // Rows that pass ask the server too, since the switches and limits are known only from its
        // answer.
        QCOMPARE(m.sv->requestsTo(kRiskYolu).size(), 1);
    }

    void failsOpen_data()
    {
        QTest::addColumn<QByteArray>("govde");
        QTest::addColumn<bool>("kartVar");
        // Says how failsOpen spoils the row: empty leaves it alone, a key name erases that key,
        // and a key name ending in "=" turns its value into text.
        QTest::addColumn<QString>("silinen");
        const Json dolu = faturaSatiri();
        // Builds the raw body instead of using SunucuMakinesi::zarf, so the column can also hold a
        // body that is not JSON.
        auto zarf = [](int kod, const Json &veri) {
            return QByteArray::fromStdString(Json{{"Sonuc", kod}, {"SonucMesaji", ""}, {"SonucJSON", veri}}.dump());
        };
        QTest::newRow("empty list") << zarf(1, Json::array()) << true << QString();
        QTest::newRow("code 99") << zarf(99, Json()) << true << QString();
        // The list holds a row that would refuse, so the pass must come from the code.
        QTest::newRow("code 99 with a list") << zarf(99, Json::array({dolu})) << true << QString();
        QTest::newRow("no list") << zarf(1, dolu) << true << QString();
        // A usable row in second place is not searched for; the first element decides.
        QTest::newRow("first element no map") << zarf(1, Json::array({5, dolu})) << true << QString();
        QTest::newRow("body no JSON") << QByteArray("<html>") << true << QString();
        QTest::newRow("no local customer") << zarf(1, Json::array({dolu})) << false << QString();
        QTest::newRow("limit missing") << zarf(1, Json::array({dolu})) << true << QStringLiteral("ACCRISKLIMIT");
        QTest::newRow("action missing") << zarf(1, Json::array({dolu})) << true << QStringLiteral("ACCRISKOVER");
        QTest::newRow("kind of control missing") << zarf(1, Json::array({dolu})) << true << QStringLiteral("RISKCTRLTYPE");
        QTest::newRow("total is text") << zarf(1, Json::array({dolu})) << true << QStringLiteral("ACCRISKTOTAL=");
    }
    void failsOpen()
    {
        QFETCH(QByteArray, govde);
        QFETCH(bool, kartVar);
        QFETCH(QString, silinen);
        if (!kartVar)
            QVERIFY(QevSqlite::exec("delete from M_CLCARD"));
        if (!silinen.isEmpty()) {
            Json zarf = Json::parse(govde.toStdString());
            // A reference into the parsed body, so the change below is part of what dump writes.
            Json &satir = zarf["SonucJSON"][0];
            if (silinen.endsWith(QLatin1Char('=')))
                satir[toStd(silinen.chopped(1))] = "4000";
            else
                satir.erase(toStd(silinen));
            govde = QByteArray::fromStdString(zarf.dump());
        }
        m.sv->setDefault(kRiskYolu, RestReply(200, govde));
        // 99999 is far above the 1000 an intact row leaves, so this document passes only because
        // the failure stopped the judging.
        QCOMPARE(kontrol(2, 99999.0), sonuc(0, 0.0));
        QCOMPARE(m.sv->requestsTo(kRiskYolu).size(), 1);
    }
};

QEV_TEST_CLASS(RiskTest)
#include "risktest.moc"
