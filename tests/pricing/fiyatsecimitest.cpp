/*
 * Exercises the price choice of BllStokFiyat against a price-list table that each case fills for
 * itself. A case stores rows through satirlariKoy, builds a customer with musteri and asks through
 * sor, which runs stokFiyatGetir to its end; the answer is either the row expected, known by its
 * LOGICALREF, or the empty price that bosFiyatMi describes. The secim table covers the selection
 * rules, and the slots after it cover the fallback list, the rewriting of conditions and the
 * alerts for bad ones. The shared PricingMachine is opened before and closed after every data row,
 * so a case must store its rows before it asks.
 */
#include "business/bllstokfiyat.h"
#include "models/m_clcard.h"
#include "pricingfixture.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"

#include <QCoroSignal>

namespace {

// Both codes are Json rather than text so that a case can pass null for a customer without a code,
// which the choice treats differently from a code that matches nothing.
M_CLCARD musteri(const Json &kod, const Json &ozelKod)
{
    M_CLCARD c;
    c.set("LOGICALREF", 5);
    c.set("CODE", kod);
    c.set("SPECODE", ozelKod);
    return c;
}

// Rows go in one by one in array order, which the equal-priority case depends on. The first failed
// insert ends the loop with false, so the caller's QVERIFY stops the test before it asks for a
// price.
bool satirlariKoy(const Json &satirlar)
{
    for (const Json &s : satirlar)
        if (!PricingMachine::koy("M_ITEM_PRICE_LIST", s))
            return false;
    return true;
}

// A data column holds a plain number, so a negative value stands for "not given"; 0 would still be
// passed on as a real quantity.
std::optional<double> miktarMi(double m) { return m < 0 ? std::nullopt : std::optional<double>(m); }
std::optional<qint64> planMi(int p) { return p < 0 ? std::nullopt : std::optional<qint64>(p); }

using S = PricingMachine;

} // namespace

// One emission of kapandi resumes every alert waiting on this object, so a test decides when the
// open alerts end.
class Kapi : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void kapandi();
};

// A dialog service whose alerts stay open until the gate closes them.
class AcikKalanUyari final : public QevDialogService
{
public:
    // The gate and the counter are shared with the test, which can still emit the one and read the
    // other whatever happens to the service.
    AcikKalanUyari(std::shared_ptr<Kapi> kapi, std::shared_ptr<int> acik) : m_kapi(std::move(kapi)), m_acik(std::move(acik)) {}
    std::shared_ptr<Yukleniyor> showLoading(QObject *) override { return nullptr; }
    QCoro::Task<bool> showAlert(QObject *, QString, QString, bool) override
    {
        // Copied into the coroutine's own frame: after the wait the code uses these locals and no
        // member, so the service may be destroyed while its alert is still open.
        std::shared_ptr<Kapi> kapi = m_kapi;
        std::shared_ptr<int> acik = m_acik;
        // Raised before the wait and lowered after it, so the counter is the number of alerts open
        // at that moment.
        ++*acik;
        co_await qCoro(kapi.get(), &Kapi::kapandi);
        --*acik;
        co_return true;
    }

private:
    std::shared_ptr<Kapi> m_kapi;
    std::shared_ptr<int> m_acik;
};

// The price choice over a real price-list table: dates, priorities, conditions, the four
// customer tiers, units and payment plans.
class FiyatSecimiTest : public QObject
{
    Q_OBJECT
    PricingMachine m;

    // Item 10 and price type 2 are fixed, so a row with another CARDREF or PTYPE must never win.
    // The local bll outlives the task because runTask finishes it before returning.
    M_ITEM_PRICE_LIST sor(const M_CLCARD &cari, int birim, std::optional<double> miktar = std::nullopt,
                          std::optional<std::vector<M_ITEM_PRICE_LIST>> yedek = std::nullopt,
                          std::optional<qint64> plan = std::nullopt)
    {
        BllStokFiyat bll;
        return runTask(bll.stokFiyatGetir(cari, 10, 2, birim, miktar, yedek, plan));
    }

    // The empty price is an answer with values of its own: price 0, currency 160, VAT not
    // included. The null LOGICALREF is what tells it from a stored row. A failed check here leaves
    // only this helper; the calling slot goes on.
    static void bosFiyatMi(const M_ITEM_PRICE_LIST &r)
    {
        QCOMPARE(r.get("PRICE"), Json(0.0));
        QCOMPARE(r.get("CURRENCY"), Json(160));
        QCOMPARE(r.get("INCVAT"), Json(0));
        QVERIFY(r.isNull("LOGICALREF"));
    }

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void secim_data()
    {
        QTest::addColumn<Json>("satirlar"); // stored in this order
        QTest::addColumn<Json>("kod");      // the customer's CODE and SPECODE (null: none)
        QTest::addColumn<Json>("ozelKod");
        QTest::addColumn<int>("birim");
        QTest::addColumn<double>("miktar"); // -1: none given
        QTest::addColumn<int>("plan");      // -1: none given
        QTest::addColumn<int>("beklenen");  // LOGICALREF of the row chosen, 0: the empty price

        const Json kod = "120.01", oz = "BAYI";
        // Only the name, the rows and the expected row are required. The defaults ask for unit 1,
        // without quantity or plan, for customer 120.01 with special code BAYI.
        auto ekle = [&](const char *ad, Json satirlar, int beklenen, int birim = 1, double miktar = -1,
                        int plan = -1, Json k = Json("120.01"), Json o = Json("BAYI")) {
            QTest::newRow(ad) << satirlar << k << o << birim << miktar << plan << beklenen;
        };
        // Which rows are read at all.
        ekle("no row", Json::array(), 0);
        // ACTIVE reads the other way round from its name: a row with 1 is left out.
        ekle("inactive row", Json::array({S::fiyatSatiri(1, 5, {{"ACTIVE", 1}})}), 0);
        ekle("purchase price", Json::array({S::fiyatSatiri(1, 5, {{"PTYPE", 1}})}), 0);
        ekle("other item", Json::array({S::fiyatSatiri(1, 5, {{"CARDREF", 11}})}), 0);
        // Dates, by the day.
        ekle("ends today", Json::array({S::fiyatSatiri(1, 5, {{"ENDDATE", gunMetni(0)}})}), 1);
        // Only the day counts: a start at 23:59:59 today is already valid this morning, and the
        // end at 23:59:59 yesterday two cases below is already past.
        ekle("starts today, late", Json::array({S::fiyatSatiri(1, 5, {{"BEGDATE", gunMetni(0, "T23:59:59")}})}), 1);
        ekle("starts tomorrow", Json::array({S::fiyatSatiri(1, 5, {{"BEGDATE", gunMetni(1)}})}), 0);
        ekle("ended yesterday", Json::array({S::fiyatSatiri(1, 5, {{"ENDDATE", gunMetni(-1, "T23:59:59")}})}), 0);
        // A null date sets no limit on its side.
        ekle("no dates", Json::array({S::fiyatSatiri(1, 5, {{"BEGDATE", nullptr}, {"ENDDATE", nullptr}})}), 1);
        // Priority, stable.
        ekle("priority 2 then 1", Json::array({S::fiyatSatiri(1, 5, {{"CLIENTCODE", kod}, {"PRIORITY", 2}}),
                                               S::fiyatSatiri(2, 6, {{"CLIENTCODE", kod}, {"PRIORITY", 1}})}), 2);
        // The lower number wins; with both at 3 the row stored first must stay first, so the
        // ordering has to be stable.
        ekle("equal priorities", Json::array({S::fiyatSatiri(1, 5, {{"CLIENTCODE", kod}, {"PRIORITY", 3}}),
                                              S::fiyatSatiri(2, 6, {{"CLIENTCODE", kod}, {"PRIORITY", 3}})}), 1);
        // Tiers.
        ekle("pattern before special code",
             Json::array({S::fiyatSatiri(1, 5, {{"CLSPECODE", oz}, {"PRIORITY", 0}}),
                          S::fiyatSatiri(2, 6, {{"CLIENTCODE", "120*"}})}), 2);
        // "121*" does not cover 120.01, so the pattern tier stays empty and the choice moves on to
        // the special code.
        ekle("pattern that does not cover the code",
             Json::array({S::fiyatSatiri(1, 5, {{"CLSPECODE", oz}}), S::fiyatSatiri(2, 6, {{"CLIENTCODE", "121*"}})}), 1);
        // The tier is settled before the priority: row 1 has priority 0 and still loses to the
        // exact code.
        ekle("exact code before pattern", Json::array({S::fiyatSatiri(1, 5, {{"CLIENTCODE", "120*"}, {"PRIORITY", 0}}),
                                                       S::fiyatSatiri(2, 6, {{"CLIENTCODE", kod}})}), 2);
        // A tier that has a row ends the search, even if that row is unusable. Row 1 matches the
        // code but is in unit 2, and the choice does not go on to the pattern in row 2.
        ekle("exact code in another unit, no conversion: empty",
             Json::array({S::fiyatSatiri(1, 5, {{"CLIENTCODE", kod}, {"UOMREF", 2}}),
                          S::fiyatSatiri(2, 6, {{"CLIENTCODE", "120*"}})}), 0);
        ekle("special code before everyone", Json::array({S::fiyatSatiri(1, 5, {{"PRIORITY", 0}}),
                                                          S::fiyatSatiri(2, 6, {{"CLSPECODE", oz}})}), 2);
        // Two rows are needed here, since a lone row would take the single-row shortcut tested
        // below.
        ekle("another customer's rows only",
             Json::array({S::fiyatSatiri(1, 5, {{"CLIENTCODE", "130"}}), S::fiyatSatiri(2, 6, {{"CLSPECODE", "DIGER"}})}), 0);
        ekle("everyone", Json::array({S::fiyatSatiri(1, 5, {{"CLIENTCODE", "130"}}), S::fiyatSatiri(2, 6)}), 2);
        // Null in both codes is not the same as a row for everyone, so row 1 is not taken for
        // customer 120.01.
        ekle("missing codes are not everyone's",
             Json::array({S::fiyatSatiri(1, 5, {{"CLIENTCODE", nullptr}, {"CLSPECODE", nullptr}}),
                          S::fiyatSatiri(2, 6, {{"CLIENTCODE", "130"}})}), 0);
        // A customer with a null CODE matches rows whose CLIENTCODE is null, and this comes before
        // the rows for everyone: row 2 wins although row 1 has priority 0.
        ekle("customer without code: rows without client code",
             Json::array({S::fiyatSatiri(1, 5, {{"PRIORITY", 0}}),
                          S::fiyatSatiri(2, 6, {{"CLIENTCODE", nullptr}, {"CLSPECODE", "X"}})}),
             2, 1, -1, -1, Json(), Json());
        // Row 1 has a null special code like the customer and the better priority, but its client
        // code 130 keeps it out.
        ekle("customer without special code: another customer's row without one stays out",
             Json::array({S::fiyatSatiri(1, 5, {{"CLIENTCODE", "130"}, {"CLSPECODE", nullptr}, {"PRIORITY", 0}}),
                          S::fiyatSatiri(2, 6)}),
             2, 1, -1, -1, Json("120.01"), Json());
        // The single-row shortcut.
        ekle("single row of another special code",
             Json::array({S::fiyatSatiri(1, 5, {{"CLSPECODE", "DIGER"}, {"CLIENTCODE", nullptr}})}), 1);
        // A lone row is taken without comparing its special code, here DIGER against BAYI, as long
        // as its client code is null or blank; the 130 in the next case blocks it.
        ekle("single row with blank client code", Json::array({S::fiyatSatiri(1, 5, {{"CLSPECODE", "DIGER"},
                                                                                    {"CLIENTCODE", "  "}})}), 1);
        ekle("single row of another customer", Json::array({S::fiyatSatiri(1, 5, {{"CLIENTCODE", "130"}})}), 0);
        // Units.
        ekle("other unit, no conversion", Json::array({S::fiyatSatiri(1, 5), S::fiyatSatiri(2, 6)}), 0, 2);
        // Within a tier the unit asked for comes before the priority: row 2 is in unit 2 and beats
        // priority 0.
        ekle("the unit's row within the tier", Json::array({S::fiyatSatiri(1, 5, {{"PRIORITY", 0}}),
                                                            S::fiyatSatiri(2, 6, {{"UOMREF", 2}})}), 2, 2);
        // Payment plans.
        const Json plan07 = Json::array({S::fiyatSatiri(1, 5, {{"PAYPLANREF", 0}}), S::fiyatSatiri(2, 6, {{"PAYPLANREF", 7}})});
        ekle("plan 7", plan07, 2, 1, -1, 7);
        // No row has plan 9, so the row with PAYPLANREF 0 is taken, as when no plan is given.
        ekle("plan 9: no plan", plan07, 1, 1, -1, 9);
        ekle("plan none given: no plan", plan07, 1);
        // With neither plan 9 nor a row without plan, the order by priority decides: row 2 with
        // priority 1 comes before row 1 with 2.
        ekle("no row without plan: the first",
             Json::array({S::fiyatSatiri(1, 5, {{"PAYPLANREF", 5}, {"PRIORITY", 2}}),
                          S::fiyatSatiri(2, 6, {{"PAYPLANREF", 7}, {"PRIORITY", 1}})}), 2, 1, -1, 9);
        // Conditions.
        const Json aralik = S::fiyatSatiri(1, 5, {{"CONDITION", "P2 >= 10 AND P2 < 20"}});
        ekle("condition holds", Json::array({aralik}), 1, 1, 12);
        ekle("condition holds at the edge", Json::array({aralik}), 1, 1, 10);
        // 25 >= 10 holds but 25 < 20 does not, so the only row drops out and the empty price
        // remains.
        ekle("condition fails", Json::array({aralik}), 0, 1, 25);
        // A conditional row cannot be used without a quantity; it is not treated as unconditional.
        ekle("condition, no quantity", Json::array({aralik}), 0);
        // 12 >= 10 holds, but the row is in unit 2 while unit 1 is asked, and UNITCONVERT 1 does
        // not bring it in.
        ekle("condition holds, other unit", Json::array({S::fiyatSatiri(1, 5, {{"CONDITION", "P2 >= 10"}, {"UOMREF", 2},
                                                                              {"UNITCONVERT", 1}})}), 0, 1, 12);
        ekle("decimal comma", Json::array({S::fiyatSatiri(1, 5, {{"CONDITION", "P2>=1,5"}})}), 1, 1, 2);
        ekle("or", Json::array({S::fiyatSatiri(1, 5, {{"CONDITION", "P2 < 1 OR P2 > 100"}})}), 1, 1, 0.5);
        ekle("empty condition", Json::array({S::fiyatSatiri(1, 5, {{"CONDITION", ""}})}), 1);
        ekle("conditional row first, plain row after",
             Json::array({S::fiyatSatiri(1, 5, {{"CONDITION", "P2 >= 10"}, {"PRIORITY", 0}}), S::fiyatSatiri(2, 6)}), 1, 1, 10);
    }
    void secim()
    {
        QFETCH(Json, satirlar);
        QFETCH(Json, kod);
        QFETCH(Json, ozelKod);
        QFETCH(int, birim);
        QFETCH(double, miktar);
        QFETCH(int, plan);
        QFETCH(int, beklenen);
        // Must exist before the price is asked, so that an alert raised during the choice is
        // recorded and the check for no dialogs below means something.
        QevTestDialogService dialoglar;
        QVERIFY(satirlariKoy(satirlar));

        const M_ITEM_PRICE_LIST r = sor(musteri(kod, ozelKod), birim, miktarMi(miktar), std::nullopt, planMi(plan));
        if (beklenen == 0) {
            bosFiyatMi(r);
        } else {
            QCOMPARE(r.get("LOGICALREF"), Json(beklenen));
            for (const Json &s : satirlar)
                if (s["LOGICALREF"] == Json(beklenen))
                    QCOMPARE(r.get("PRICE"), Json(s["PRICE"].get<double>()));
        }
        QVERIFY(dialoglar.cagrilar().empty());
        QCOMPARE(m.sunucu->requestCount(), 0); // the last sale price is off
    }

    void chosenRowIsReadWhole()
    {
        // Row 1 wins by its special code, and its values are chosen to show that the other columns
        // come back from the table along with the price.
        QVERIFY(satirlariKoy(Json::array({S::fiyatSatiri(1, 7.25, {{"CURRENCY", 20}, {"INCVAT", 0}, {"CLSPECODE", "BAYI"},
                                                                    {"PRIORITY", 0}}),
                                          S::fiyatSatiri(2, 6)})));
        const M_ITEM_PRICE_LIST r = sor(musteri("120.01", "BAYI"), 1);
        QCOMPARE(r.get("LOGICALREF"), Json(1));
        QCOMPARE(r.get("PRICE"), Json(7.25));
        QCOMPARE(r.get("CURRENCY"), Json(20));
        QCOMPARE(r.get("INCVAT"), Json(0));
        QCOMPARE(r.getText("CLSPECODE"), std::optional<std::string>("BAYI"));
    }

    void fallbackListOnlyWhenNothingIsInDate()
    {
        M_ITEM_PRICE_LIST alis, satis;
        alis.set("PTYPE", 1);
        alis.set("PRICE", 1.0);
        satis.set("PTYPE", 2);
        satis.set("PRICE", 3.5);
        satis.set("LOGICALREF", 99);
        // The purchase record comes first on purpose: taking simply the first record would return
        // it instead of 99.
        const std::vector<M_ITEM_PRICE_LIST> yedek{alis, satis};

        // No row at all: the first fallback record of the price type.
        M_ITEM_PRICE_LIST r = sor(musteri("120.01", "BAYI"), 1, std::nullopt, yedek);
        QCOMPARE(r.get("LOGICALREF"), Json(99));
        QCOMPARE(r.get("PRICE"), Json(3.5));
        // A row out of date does not count.
        QVERIFY(satirlariKoy(Json::array({S::fiyatSatiri(1, 5, {{"ENDDATE", gunMetni(-2)}})})));
        // The table now holds a row that ended two days ago, which leaves nothing in date, so the
        // fallback still answers.
        r = sor(musteri("120.01", "BAYI"), 1, std::nullopt, yedek);
        QCOMPARE(r.get("LOGICALREF"), Json(99));
        // A row in date that cannot be used: the empty price, not the fallback.
        QVERIFY(satirlariKoy(Json::array({S::fiyatSatiri(2, 5, {{"CONDITION", "P2 > 1"}})})));
        // Row 2 is in date, but its condition cannot be used without a quantity. One row in date
        // is enough to shut the fallback out.
        r = sor(musteri("120.01", "BAYI"), 1, std::nullopt, yedek);
        bosFiyatMi(r);
        // No record of the price type in the list.
        r = sor(musteri("120.01", "BAYI"), 1, std::nullopt, std::vector<M_ITEM_PRICE_LIST>{alis});
        bosFiyatMi(r);
    }

    void conditionRewriting_data()
    {
        QTest::addColumn<QString>("kosul");
        QTest::addColumn<double>("miktar");
        QTest::addColumn<QString>("metin");
        // P2 becomes the quantity with at least one decimal (12 gives 12.0), AND and OR become &&
        // and ||, spaces go, and a decimal comma becomes a point. The 1.0e21 case below shows that
        // no exponent is written.
        QTest::newRow("range") << "P2 >= 10 AND P2 < 20" << 12.0 << "12.0>=10&&12.0<20";
        QTest::newRow("decimal comma") << "P2>=1,5" << 2.0 << "2.0>=1.5";
        QTest::newRow("fraction kept") << "P2 > 1 OR P2 < 0" << 12.5 << "12.5>1||12.5<0";
        QTest::newRow("small fraction") << "P2==0,1" << 0.1 << "0.1==0.1";
        QTest::newRow("one") << "P2" << 1.0 << "1.0";
        QTest::newRow("large") << "P2>0" << 1.0e21 << "1000000000000000000000.0>0";
        QTest::newRow("negative") << "P2<0" << -3.0 << "-3.0<0";
    }
    void conditionRewriting()
    {
        QFETCH(QString, kosul);
        QFETCH(double, miktar);
        QFETCH(QString, metin);
        QCOMPARE(BllStokFiyat::kosulMetni(kosul, miktar), metin);
    }

    void badConditionIsReportedAndCountsAsFalse()
    {
        QevTestDialogService dialoglar;
        // Both bad rows have priority 0, so they are met before row 3. "P2 >> 3" is no valid
        // condition, and "P2 + 1" gives a number instead of true or false; for quantity 5 only 5 >
        // 3 holds.
        QVERIFY(satirlariKoy(Json::array({
            S::fiyatSatiri(1, 5, {{"CONDITION", "P2 >> 3"}, {"CLIENTCODE", "120.01"}, {"PRIORITY", 0}}),
            S::fiyatSatiri(2, 6, {{"CONDITION", "P2 + 1"}, {"CLIENTCODE", nullptr}, {"PRIORITY", 0}}), // a number
            S::fiyatSatiri(3, 7, {{"CONDITION", "P2 > 3"}, {"CLIENTCODE", "120.01"}}),
        })));
        const QString metin1 = QStringLiteral("120.01 kod'lu carinin;\r\nP2 >> 3 hatalı fiyat (koşulu) algılandı. "
                                              "Lütfen yöneticinize bildiriniz.");
        // The text opens with the client code of the row, not of the customer; row 2 has none, so
        // the message starts with the space.
        const QString metin2 = QStringLiteral(" kod'lu carinin;\r\nP2 + 1 hatalı fiyat (koşulu) algılandı. "
                                              "Lütfen yöneticinize bildiriniz.");

        M_ITEM_PRICE_LIST r = sor(musteri("120.01", "BAYI"), 1, 5.0);
        QCOMPARE(r.get("LOGICALREF"), Json(3)); // the choice went on without the bad rows
        auto uyarilar = dialoglar.cagrilar("alert");
        QCOMPARE(int(uyarilar.size()), 2);
        QCOMPARE(uyarilar[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(uyarilar[0].metin, metin1);
        QCOMPARE(uyarilar[0].butonlar, QStringList{QStringLiteral("tamam")});
        QCOMPARE(uyarilar[1].metin, metin2);

        // Once per bad row and call: a second call reports them again.
        r = sor(musteri("120.01", "BAYI"), 1, 5.0);
        QCOMPARE(r.get("LOGICALREF"), Json(3));
        // The recorder keeps the calls of both rounds: two bad rows times two calls.
        QCOMPARE(int(dialoglar.cagrilar("alert").size()), 4);

        // Without a quantity a condition is not evaluated, so nothing is reported.
        dialoglar.temizle();
        bosFiyatMi(sor(musteri("120.01", "BAYI"), 1));
        QVERIFY(dialoglar.cagrilar().empty());
    }

    void anOpenAlertDoesNotHoldTheChoice()
    {
        // Alerts that stay open until the test lets them go.
        auto kapi = std::make_shared<Kapi>();
        auto acilan = std::make_shared<int>(0);
        // The factory is global to the process, so the one in place is kept here and put back at
        // the end for the tests that follow.
        auto onceki = QevDialogService::kurucu();
        QevDialogService::setKurucu([kapi, acilan] { return std::make_unique<AcikKalanUyari>(kapi, acilan); });
        // "P2 =" cannot be evaluated and raises the alert; the plain row 2 is left to be chosen.
        QVERIFY(satirlariKoy(Json::array({S::fiyatSatiri(1, 5, {{"CONDITION", "P2 ="}}), S::fiyatSatiri(2, 6)})));

        BllStokFiyat bll;
        auto gorev = bll.stokFiyatGetir(musteri("120.01", "BAYI"), 10, 2, 1, 1.0);
        // Had the choice awaited the alert, the task would still be suspended here, because
        // nothing has emitted kapandi yet.
        QVERIFY(gorev.isReady()); // answered while the alert is still open
        QCOMPARE(*acilan, 1);
        const M_ITEM_PRICE_LIST r = runTask(std::move(gorev));
        QCOMPARE(r.get("LOGICALREF"), Json(2));

        Q_EMIT kapi->kapandi(); // the alert closes later; nothing is left waiting
        // Lets a resumption that was queued on the event loop run before the counter is read.
        QCoreApplication::processEvents();
        QCOMPARE(*acilan, 0);
        QevDialogService::setKurucu(onceki);
    }
};

QEV_TEST_CLASS(FiyatSecimiTest)
#include "fiyatsecimitest.moc"
