// The campaign engine over a real working list: the mode from the settings, the request
// of the applicable rows, line campaigns (which lines, which discount column, re-pricing,
// the application counters), general campaigns, promotion lines, the rewritten condition
// and formula texts with their results, and the ERP's pricing in server mode. Formulas
// run in the runner's sealed JavaScript evaluator.
#include "business/bllkampanya.h"
#include "lines/linesfixture.h"
#include "models/m_firma.h"
#include "platform/pluginregistry.h"
#include "plugins/qtjsevaluatorplugin.h"
#include "qevtestregistry.h"

#include <QtTest>
#include <cmath>

namespace {

// A field passed in replaces the default of the same name, so musteri({{"SPECODE3", nullptr}})
// yields a card with an explicit null. SPECODE5 "KIRA" matters beyond this helper: the by-module
// case selects campaign rows by it.
M_CLCARD musteri(const Json &alanlar = Json::object())
{
    // LOGICALREF 7 must stay equal to the CLIENTREF of satir() and to the default of toplamlar().
    // If they drift apart, the working list read for this customer no longer holds the lines under
    // test.
    Json m{{"LOGICALREF", 7}, {"CODE", "120.07"}, {"SPECODE", "BAYI"}, {"SPECODE5", "KIRA"}};
    for (const auto &[k, v] : alanlar.items())
        m[k] = v;
    return *M_CLCARD::fromJson(m);
}

// A working line of list -1 of customer 7 (fields of `alanlar` added or replaced).
Json satir(const char *kod, double fiyat, double miktar, const Json &alanlar = Json::object())
{
    // SITEID 0 marks an ordinary line, while lines the engine adds or re-prices are expected with
    // SITEID 1. Group and special codes are left out on purpose of the defaults, so a test that
    // needs them passes them in, and CMPGLINEREF starts out null.
    Json s{{"ORDFICHEREF", -1}, {"CLIENTREF", 7},      {"STOCKREF", 10},   {"UOMREF", 5},
           {"STOCK_CODE", kod}, {"PRICE", fiyat},      {"AMOUNT", miktar}, {"VAT", 20.0},
           {"DISCOUNT1", 0.0},  {"DISCOUNT2", 0.0},    {"DISCOUNT3", 0.0}, {"SITEID", 0},
           {"VATINC", 0},       {"ARA_SATIS_ID", -1}};
    for (const auto &[k, v] : alanlar.items())
        s[k] = v;
    return s;
}

bool satirlariKoy(const Json &satirlar)
{
    // Stops at the first line that fails to store, leaving the earlier ones in the table. Callers
    // wrap the call in QVERIFY, so a half-filled list ends the test.
    for (const Json &s : satirlar)
        if (!LinesMachine::koy("M_ORDER_LINE", s))
            return false;
    return true;
}

QCoro::Task<std::optional<LINE_DETAILS>> listele(qint64 cari)
{
    // The engine object and the arguments are locals of the coroutine, so they live in its frame
    // and stay valid across the co_await below.
    BllSiparisDetay bll;
    DetayListeleArgs a;
    a.params = DbParams{Json(cari)};
    // ORDER BY PK_ID gives the lines in a fixed order. The sunucuModu test reaches for the first
    // and last entry of DETAYLAR, and the request test expects the codes in the order the lines
    // were stored.
    DbResult<LINE_DETAILS> d = co_await bll.detayListele("ORDFICHEREF = -1 and CLIENTREF = ? ORDER BY PK_ID", 8, a);
    if (!d)
        co_return std::nullopt;
    co_return *d;
}

// The totals of customer 7's working list, as the document screen hands them over.
LINE_DETAILS toplamlar(qint64 cari = 7)
{
    const std::optional<LINE_DETAILS> d = runTask(listele(cari));
    // A failed read becomes an empty LINE_DETAILS and is not reported here. It would surface
    // later, as a request or a discount that the test expected and did not get.
    return d ? *d : LINE_DETAILS();
}

// A campaign row: a line discount of code `kod` by default.
Json kampanya(int ref, const char *kod, const Json &alanlar = Json::object())
{
    // CAMPCARDREF is derived from the row's reference so that both can be told apart in results:
    // row 1 leaves CMPGLINEREF 1 and CAMPAIGNREFS1 901 on a line. With the default formula a line
    // of 25 x 2 gives 50 * 0.10 = 5, which is 10 percent of 50.
    Json k{{"LOGICALREF", ref}, {"CAMPCARDREF", 900 + ref}, {"CONDITEMCODE", kod}, {"APPLYTYPE", 0},
           {"LINETYPE", 1},     {"CONDITION", "P4>0"},       {"FORMULA", "P1 * 0.10"}, {"CLAPPLYCOUNT", 5},
           {"UYG_SAYISI", 0}};
    for (const auto &[a, v] : alanlar.items())
        k[a] = v;
    return k;
}

Json uygula(const M_CLCARD &cari, const LINE_DETAILS &t, qint64 trCode = 8, bool modulBazli = false)
{
    // A new engine object for each call, so no application counter or code list carries over.
    // Tests about that state keep their own object instead.
    BllKampanya k;
    return runTask(k.kampanyaUygula(cari, t, trCode, 2, modulBazli));
}

// Stored lines by STOCK_CODE (the first of each code).
Json satirlarKodla()
{
    Json m = Json::object();
    for (const Json &s : LinesMachine::satirlar()) {
        // A null STOCK_CODE is filed under the empty key, because asking a null value for a string
        // would throw.
        const std::string kod = s.value("STOCK_CODE", Json("")).is_string() ? s["STOCK_CODE"].get<std::string>() : "";
        if (!m.contains(kod))
            m[kod] = s;
    }
    return m;
}

void ayarla(int model, int tur)
{
    // These settings are static and outlive the test object. init() sets them again before each
    // test, so a test that changes the mode need not restore it.
    Static::ayarlarJsonSistem()["LOGO_MODEL"] = model;
    Static::ayarlarJsonSistem()["REST_SERVIS_AYARLARI"]["KAMPANYA_UYGULAMA_TURU"] = tur;
}

// The two paths are both the keys under which replies are registered on the test server and the
// values the mode test compares the request path with.
const char *kYerel = "/api/Kampanya/UygulanacakKampanyaDetaylari";
const char *kSunucu = "/api/Belge/SiparisKaydet";

} // namespace

// Each test gets a freshly opened working database and server from the fixture member, and talks
// to the engine through the helpers above. Results are judged by reading the stored lines back,
// not by return values, except in server mode, where the returned list is the result.
class KampanyaTest : public QObject
{
    Q_OBJECT
    LinesMachine m;

private Q_SLOTS:
    void init()
    {
        // Has to come first: the fixture's server, used a few lines below, and the line table are
        // relied on by everything after it. Qt Test calls init() before each test function and
        // again before each data row.
        QVERIFY(m.ac());
        PluginRegistrar r(QStringLiteral("QtJsEvaluatorPlugin"));
        QtJsEvaluatorPlugin::registerWithRegistrar(&r);
        // Model 1 with kind 2 selects the local path, the starting point for all tests that do not
        // call ayarla() themselves. The default reply is an empty campaign list, so a test has to
        // register its own rows to see any effect.
        ayarla(1, 2);
        m.sunucu->setDefault(kYerel, zarf(1, Json::array()));
    }
    void cleanup() { m.kapat(); }

    void mod_data()
    {
        // Under model 2 the kind decides: 2 asks for the campaign rows, 1 sends the order to the
        // server, 3 sends nothing. Model 1 takes the local path even with kind 1, and model 3
        // sends nothing even with kind 2.
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("tur");
        QTest::addColumn<QString>("yol"); // the request made, "" none
        QTest::newRow("model 1") << 1 << 1 << kYerel;
        QTest::newRow("model 2, kind 2") << 2 << 2 << kYerel;
        QTest::newRow("model 2, kind 1") << 2 << 1 << kSunucu;
        QTest::newRow("model 2, kind 3") << 2 << 3 << "";
        QTest::newRow("model 3") << 3 << 2 << "";
    }
    void mod()
    {
        QFETCH(int, model);
        QFETCH(int, tur);
        QFETCH(QString, yol);
        ayarla(model, tur);
        QVERIFY(satirlariKoy(Json::array({satir("A1", 10, 1)})));
        // The result is an empty array in all five modes, so only the recorded request tells them
        // apart. One line is stored beforehand because the request is built from the lines.
        QCOMPARE(uygula(musteri(), toplamlar()), Json::array());
        QCOMPARE(int(m.sunucu->requests().size()), yol.isEmpty() ? 0 : 1);
        if (!yol.isEmpty())
            QCOMPARE(m.sunucu->lastRequest().pathText(), yol);
    }

    void yerelIstek()
    {
        QVERIFY(satirlariKoy(Json::array({satir("A1", 10, 1, {{"STOCK_GROUP_CODE", "G1"}, {"STOCK_SPECODE", "S1"},
                                                             {"STOCK_SPECODE4", "X4"}}),
                                          satir("A2", 10, 1, {{"STOCK_GROUP_CODE", "G2"}})})));
        // SPECODE3 is null to show how a null customer field travels: it goes as the text "null",
        // not as an empty field.
        uygula(musteri({{"SPECODE3", nullptr}, {"SPECODE2", "B2"}}), toplamlar());
        const RestRequest r = m.sunucu->lastRequest();
        QCOMPARE(r.fieldNames(), (QStringList{"cari_kodu", "cari_specode", "cari_specode2", "cari_specode3",
                                              "cari_specode4", "cari_specode5", "malzeme_kodu_array"}));
        QCOMPARE(r.field("cari_kodu"), QStringLiteral("120.07"));
        QCOMPARE(r.field("cari_specode"), QStringLiteral("BAYI"));
        QCOMPARE(r.field("cari_specode2"), QStringLiteral("B2"));
        QCOMPARE(r.field("cari_specode3"), QStringLiteral("null"));
        QCOMPARE(r.field("cari_specode5"), QStringLiteral("KIRA"));
        // The list is built column by column, not line by line. Two lines give two stock codes,
        // two group codes, then a pair for each of the five special codes. S1,null is the pair of
        // special code 1, and X4 opens the fourth pair, which makes 14 entries. Missing values are
        // kept as "null" and repeats are not removed.
        QCOMPARE(r.field("malzeme_kodu_array"),
                 QStringLiteral("A1,A2,G1,G2,S1,null,null,null,null,null,X4,null,null,null"));

        m.sunucu->setDefault(kYerel, zarf(1, Json::array({kampanya(1, "K*")})));
        BllKampanya k;
        // Listing campaigns takes neither customer nor lines, yet the request has the same set of
        // fields, sent empty. Only cari_specode5 is still filled, so its value cannot come from an
        // argument of this call.
        QCOMPARE(runTask(k.kampanyaListesiGetir()), Json::array({kampanya(1, "K*")}));
        const RestRequest l = m.sunucu->lastRequest();
        QCOMPARE(l.fieldNames(), r.fieldNames());
        for (const char *a : {"cari_kodu", "cari_specode", "cari_specode2", "cari_specode3", "cari_specode4",
                              "malzeme_kodu_array"})
            QCOMPARE(l.field(a), QString());
        QCOMPARE(l.field("cari_specode5"), QStringLiteral("KIRA"));
    }

    // Which lines a line campaign takes and where its discount goes.
    void satirKampanyalari_data()
    {
        QTest::addColumn<Json>("satirlar");
        QTest::addColumn<Json>("kampanyalar");
        QTest::addColumn<int>("trCode");
        QTest::addColumn<bool>("modulBazli");
        QTest::addColumn<Json>("beklenen"); // STOCK_CODE -> columns

        // The five lines separate the matching rules for ABC*: by stock code, by group code, by
        // special code 4, a code that merely contains ABC, and a matching code that belongs to
        // customer 8.
        const Json abc = Json::array({satir("ABC1", 25, 2), satir("X1", 25, 2, {{"STOCK_GROUP_CODE", "ABCG"}}),
                                      satir("X2", 25, 2, {{"STOCK_SPECODE4", "ABCS"}}), satir("XABC", 25, 2),
                                      satir("ABC9", 25, 2, {{"CLIENTREF", 8}})});
        // 25 x 2 = 50 and the formula gives 5, hence DISCOUNT1 10. The two references show which
        // campaign row was applied.
        const Json alindi{{"DISCOUNT1", 10.0}, {"CMPGLINEREF", 1}, {"CAMPAIGNREFS1", 901}};
        const Json dokunulmadi{{"DISCOUNT1", 0.0}, {"CMPGLINEREF", nullptr}};
        QTest::newRow("ABC* of the customer")
            << abc << Json::array({kampanya(1, "ABC*")}) << 8 << false
            << Json{{"ABC1", alindi}, {"X1", alindi}, {"X2", alindi}, {"XABC", dokunulmadi}, {"ABC9", dokunulmadi}};
        // With transaction code 7 the customer filter is dropped: ABC9 of customer 8 is discounted
        // although the totals handed in are those of customer 7.
        QTest::newRow("retail takes every customer")
            << abc << Json::array({kampanya(1, "ABC*")}) << 7 << false << Json{{"ABC9", alindi}};
        // Two things are checked. Row 2 would match XABC through X*, but its CLSPECODE5 differs
        // from the customer's KIRA, so the row is skipped. ABC9 belongs to customer 8 and is still
        // taken with code 8, so this mode does not filter lines by customer.
        QTest::newRow("by module: rows of the customer's SPECODE5")
            << abc << Json::array({kampanya(1, "ABC*", {{"CLSPECODE5", "KIRA"}}), kampanya(2, "X*", {{"CLSPECODE5", "YOK"}})})
            << 8 << true << Json{{"ABC9", alindi}, {"XABC", dokunulmadi}};
        // When the campaign code equals the whole group code, the discount goes to DISCOUNT2 and
        // CAMPAIGNREFS1 stays null. Written as a pattern, as in the G* case that follows, the same
        // line gets an ordinary DISCOUNT1 with the reference.
        QTest::newRow("group code G: DISCOUNT2")
            << Json::array({satir("K1", 25, 2, {{"STOCK_GROUP_CODE", "G"}})}) << Json::array({kampanya(1, "G")}) << 8
            << false << Json{{"K1", {{"DISCOUNT2", 10.0}, {"DISCOUNT1", 0.0}, {"CMPGLINEREF", 1}, {"CAMPAIGNREFS1", nullptr}}}};
        QTest::newRow("group code under G*: DISCOUNT1")
            << Json::array({satir("K1", 25, 2, {{"STOCK_GROUP_CODE", "G"}})}) << Json::array({kampanya(1, "G*")}) << 8
            << false << Json{{"K1", alindi}};
        QTest::newRow("special code 4 S: DISCOUNT4")
            << Json::array({satir("K1", 25, 2, {{"STOCK_SPECODE4", "S"}})}) << Json::array({kampanya(1, "S")}) << 8
            << false << Json{{"K1", {{"DISCOUNT4", 10.0}, {"DISCOUNT1", 0.0}, {"CMPGLINEREF", 1}}}};
        // The exact match on special code 4 uses DISCOUNT4 only while the line has no campaign
        // reference. Here CMPGLINEREF is already 44, so the discount lands in DISCOUNT1 and the
        // reference is overwritten with 1.
        QTest::newRow("special code 4 S taken by another row")
            << Json::array({satir("K1", 25, 2, {{"STOCK_SPECODE4", "S"}, {"CMPGLINEREF", 44}})})
            << Json::array({kampanya(1, "S")}) << 8 << false
            << Json{{"K1", {{"DISCOUNT1", 10.0}, {"DISCOUNT4", nullptr}, {"CMPGLINEREF", 1}, {"CAMPAIGNREFS1", 901}}}};
        // 50 * 1.2 = 60 is 120 percent of the line, too much for a discount, so it becomes the new
        // line total: 60 / 2 = 30 per unit, with SITEID 1 and no campaign reference. The second
        // row matches too but must leave the line alone; had it run on the new price, PRICE would
        // be 90 / 2 = 45.
        QTest::newRow("formula over 100 re-prices")
            << Json::array({satir("K1", 25, 2)}) << Json::array({kampanya(1, "K*", {{"FORMULA", "P1 * 1.2"}}),
                                                                 kampanya(2, "K*", {{"FORMULA", "P1 * 1.5"}})})
            << 8 << false << Json{{"K1", {{"PRICE", 30.0}, {"SITEID", 1}, {"DISCOUNT1", 0.0}, {"CMPGLINEREF", nullptr}}}};
        QTest::newRow("condition false")
            << Json::array({satir("K1", 25, 2)}) << Json::array({kampanya(1, "K*", {{"CONDITION", "P4>10"}})}) << 8
            << false << Json{{"K1", dokunulmadi}};
        // The limit does not cut off the row that carries it: all three A lines get their 10
        // percent from row 1 despite the count of 0. It then closes the code for the rows after
        // it, so row 2, which matches everything, only reaches B1.
        QTest::newRow("CLAPPLYCOUNT 0 exhausts the code for later rows")
            << Json::array({satir("A1", 25, 2), satir("A2", 25, 2), satir("A3", 25, 2), satir("B1", 25, 2)})
            << Json::array({kampanya(1, "A*", {{"CLAPPLYCOUNT", 0}}), kampanya(2, "*", {{"FORMULA", "P1 * 0.20"}})}) << 8
            << false
            << Json{{"A1", alindi}, {"A2", alindi}, {"A3", alindi}, {"B1", {{"DISCOUNT1", 20.0}, {"CMPGLINEREF", 2}}}};
        // The underscore and the percent sign are wildcards in SQL LIKE and have to be matched
        // literally here. Otherwise A_1 would also take AB1, and A%* would take all three lines
        // instead of A%9 alone.
        QTest::newRow("only * is a wildcard")
            << Json::array({satir("AB1", 25, 2), satir("A_1", 25, 2), satir("A%9", 25, 2)})
            << Json::array({kampanya(1, "A_1"), kampanya(2, "A%*")}) << 8 << false
            << Json{{"AB1", dokunulmadi}, {"A_1", alindi}, {"A%9", {{"DISCOUNT1", 10.0}, {"CMPGLINEREF", 2}}}};
        QTest::newRow("row without CONDITEMCODE")
            << Json::array({satir("K1", 25, 2)}) << Json::array({kampanya(1, "K*", {{"CONDITEMCODE", nullptr}})}) << 8
            << false << Json{{"K1", dokunulmadi}};
    }
    void satirKampanyalari()
    {
        QFETCH(Json, satirlar);
        QFETCH(Json, kampanyalar);
        QFETCH(int, trCode);
        QFETCH(bool, modulBazli);
        QFETCH(Json, beklenen);
        QVERIFY(satirlariKoy(satirlar));
        m.sunucu->setDefault(kYerel, zarf(1, kampanyalar));
        // On the local path the return value is empty even when discounts were given; the effect
        // is in the stored lines, which are read back next.
        QCOMPARE(uygula(musteri(), toplamlar(), trCode, modulBazli), Json::array());
        const Json kayitli = satirlarKodla();
        for (const auto &[kod, alanlar] : beklenen.items())
            for (const auto &[a, v] : alanlar.items()) {
                // A column the stored line lacks reads as null, so an expected nullptr accepts
                // both absent and null. The code itself has to be present in the stored lines,
                // since operator[] on a constant Json object does not create a missing key.
                const Json d = kayitli[kod].value(a, Json());
                // Numbers are compared with a tolerance because percentages come out of
                // floating-point division, and because a column may be stored as an integer where
                // the table gives a double. Other values must match exactly.
                const bool ayni = v.is_number() && d.is_number() ? std::abs(v.get<double>() - d.get<double>()) < 1e-9 : d == v;
                QVERIFY2(ayni, qPrintable(QStringLiteral("%1.%2: %3, beklenen %4")
                                              .arg(toQString(kod), toQString(a), toQString(d.dump()), toQString(v.dump()))));
            }
    }

    void kosullarVeFormuller_data()
    {
        QTest::addColumn<QString>("tur"); // kosul, genel, satir, promosyon
        QTest::addColumn<QString>("ifade");
        QTest::addColumn<Json>("satirlar");
        QTest::addColumn<Json>("x"); // the line of a condition / line formula (null: none)
        QTest::addColumn<QString>("metin");
        QTest::addColumn<Json>("sonuc");
        // Quantities 2 + 3 make P4 5.0, and the amounts 20 + 30 make the sum 50.
        const Json iki = Json::array({satir("A", 10, 2), satir("B", 10, 3)});
        const Json y = Json();
        QTest::newRow("P4 > 0") << "kosul" << "P4 > 0" << iki << y << "5.0 > 0" << Json(true);
        // A single = is rewritten to the comparison ==, since in JavaScript it would be an
        // assignment. The rows with >=, <= and != check that the = inside those operators is left
        // as it is.
        QTest::newRow("P4=12") << "kosul" << "P4=12" << Json::array({satir("A", 1, 12)}) << y << "12.0==12" << Json(true);
        QTest::newRow("P4>=10") << "kosul" << "P4>=10" << Json::array({satir("A", 1, 12)}) << y << "12.0>=10" << Json(true);
        // P46 is the customer's debit less credit, 2500 - 1000 = 1500. The longer name must be
        // replaced as a whole: taking P4 first would leave 5.06 here, and P1 would break P114 in
        // the same way.
        QTest::newRow("P46") << "kosul" << "P46 > 1000" << iki << y << "1500.0 > 1000" << Json(true);
        QTest::newRow("P114 matches") << "kosul" << "P114 = \"A1\"" << iki << satir("A", 1, 1, {{"STOCK_SPECODE", "A1"}})
                                      << "\"A1\" == \"A1\"" << Json(true);
        QTest::newRow("P114 without a code") << "kosul" << "P114 = \"A1\"" << iki << satir("A", 1, 1)
                                             << "\"\" == \"A1\"" << Json(false);
        // The single & is kept, and in JavaScript it yields the number 1 or 0 instead of a
        // boolean. That 1 must count as true, whereas the plain 5.0 of the "no boolean" row must
        // count as false.
        QTest::newRow("(P4>10)&(P4<20) 15") << "kosul" << "(P4>10)&(P4<20)" << Json::array({satir("A", 1, 15)}) << y
                                            << "(15.0>10)&(15.0<20)" << Json(true);
        QTest::newRow("(P4>10)&(P4<20) 5") << "kosul" << "(P4>10)&(P4<20)" << Json::array({satir("A", 1, 5)}) << y
                                           << "(5.0>10)&(5.0<20)" << Json(false);
        // The sum is taken after line discounts: 50 less 10 percent is 45.
        QTest::newRow("net sum") << "kosul" << "P1 > 40" << Json::array({satir("A", 25, 2, {{"DISCOUNT1", 10.0}})}) << y
                                 << "45.0 > 40" << Json(true);
        // KG reads the quantity of the line passed in x, not the total of the list, which would be
        // 5.
        QTest::newRow("KG of the line") << "kosul" << "KG > 1" << iki << satir("A", 1, 2.5) << "2.5 > 1" << Json(true);
        // DIV is worked out before evaluation and drops the fraction: 5 / 3 becomes 1, so 1 > 1 is
        // false.
        QTest::newRow("DIV in a condition") << "kosul" << "DIV(P4,3) > 1" << iki << y << "1 > 1" << Json(false);
        QTest::newRow("P4!=12 differs") << "kosul" << "P4!=12" << iki << y << "5.0!=12" << Json(true);
        QTest::newRow("P4!=12 equal") << "kosul" << "P4!=12" << Json::array({satir("A", 1, 12)}) << y << "12.0!=12"
                                      << Json(false);
        QTest::newRow("P4<=5 and text !=") << "kosul" << "P4<=5 & P114 != \"B\"" << iki << satir("A", 1, 1)
                                           << "5.0<=5 & \"\" != \"B\"" << Json(true);
        QTest::newRow("no boolean") << "kosul" << "P4" << iki << y << "5.0" << Json(false);
        // In general conditions P25 is written out as a sum with a term for each line, while P20
        // is inserted as one total, 750 x 2 = 1500.
        QTest::newRow("general P25") << "genel" << "P25 > 10" << Json::array({satir("A", 1, 4), satir("B", 1, 8)}) << y
                                     << "(4.0+8.0) > 10" << Json(true);
        QTest::newRow("general P20") << "genel" << "P20 > 0" << Json::array({satir("A", 750, 2)}) << y << "1500.0 > 0"
                                     << Json(true);
        QTest::newRow("general, no boolean") << "genel" << "P20 * 2" << Json::array({satir("A", 750, 2)}) << y
                                             << "1500.0 * 2" << Json(false);
        const Json l = satir("A", 25, 2);
        // The line formula gives an amount and the result is its share of the line total in
        // percent: 5 of 50 is 10. For the same total P1 is written as 50.0 but P20 as 50.00, and
        // the text comparison is sensitive to that.
        QTest::newRow("line P1 * 0.10") << "satir" << "P1 * 0.10" << Json::array() << l << "50.0 * 0.10" << Json(10.0);
        QTest::newRow("line P20 * 0.10") << "satir" << "P20 * 0.10" << Json::array() << l << "50.00 * 0.10" << Json(10.0);
        // With a price or a quantity of 0 the line total is 0, and dividing by it would give no
        // number. The result has to be a plain 0.
        QTest::newRow("line without a price") << "satir" << "P1 * 0.10" << Json::array() << satir("A", 0, 2)
                                              << "0.0 * 0.10" << Json(0.0);
        QTest::newRow("line without a quantity") << "satir" << "P1 * 0.10" << Json::array() << satir("A", 25, 0)
                                                 << "0.0 * 0.10" << Json(0.0);
        // The percentage rule does not hold below zero: -3 of 50 would be -6, but 2.0 is expected.
        QTest::newRow("line, negative") << "satir" << "0 - 3" << Json::array() << l << "0 - 3" << Json(2.0);
        QTest::newRow("line, DIV below one") << "satir" << "DIV(P4,5)" << Json::array() << l << "0" << Json(0.0);
        // 50 / 3 is cut to 16, and 16 of 50 is 32 percent. The row before it, 2 / 5, is cut to 0
        // and so gives no discount.
        QTest::newRow("line, DIV") << "satir" << "DIV(P1,3)" << Json::array() << l << "16" << Json(32.0);
        QTest::newRow("promotion parseInt") << "promosyon" << "parseInt(P4/5)" << Json::array({satir("A", 1, 12)}) << y
                                            << "parseInt(12.0/5)" << Json{{"FORMULA", 2.0}, {"YUZDELIK", 100.0}};
        // The text after # is the discount percentage of the promotion line and is removed before
        // evaluation. Without it, or when it is no number as in the next row, the share is 100, a
        // free item.
        QTest::newRow("promotion with a share") << "promosyon" << "P4/5#50" << Json::array({satir("A", 1, 10)}) << y
                                                << "10.0/5" << Json{{"FORMULA", 2.0}, {"YUZDELIK", 50.0}};
        QTest::newRow("promotion, share no number") << "promosyon" << "P4/5#x#3" << Json::array({satir("A", 1, 10)}) << y
                                                    << "10.0/5" << Json{{"FORMULA", 2.0}, {"YUZDELIK", 100.0}};
        QTest::newRow("promotion DIV") << "promosyon" << "DIV(P4,5)" << Json::array({satir("A", 1, 12)}) << y
                                       << "2" << Json{{"FORMULA", 2.0}, {"YUZDELIK", 100.0}};
        QTest::newRow("promotion DIV inside") << "promosyon" << "DIV(P4,5)*2" << Json::array({satir("A", 1, 12)}) << y
                                              << "2*2" << Json{{"FORMULA", 4.0}, {"YUZDELIK", 100.0}};
        // Evaluation has to be cut short for this row to return at all. A formula that is stopped,
        // or that gives infinity like the 1/0 row, counts as quantity 0.
        QTest::newRow("promotion that loops") << "promosyon" << "(function(){while(true){}})()" << Json::array() << y
                                              << "(function(){while(true){}})()"
                                              << Json{{"FORMULA", 0.0}, {"YUZDELIK", 100.0}};
        QTest::newRow("promotion not finite") << "promosyon" << "1/0" << Json::array() << y << "1/0"
                                              << Json{{"FORMULA", 0.0}, {"YUZDELIK", 100.0}};
    }
    void kosullarVeFormuller()
    {
        QFETCH(QString, tur);
        QFETCH(QString, ifade);
        QFETCH(Json, satirlar);
        QFETCH(Json, x);
        QFETCH(QString, metin);
        QFETCH(Json, sonuc);
        BllKampanya k;
        const M_CLCARD cari = musteri({{"DEBIT", 2500.0}, {"CREDIT", 1000.0}});
        const std::vector<Json> liste(satirlar.begin(), satirlar.end());
        // A null x stands for "no line". It has to become an empty optional, because a Json null
        // wrapped in an optional would count as a line that is present.
        const std::optional<Json> satirX = x.is_null() ? std::nullopt : std::optional<Json>(x);
        if (tur == "kosul") {
            QCOMPARE(k.replaceConditionsMetni(ifade, cari, liste, satirX), metin);
            QCOMPARE(Json(k.replaceConditions(ifade, cari, liste, satirX)), sonuc);
        } else if (tur == "genel") {
            // The general texts are built from the document totals, so the lines must be stored
            // and read back first. The other kinds receive their lines directly and leave the
            // table empty.
            QVERIFY(satirlariKoy(satirlar));
            const LINE_DETAILS t = toplamlar();
            QCOMPARE(k.genelKampanyaReplaceConditionsMetni(ifade, t), metin);
            QCOMPARE(Json(k.genelKampanyaReplaceConditions(ifade, t)), sonuc);
        } else if (tur == "satir") {
            QCOMPARE(k.satirIndirimiMetni(ifade, x), metin);
            QVERIFY2(std::abs(k.satirIndirimiHesapla(ifade, x) - sonuc.get<double>()) < 1e-9,
                     qPrintable(QString::number(k.satirIndirimiHesapla(ifade, x), 'g', 17)));
        } else {
            QCOMPARE(k.replaceFormulasMetni(ifade, liste), metin);
            QCOMPARE(k.replaceFormulas(ifade, liste), sonuc);
        }
    }

    // A line condition read once for many quantities holds for each as the whole rewrite
    // does, whether its text became a program or is left to the evaluator.
    void satirKosuluHerMiktardaAyni()
    {
        BllKampanya k;
        const M_CLCARD cari = musteri({{"DEBIT", 2500.0}, {"CREDIT", 1000.0}});
        // With no lines P4 adds up nothing and is the same for each quantity, so KG is the only
        // part that varies within a condition.
        const std::vector<Json> bos;
        const Json x{{"STOCK_SPECODE", "KIRA"}};
        // Chosen to cover the ways a quick reading could differ from the full rewrite:
        // neighbouring operators, brackets, division by zero, DIV, KG inside quotes, KGX which
        // only begins with KG, a numeric result, other variables, and texts that are empty or
        // incomplete.
        for (const char *kosul : {"KG>=30", "KG>30 & KG<=100", "KG=30", "KG!=30", "KG<=30 | P4>0", "(KG-30)*2>=10",
                                  "KG/0>1", "KG/(KG-30)>0", "DIV(KG,5)>=6", "\"KG\"=\"30.0\"", "KGX>1", "KG*2",
                                  "KG>=P46", "P114=\"KIRA\" & KG>1", "", "KG>"}) {
            const BllKampanya::SatirKosulu sk = k.satirKosulu(QString::fromUtf8(kosul), cari, bos, x);
            // The values surround the limit 30 used in the conditions, with 0 and a negative
            // quantity beside them. 1e16 tests a number whose written form may differ from that of
            // everyday quantities.
            for (double kg : {-5.0, 0.0, 0.5, 29.5, 30.0, 31.0, 364.0, 1500.0, 1e16}) {
                Json satir = x;
                satir["AMOUNT"] = kg;
                QVERIFY2(sk.tutar(BllKampanya::SatirKosulu::Miktar(kg)) == k.replaceConditions(QString::fromUtf8(kosul), cari, bos, satir),
                         qPrintable(QStringLiteral("%1 @ %2").arg(QString::fromUtf8(kosul)).arg(kg)));
            }
        }
    }

    void promosyonlar()
    {
        QVERIFY(LinesMachine::urun(55, "P9"));
        QVERIFY(LinesMachine::koy("M_ITEM_PRICE_LIST",
                                  Json{{"LOGICALREF", 70}, {"CARDREF", 55}, {"PTYPE", 2}, {"ACTIVE", 0}, {"UOMREF", 5},
                                       {"PRIORITY", 1}, {"CLIENTCODE", ""}, {"CLSPECODE", ""}, {"PAYPLANREF", 0},
                                       {"UNITCONVERT", 0}, {"PRICE", 8.5}, {"CURRENCY", 160}, {"INCVAT", 0}}));
        QVERIFY(satirlariKoy(Json::array({satir("A1", 10, 4), satir("A2", 10, 6)})));
        // The lines hold 4 + 6 = 10, so P4/5 gives two units of item 55, and #50 puts a 50 percent
        // discount on them. The item keeps its list price of 8.5 because it is not free.
        const Json promosyon{{"LOGICALREF", 3}, {"CAMPCARDREF", 903}, {"APPLYTYPE", 0}, {"LINETYPE", 3},
                             {"CONDITEMCODE", "A*"}, {"CONDITION", "P4>0"}, {"FORMULA", "P4/5#50"},
                             {"UYG_SAYISI", 0}, {"ITEMREF", 55}, {"USREF", 3}, {"UOMREF", 5}};
        m.sunucu->setDefault(kYerel, zarf(1, Json::array({promosyon})));
        // The second round starts from a list that already contains the P9 line. The count must
        // stay at 3 and the quantity at 2, so applying again neither piles up promotion lines nor
        // enlarges the one that is there.
        for (int kez = 0; kez < 2; ++kez) {
            uygula(musteri(), toplamlar());
            const Json kayitli = satirlarKodla();
            QCOMPARE(LinesMachine::satirlar().size(), size_t(3));
            const Json &p = kayitli["P9"];
            QCOMPARE(p.at("STOCKREF"), Json(55));
            QCOMPARE(p.at("AMOUNT"), Json(2.0));
            QCOMPARE(p.at("DISCOUNT1"), Json(50.0));
            QCOMPARE(p.at("SITEID"), Json(1));
            QCOMPARE(p.at("SPEC_FIELD1"), Json("A*"));
            QCOMPARE(p.at("PRICE"), Json(8.5));
            QCOMPARE(p.at("ORDFICHEREF"), Json(-1));
        }

        // A free promotion: two units at 100 percent, no price.
        QVERIFY(QevSqlite::exec("delete from M_ORDER_LINE").ok());
        QVERIFY(satirlariKoy(Json::array({satir("A1", 10, 12)})));
        Json bedava = promosyon;
        // No # means 100 percent, and for such a line the price is written as 0 in place of 8.5.
        // The quantity is parseInt(12 / 5) = 2.
        bedava["FORMULA"] = "parseInt(P4/5)";
        m.sunucu->setDefault(kYerel, zarf(1, Json::array({bedava})));
        uygula(musteri(), toplamlar());
        Json p = satirlarKodla()["P9"];
        QCOMPARE(p.at("AMOUNT"), Json(2.0));
        QCOMPARE(p.at("DISCOUNT1"), Json(100.0));
        QCOMPARE(p.at("PRICE"), Json(0.0));

        // General campaigns: a plain number is the quantity; a sum-based formula gives 0.
        QVERIFY(QevSqlite::exec("delete from M_ORDER_LINE").ok());
        QVERIFY(satirlariKoy(Json::array({satir("A1", 10, 12)})));
        Json genel = promosyon;
        // APPLYTYPE 1 turns the row into a general campaign, whose condition is checked against
        // the document totals: P20 is 10 x 12 = 120 here.
        genel["APPLYTYPE"] = 1;
        genel["CONDITION"] = "P20 > 0";
        genel["FORMULA"] = "3";
        Json genelYuzde = genel;
        genelYuzde["FORMULA"] = "P1 * 0.10";
        genelYuzde["CONDITEMCODE"] = "B*";
        m.sunucu->setDefault(kYerel, zarf(1, Json::array({genel, genelYuzde})));
        uygula(musteri(), toplamlar());
        // Two lines remain, A1 and a single P9 of quantity 3. The row with the sum-based formula
        // holds its condition as well, but its quantity is 0 and it adds no line.
        QCOMPARE(LinesMachine::satirlar().size(), size_t(2));
        p = satirlarKodla()["P9"];
        QCOMPARE(p.at("AMOUNT"), Json(3.0));
        QCOMPARE(p.at("DISCOUNT1"), Json(100.0));

        // No unit row of the promotion item: nothing.
        QVERIFY(QevSqlite::exec("delete from M_ORDER_LINE").ok());
        QVERIFY(satirlariKoy(Json::array({satir("A1", 10, 12)})));
        Json yok = promosyon;
        // The price row and the earlier promotions use unit 5. For unit 6 the item has no row, so
        // the promotion is dropped and A1 stays alone.
        yok["UOMREF"] = 6;
        m.sunucu->setDefault(kYerel, zarf(1, Json::array({yok})));
        uygula(musteri(), toplamlar());
        QCOMPARE(LinesMachine::satirlar().size(), size_t(1));
    }

    void genelIndirim()
    {
        QVERIFY(satirlariKoy(Json::array({satir("A1", 10, 2), satir("B1", 20, 1),
                                          satir("C1", 20, 1, {{"CLIENTREF", 8}})})));
        // P25 is 2 + 1 = 3, so the condition holds. Unlike a line campaign, a general one writes a
        // result over 100 as it stands: DISCOUNT1 becomes 150 and PRICE stays 10. C1 belongs to
        // customer 8 and is not touched.
        m.sunucu->setDefault(kYerel, zarf(1, Json::array({kampanya(1, "*", {{"APPLYTYPE", 1}, {"CONDITION", "P25 > 2"},
                                                                            {"FORMULA", "P1 * 1.5"}})})));
        uygula(musteri(), toplamlar());
        const Json kayitli = satirlarKodla();
        QCOMPARE(kayitli["A1"].at("DISCOUNT1"), Json(150.0));
        QCOMPARE(kayitli["B1"].at("DISCOUNT1"), Json(150.0));
        QCOMPARE(kayitli["C1"].at("DISCOUNT1"), Json(0.0));
        QCOMPARE(kayitli["A1"].at("PRICE"), Json(10.0));

        // A condition that is no boolean changes nothing.
        QVERIFY(QevSqlite::exec("update M_ORDER_LINE set DISCOUNT1 = 0").ok());
        // The condition evaluates to 3, a number and not a boolean. The discounts were reset just
        // before, so a leftover 150 cannot pass for a new result, and the default formula would
        // show as 10 if it were applied.
        m.sunucu->setDefault(kYerel, zarf(1, Json::array({kampanya(1, "*", {{"APPLYTYPE", 1}, {"CONDITION", "P25"}})})));
        uygula(musteri(), toplamlar());
        QCOMPARE(satirlarKodla()["A1"].at("DISCOUNT1"), Json(0.0));
    }

    void bozukGirdiler_data()
    {
        QTest::addColumn<RestReply>("yanit");
        QTest::addColumn<bool>("stokKodsuz"); // a line without STOCK_CODE
        QTest::newRow("reply without a list") << zarf(1, Json{{"x", 1}}) << false;
        QTest::newRow("refused") << zarf(99) << false;
        QTest::newRow("server down") << RestReply(500) << false;
        QTest::newRow("a line without a code") << zarf(1, Json::array({kampanya(1, "*")})) << true;
    }
    void bozukGirdiler()
    {
        QFETCH(RestReply, yanit);
        QFETCH(bool, stokKodsuz);
        // For the last case the second line gets a null STOCK_CODE. The reply registered there is
        // a valid campaign matching everything, so only the missing code can keep the lines
        // unchanged.
        QVERIFY(satirlariKoy(Json::array({satir("A1", 10, 2), satir("B1", 20, 1, stokKodsuz ? Json{{"STOCK_CODE", nullptr}} : Json::object())})));
        m.sunucu->setDefault(kYerel, yanit);
        const Rows once = LinesMachine::satirlar();
        QCOMPARE(uygula(musteri(), toplamlar()), Json::array());
        // Whole rows are compared with the snapshot, so a change in a column other than the
        // discounts is noticed too.
        QCOMPARE(LinesMachine::satirlar(), once);
        // A line without a code stops the run before the request is sent. A bad reply, in
        // contrast, is only met after exactly one request.
        QCOMPARE(int(m.sunucu->requests().size()), stokKodsuz ? 0 : 1);
    }

    void sayaclarHerCagridaBosalir()
    {
        QVERIFY(satirlariKoy(Json::array({satir("A1", 10, 2)})));
        m.sunucu->setDefault(kYerel, zarf(1, Json::array({kampanya(1, "A*", {{"CLAPPLYCOUNT", 0}})})));
        BllKampanya k;
        runTask(k.kampanyaUygula(musteri(), toplamlar(), 8, 2));
        // The code is kept as the pattern "A%", not as the "A*" of the campaign row. CLAPPLYCOUNT
        // 0 is what brings it into both lists at the first application.
        QCOMPARE(k.calismaListesi(), Json::array({{{"UYG_SAYISI", 0}, {"STOK_KODU", "A%"}}}));
        QCOMPARE(k.stokKodlari(), QStringList{"A%"});
        m.sunucu->setDefault(kYerel, zarf(1, Json::array()));
        // The same object is used again, now with an empty campaign list. Both lists must be
        // cleared at the start of a run; otherwise A% would still be exhausted and block later
        // rows.
        runTask(k.kampanyaUygula(musteri(), toplamlar(), 8, 2));
        QVERIFY(k.calismaListesi().empty());
        QVERIFY(k.stokKodlari().isEmpty());
    }

    // A second application on one object waits for the first: its request goes only
    // once the first has written its discount.
    void ikinciUygulamaBekler()
    {
        QVERIFY(satirlariKoy(Json::array({satir("A1", 10, 2)})));
        QList<Json> gorulen; // A1's DISCOUNT1 as each request arrives
        m.sunucu->setHandler(kYerel, [&gorulen](const RestRequest &) {
            gorulen << LinesMachine::satirlar().front().at("DISCOUNT1");
            RestReply r = zarf(1, Json::array({kampanya(1, "A*", {{"CLAPPLYCOUNT", 0}})}));
            // The delay holds the first application open. A second one that did not wait would
            // send its request in this time and see DISCOUNT1 still at 0.
            r.delay = std::chrono::milliseconds(100);
            return r;
        });
        BllKampanya k;
        const LINE_DETAILS t = toplamlar();
        // A QCoro task starts running when it is called, so both applications are under way before
        // runTask() is reached. Awaiting the second one first shows that it completes without the
        // caller driving the first.
        QCoro::Task<Json> ilk = k.kampanyaUygula(musteri(), t, 8, 2);
        QCoro::Task<Json> ikinci = k.kampanyaUygula(musteri(), t, 8, 2);
        runTask(std::move(ikinci));
        runTask(std::move(ilk));
        // The first request sees 0 and the second sees 10, the discount the first application
        // wrote. The single counter entry below shows that the two runs did not add up their
        // lists.
        QCOMPARE(gorulen, (QList<Json>{Json(0.0), Json(10.0)}));
        QCOMPARE(k.calismaListesi(), Json::array({{{"UYG_SAYISI", 0}, {"STOK_KODU", "A%"}}}));
    }

    void sunucuModu()
    {
        ayarla(2, 1);
        Static::firma().set("FIRMREPCURR", 20);
        // A1 carries a discount of 5 and P9 is a campaign line, so the checks below can show that
        // the discount is cleared and the campaign line is held back in what is sent.
        QVERIFY(satirlariKoy(Json::array({satir("A1", 10, 2, {{"DISCOUNT1", 5.0}}), satir("P9", 0, 1, {{"SITEID", 1}})})));
        const Json kalemler = Json::array({{{"TYPE", 0}, {"MASTER_CODE", "A1"}}, {{"TYPE", 2}, {"DISCOUNT_RATE", 5.0}}});
        // The useful list is nested deep: SonucMesaji is itself JSON text, holding name and value
        // pairs. The pair "Other" comes first so that Result has to be found by its name and not
        // by its position.
        const Json ciftler = Json::array({{{"Name", "Other"}, {"Value", 1}},
                                          {{"Name", "Result"}, {"Value", {{"TRANSACTIONS", {{"items", kalemler}}}}}}});
        m.sunucu->setDefault(kSunucu, RestReply::json(Json{
            {"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", nullptr},
            {"SonucEx", {{"SiparisIslemleri", {{"RestSonuc", Json::array({{{"SonucMesaji", ciftler.dump()}}})}}}}}}));
        LINE_DETAILS t = toplamlar();
        const Rows once = LinesMachine::satirlar();
        QCOMPARE(uygula(musteri({{"PAYMENTREF", 4}, {"DELIVERYFIRM", "ARAS"}}), t), kalemler);
        QCOMPARE(LinesMachine::satirlar(), once); // nothing written locally

        const RestRequest r = m.sunucu->lastRequest();
        QCOMPARE(r.fieldNames(), (QStringList{"eklenecek_siparisler", "kayitKontrol"}));
        QCOMPARE(r.field("kayitKontrol"), QStringLiteral("true"));
        const Json giden = Json::parse(toStd(r.field("eklenecek_siparisler")));
        QCOMPARE(giden.size(), size_t(1));
        const Json &b = giden[0]["ORDER_FICHE"];
        QCOMPARE(b.at("PK_ID"), Json(-1));
        QCOMPARE(b.at("LOGICALREF"), Json(-1));
        QCOMPARE(b.at("M_TYPE"), Json(1));
        QCOMPARE(b.at("TRCODE"), Json(8));
        QCOMPARE(b.at("CLIENTREF"), Json(7));
        QCOMPARE(b.at("CLIENT_CODE"), Json("120.07"));
        QCOMPARE(b.at("PAYDEFREF"), Json(4));
        QCOMPARE(b.at("SHPAGNCOD"), Json("ARAS"));
        QCOMPARE(b.at("SALESMANREF"), Json(-1));
        // The amounts are taken from the totals handed in, not worked out again from the lines.
        // The report amount is the net total divided by REPORTRATE, 35.25.
        QCOMPARE(b.at("NETTOTAL"), Json(t.tutar("GENEL_TOPLAM")));
        QCOMPARE(b.at("GROSSTOTAL"), Json(t.tutar("TOPLAM")));
        QCOMPARE(b.at("TOTALDISCOUNTS"), Json(t.tutar("TOPLAM_ISKONTO")));
        QCOMPARE(b.at("REPORTRATE"), Json(35.25));
        QVERIFY(std::abs(b.at("REPORTNET").get<double>() - t.tutar("GENEL_TOPLAM") / 35.25) < 1e-9);
        const Json &d = giden[0]["ORDER_DETAILS"];
        QCOMPARE(d.size(), size_t(1)); // the campaign line stays home
        QCOMPARE(d[0].at("LOGICALREF"), d[0].at("PK_ID"));
        // The stored line has DISCOUNT1 5.0, but all six discount columns go as 0.0, so the server
        // prices the order without local discounts.
        for (const char *a : {"DISCOUNT1", "DISCOUNT2", "DISCOUNT3", "DISCOUNT4", "DISCOUNT5", "DISCOUNT6"})
            QCOMPARE(d[0].at(a), Json(0.0));
        // The line goes whole, every field as its map has it, in the text a dump gives.
        M_ORDER_LINE beklenen;
        for (const M_ORDER_LINE &l : t.DETAYLAR)
            if (l.getInt("SITEID") == 0)
                beklenen = l;
        for (const char *a : {"DISCOUNT1", "DISCOUNT2", "DISCOUNT3", "DISCOUNT4", "DISCOUNT5", "DISCOUNT6"})
            beklenen.set(a, 0.0);
        beklenen.set("LOGICALREF", beklenen.get("PK_ID"));
        QCOMPARE(d[0], beklenen.toJson());
        // Parsing and dumping again must give the same text, which fixes key order and number
        // format and not merely the values.
        QCOMPARE(r.field("eklenecek_siparisler"), toQString(giden.dump()));
        // The body is what the form of the two fields encodes to, byte for byte.
        QCOMPARE(r.body, QevHttp::formGovdesi(Json{{"eklenecek_siparisler", giden.dump()}, {"kayitKontrol", "true"}}));

        // A total that is no number goes as 0.0.
        t.set("GENEL_TOPLAM", std::nan(""));
        // A NaN total divided by the rate is still NaN, which JSON cannot express and the library
        // would write as null. The field must arrive as the number 0.0.
        uygula(musteri(), t);
        QCOMPARE(Json::parse(toStd(m.sunucu->lastRequest().field("eklenecek_siparisler")))[0]["ORDER_FICHE"]["REPORTNET"],
                 Json(0.0));

        // A stored text that is not UTF-8 still goes, its bad byte replaced.
        t.DETAYLAR.front().set("STOCK_NAME", "Çay\xff");
        // Both lines get the bad text, so the one that is sent has it whichever place it holds in
        // the list. The JSON library throws on invalid UTF-8 by default; here the byte 0xff has to
        // arrive as U+FFFD, encoded as EF BF BD.
        t.DETAYLAR.back().set("STOCK_NAME", "Çay\xff");
        uygula(musteri(), t);
        const Json bozuk = Json::parse(toStd(m.sunucu->lastRequest().field("eklenecek_siparisler")));
        QCOMPARE(bozuk[0]["ORDER_DETAILS"][0]["STOCK_NAME"], Json("Çay\xef\xbf\xbd"));
    }

    void sunucuYanitiBozuk_data()
    {
        QTest::addColumn<Json>("yanit");
        // The rows break the path to the result one step at a time: no SonucEx, no RestSonuc, a
        // message that does not parse, a message that parses to a list without Result, and a
        // refusal by the Sonuc code.
        QTest::newRow("no SonucEx") << Json{{"Sonuc", 1}};
        QTest::newRow("no RestSonuc") << Json{{"Sonuc", 1}, {"SonucEx", {{"SiparisIslemleri", Json::object()}}}};
        QTest::newRow("message is no JSON")
            << Json{{"Sonuc", 1}, {"SonucEx", {{"SiparisIslemleri", {{"RestSonuc", Json::array({{{"SonucMesaji", "{x"}}})}}}}}};
        QTest::newRow("no Result")
            << Json{{"Sonuc", 1}, {"SonucEx", {{"SiparisIslemleri", {{"RestSonuc", Json::array({{{"SonucMesaji", "[]"}}})}}}}}};
        QTest::newRow("refused") << Json{{"Sonuc", 99}};
    }
    void sunucuYanitiBozuk()
    {
        QFETCH(Json, yanit);
        ayarla(2, 1);
        QVERIFY(satirlariKoy(Json::array({satir("A1", 10, 2)})));
        m.sunucu->setDefault(kSunucu, RestReply::json(yanit));
        // Each broken reply ends as an empty array, the same value as a run without campaigns, so
        // a caller cannot tell the two apart by the result.
        QCOMPARE(uygula(musteri(), toplamlar()), Json::array());
    }
};

// The moc file included below supplies the meta-object code for a Q_OBJECT class declared in a
// .cpp. It has to come after the class definition, and without it the test would not link.
QEV_TEST_CLASS(KampanyaTest)
#include "kampanyatest.moc"
