/*
 * Fills the base tables with a few linked rows and checks what the five views and the quick-sale
 * copy make of them. The helpers tie the records together by reference: a unit points to its item
 * and unit line, a price to an item and a unit line. Views read live data, so rows may be stored
 * after init has created them. The quick-sale view is the exception in one respect: the moment
 * that decides which prices are valid is written into its SQL, so some tests age or rebuild it on
 * purpose.
 */
#include "business/bllstokkartihs.h"
#include "business/view/bllviewsiparisbaslik.h"
#include "business/view/bllviewsiparisdetay.h"
#include "business/view/bllviewstokkarti.h"
#include "business/view/bllviewstokkartihs.h"
#include "business/view/bllviewtahsilat.h"
#include "businessfixture.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "qevtestregistry.h"

#include <QRegularExpression>

namespace {

// An item with its units: each unit is {unit line ref, CONVFACT1, CONVFACT2, main unit}.
void item(int ref, const Json &stock, std::initializer_list<std::array<int, 4>> units)
{
    // The defaults for an item; the stock object is laid over them and can replace any column, as
    // the tests do with NAME. An empty {} argument arrives as null and changes nothing.
    Json row = {{"LOGICALREF", ref}, {"CODE", "K" + std::to_string(ref)}, {"NAME", "Ürün " + std::to_string(ref)},
                {"CYPHCODE", "YK"}, {"VAT", 20.0}};
    if (stock.is_object())
        row.update(stock);
    QVERIFY(BusinessDb::put("M_ITEMS", row));
    int i = 0;
    for (const auto &u : units) {
        // Units are numbered from the item's reference: the second unit of item 10 gets 10 * 100 +
        // 1 = 1001. Ordering by that number keeps the units of an item together and in the order
        // given.
        QVERIFY(BusinessDb::put("M_ITEM_UNIT", {{"LOGICALREF", ref * 100 + i++}, {"ITEMREF", ref}, {"UNITLINEREF", u[0]},
                                                {"CONVFACT1", u[1]}, {"CONVFACT2", u[2]}, {"UNIT_BARCODE", "B" + std::to_string(u[0])}}));
    }
}

// The reference is what the first number of a unit in item() and the uom of a price point to.
void unitLine(int ref, const char *code, int main)
{
    QVERIFY(BusinessDb::put("M_UNITSETL", {{"LOGICALREF", ref}, {"CODE", code}, {"NAME", code}, {"MAINUNIT", main}}));
}

// A price the quick-sale view accepts as it stands; tests change one entry to see it refused. The
// LOGICALREF depends on item and unit alone, 10001 for price(10, 1, ...), so a second price for
// the same pair needs a number of its own.
Json price(int item, int uom, double value)
{
    return {{"LOGICALREF", item * 1000 + uom}, {"CARDREF", item}, {"UOMREF", uom}, {"PRICE", value}, {"INCVAT", 1},
            {"PRIORITY", 3}, {"CYPHCODE", "F"}, {"CURRENCY", 1}, {"PAYPLANREF", 7}, {"PTYPE", 2}, {"ACTIVE", 0},
            {"CLSPECODE", ""}, {"CLIENTCODE", ""}, {"BEGDATE", "2020-01-01T00:00:00.000"},
            {"ENDDATE", "2099-12-31T00:00:00.000"}};
}

// SQL promises no row order without "order by", and the tests index the rows. The default column
// belongs to the item views; for the others pass a column they have, such as PK_ID.
Rows viewRows(const char *view, const char *order = "ITEMUNIT_LOGICALREF")
{
    return BusinessDb::select(std::string("select * from ") + view + " order by " + order);
}

// The CREATE VIEW text as SQLite's catalogue stores it, or an empty string if there is no view of
// that name.
std::string viewText(const char *name)
{
    auto rows = BusinessDb::select(std::string("select sql from sqlite_master where type='view' and name='") + name + "'");
    return rows.empty() ? std::string() : rows.front()["sql"].get<std::string>();
}

// The quick-sale view as an old database file holds it: its price window frozen at a
// moment long gone.
void staleQuickSaleView()
{
    // Matches each quoted instant in the view's SQL, such as '2024-05-01T10:20:30.123'. All of
    // them are moved to 2001, well before the 2020 start of the prices that price() makes.
    static const QRegularExpression instant(QStringLiteral("'\\d{4}-\\d\\d-\\d\\dT[\\d:.]+'"));
    QString sql = toQString(BllViewStokKartiHs::viewSql());
    sql.replace(instant, QStringLiteral("'2001-01-01T00:00:00.000'"));
    // viewSql() is a whole CREATE statement, which would fail while a view of that name exists.
    QVERIFY(QevSqlite::exec("DROP VIEW IF EXISTS VW_ITEMS_HS"));
    QVERIFY(QevSqlite::exec(toStd(sql)));
}

} // namespace

// The five views, their preparation at start-up and the quick-sale copy, on a real
// database.
class ViewTest : public QObject
{
    Q_OBJECT
    BusinessDb db;

private Q_SLOTS:
    void init()
    {
        QVERIFY(db.open());
        // Run with true, this makes all five views anew over the tables that open() provided.
        QVERIFY(runTask(Sync().veritabaniHazirla(true)));
    }
    void cleanup() { db.close(); }

    void itemViewOneRowPerUnitInRealArithmetic()
    {
        unitLine(1, "ADET", 1);
        unitLine(2, "KOLI", 0);
        unitLine(3, "PALET", 0);
        // Three rows in the view come from this item and one from item 12; item 11 has no units
        // and adds none, which makes the four expected below.
        item(10, {{"KALAN", 6.0}, {"CIKIS", 3.0}, {"GIRIS", 9.0}}, {{1, 1, 1, 1}, {2, 1, 12, 0}, {3, 1, 240, 0}});
        item(11, {{"KALAN", 4.0}}, {}); // no units: not in the view
        item(12, {}, {{1, 1, 1, 1}});   // no stock figures

        const Rows rows = viewRows("VW_ITEMS");
        QCOMPARE(int(rows.size()), 4);
        // Fixes the number of columns, so one added to or lost from the view shows up here.
        QCOMPARE(int(rows[0].size()), 43);
        QCOMPARE(rows[0]["KALAN"].get<double>(), 6.0);
        // 6.0 / 12 = 0.5. In whole numbers the result would be 0 and the stock would vanish.
        QCOMPARE(rows[1]["KALAN"].get<double>(), 0.5); // a box of 12 holding 6 pieces
        QCOMPARE(rows[1]["CIKIS"].get<double>(), 0.25);
        QCOMPARE(rows[2]["KALAN"].get<double>(), 6.0 / 240.0);
        // Unlike KALAN and CIKIS, GIRIS is not converted: the box row still shows the item's 9.
        QCOMPARE(rows[1]["GIRIS"].get<double>(), 9.0);
        QCOMPARE(text(rows[1]["UNITLINE_CODE"]), QStringLiteral("KOLI"));
        QCOMPARE(rows[1]["ITEMUNIT_CONVFACT2"].get<double>(), 12.0);
        QCOMPARE(rows[1]["ITEMUNIT_LOGICALREF"], Json(1001));
        QCOMPARE(rows[1]["HIZLI_MIKTAR"], Json(0));
        // Item 12 comes last because its unit is number 1200, after 1000 to 1002 of item 10.
        QCOMPARE(rows[3]["LOGICALREF"], Json(12));
        // Missing stock figures must arrive as 0; a NULL would make get<double>() throw.
        for (const char *k : {"KALAN", "CIKIS", "GIRIS"})
            QCOMPARE(rows[3][k].get<double>(), 0.0);
        QCOMPARE(text(rows[3]["RESIM"]), QStringLiteral("assets/img/stok-yok.png"));
        QCOMPARE(text(rows[3]["RESIM_URL"]), QStringLiteral("assets/img/stok-yok.png"));
        // The placeholder path in the view must also be a resource of the program, so the same
        // text is opened behind ":/" and checked for the PNG signature.
        QFile placeholder(QStringLiteral(":/") + BllViewStokKarti::resimYok()); // shipped with the program
        QVERIFY(placeholder.open(QIODevice::ReadOnly));
        QVERIFY(placeholder.readAll().startsWith("\x89PNG"));

        // A default picture of the item (DEFAULT_IMAGE the number 1) replaces the placeholder.
        QVERIFY(BusinessDb::put("M_IMAGE", {{"IMAGE_TYPE", 1}, {"SOURCE_REF", 12}, {"DEFAULT_IMAGE", 1},
                                            {"IMAGE_PATH", "/p/12.png"}, {"IMAGE_URL", "http://x/12.png"}}));
        // Read again without rebuilding the view: the picture is looked up with each query.
        const Rows withPicture = viewRows("VW_ITEMS");
        QCOMPARE(text(withPicture[3]["RESIM"]), QStringLiteral("/p/12.png"));
        QCOMPARE(text(withPicture[3]["RESIM_URL"]), QStringLiteral("http://x/12.png"));
    }

    void quickSaleViewPrices_data()
    {
        QTest::addColumn<QString>("column");
        // Kept as JSON text so that the type survives: "1" is parsed to a number and "\"C1\"" to a
        // string.
        QTest::addColumn<QString>("value"); // JSON of the changed entry of the price row
        QTest::addColumn<bool>("joins");
        // Puts in the value price() already has, which makes it the unchanged case the refusals
        // are measured against.
        QTest::newRow("generic sales price") << "PTYPE" << "2" << true;
        QTest::newRow("purchase price") << "PTYPE" << "1" << false;
        QTest::newRow("inactive") << "ACTIVE" << "1" << false;
        QTest::newRow("customer's own") << "CLIENTCODE" << "\"C1\"" << false;
        QTest::newRow("customer special code") << "CLSPECODE" << "\"S\"" << false;
        QTest::newRow("other unit") << "UOMREF" << "2" << false;
        QTest::newRow("expired") << "ENDDATE" << "\"2021-01-01T00:00:00.000\"" << false;
        QTest::newRow("not yet valid") << "BEGDATE" << "\"2098-01-01T00:00:00.000\"" << false;
    }
    void quickSaleViewPrices()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(bool, joins);
        unitLine(1, "ADET", 1);
        item(10, {{"KALAN", 5.0}}, {{1, 1, 1, 1}});
        Json p = price(10, 1, 42.5);
        p[toStd(column)] = Json::parse(value.toStdString());
        QVERIFY(BusinessDb::put("M_ITEM_PRICE_LIST", p));
        // Rebuilds the view once the price is stored, so that the moment in its SQL is a current
        // one.
        QVERIFY(runTask(BllViewStokKartiHs().createStokKartiViewHizliSatis(true)));

        const Rows rows = viewRows("VW_ITEMS_HS");
        // A price that does not join must not remove the item: one row remains, with default
        // values in the price columns.
        QCOMPARE(int(rows.size()), 1);
        const Json &r = rows[0];
        QCOMPARE(int(r.size()), 36);
        QCOMPARE(r["KALAN"].get<double>(), 5.0);
        // The item's own code, which must not be mixed up with the price's code in PRICE_CYPHCODE.
        QCOMPARE(text(r["CYPHCODE"]), QStringLiteral("YK"));
        if (joins) {
            QCOMPARE(r["PRICE"].get<double>(), 42.5);
            QCOMPARE(r["INCVAT"], Json(1));
            QCOMPARE(r["PRICE_PRIORITY"], Json(3));
            QCOMPARE(text(r["PRICE_CYPHCODE"]), QStringLiteral("F"));
            QCOMPARE(r["PRICE_CURRTYP"], Json(1));
            QCOMPARE(r["PAYPLANREF"], Json(7));
        } else {
            QCOMPARE(r["PRICE"], Json(0));
            QCOMPARE(r["INCVAT"], Json(0));
            QCOMPARE(r["PRICE_PRIORITY"], Json(0));
            QCOMPARE(text(r["PRICE_CYPHCODE"]), QString());
            // Without a price the currency falls back to 160, while the other numeric price
            // columns checked here fall back to 0.
            QCOMPARE(r["PRICE_CURRTYP"], Json(160));
            QCOMPARE(r["PAYPLANREF"], Json(0));
        }
    }

    void quickSaleViewTwoValidPricesGiveTwoRows()
    {
        unitLine(1, "ADET", 1);
        item(10, {}, {{1, 1, 1, 1}});
        Json second = price(10, 1, 50.0);
        // Given a number of its own, since price() would repeat 10001 for the same item and unit.
        second["LOGICALREF"] = 99;
        QVERIFY(BusinessDb::put("M_ITEM_PRICE_LIST", price(10, 1, 40.0)));
        QVERIFY(BusinessDb::put("M_ITEM_PRICE_LIST", second));
        // The view does not choose between valid prices. One unit with two of them appears twice,
        // so code reading the view must expect the same unit more than once.
        QCOMPARE(int(viewRows("VW_ITEMS_HS", "PRICE").size()), 2);
    }

    void documentKindNames_data()
    {
        QTest::addColumn<int>("mType");
        QTest::addColumn<int>("trcode");
        QTest::addColumn<QString>("name");
        // M_TYPE and TRCODE decide the name together. TRCODE 8 is a wholesale invoice under M_TYPE
        // 2 and a dispatch note under 3, and falls to "Diğer işlemler" under 1 and 4.
        const struct { int m, t; const char *n; } kinds[] = {
            {2, 7, "Perakende Satış Faturası"},   {2, 8, "Toptan Satış Faturası"},
            {2, 1, "Satın Alma Faturası"},        {2, 3, "Satış iade Faturası"},
            {2, 6, "Satın alma iade Faturası"},   {1, 1, "Satış Siparişi"},
            {1, 2, "Satın Alma Siparişi"},        {3, 8, "Satış irsaliyesi"},
            {3, 1, "Satın Alma İrsaliyesi"},      {3, 6, "Satın Alma İade İrsaliyesi"},
            {3, 3, "Satış iade İrsaliyesi"},      {2, 2, "Diğer işlemler"},
            {1, 8, "Diğer işlemler"},             {4, 8, "Diğer işlemler"},
            {98, 11, "Diğer işlemler"},           {99, 25, "Diğer işlemler"},
        };
        for (const auto &k : kinds)
            QTest::addRow("%d-%d", k.m, k.t) << k.m << k.t << QString::fromUtf8(k.n);
    }
    void documentKindNames()
    {
        QFETCH(int, mType);
        QFETCH(int, trcode);
        QFETCH(QString, name);
        // CLIENTREF -1 matches no customer card, which the checks on the customer columns below
        // depend on.
        QVERIFY(BusinessDb::put("M_ORDER_FICHE", {{"M_TYPE", mType}, {"TRCODE", trcode}, {"CLIENTREF", -1},
                                                  {"FICHENO", "F1"}, {"GUID", "g"}}));
        const Rows rows = viewRows("VW_ORDER_FICHE", "PK_ID");
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(int(rows[0].size()), 38);
        QCOMPARE(text(rows[0]["ISLEM_TUR_ADI"]), name);
        // No customer card: a counter sale.
        QCOMPARE(text(rows[0]["CLCARD_DEFINITION"]), QStringLiteral("Peşin satış"));
        QCOMPARE(text(rows[0]["CLCARD_DEFINITION2"]), QStringLiteral("Kasa işlemi"));
        // The names get a substitute text, but the customer code stays NULL; the two must not be
        // treated alike.
        QVERIFY(rows[0]["CARI_KODU"].is_null());
    }

    void documentViewWithCustomer()
    {
        QVERIFY(BusinessDb::put("M_CLCARD", {{"LOGICALREF", 5}, {"CODE", "120.01"}, {"DEFINITION_", "Ak Market"},
                                             {"DEFINITION2", "Şube"}, {"DEBIT", 10.5}, {"CITY", "Bursa"}}));
        QVERIFY(BusinessDb::put("M_ORDER_FICHE", {{"M_TYPE", 1}, {"TRCODE", 1}, {"CLIENTREF", 5},
                                                  {"POFFERBEGDT", "2024-05-01T00:00:00.000"}}));
        const Json r = viewRows("VW_ORDER_FICHE", "PK_ID").at(0);
        QCOMPARE(text(r["CLCARD_DEFINITION"]), QStringLiteral("Ak Market"));
        QCOMPARE(text(r["CLCARD_DEFINITION2"]), QStringLiteral("Şube"));
        QCOMPARE(text(r["CARI_KODU"]), QStringLiteral("120.01"));
        QCOMPARE(r["CARI_DEBIT"].get<double>(), 10.5);
        QCOMPARE(text(r["CITY"]), QStringLiteral("Bursa"));
        // The due date column takes its value from the document's POFFERBEGDT.
        QCOMPARE(text(r["VADE_TARIHI"]), QStringLiteral("2024-05-01T00:00:00.000"));
    }

    void collectionKindNames_data()
    {
        QTest::addColumn<int>("mType");
        QTest::addColumn<int>("cpType");
        QTest::addColumn<QString>("name");
        // M_TYPE gives the means of payment and CP_TYPE the direction, 1 for money received and 2
        // for money paid. A value outside the known ones on either side, as in {5, 1} and {1, 3},
        // gives "Diğer işlemler".
        const struct { int m, c; const char *n; } kinds[] = {
            {1, 1, "Nakit tahsilat"},        {1, 2, "Nakit ödeme"},        {2, 1, "Çek tahsilatı"},
            {2, 2, "Çek ödeme"},             {3, 1, "Senet tahsilatı"},    {3, 2, "Senet ödeme"},
            {4, 1, "Kredi kartı tahsilatı"}, {4, 2, "Kredi kartı ödeme"}, {5, 1, "Diğer işlemler"},
            {1, 3, "Diğer işlemler"},
        };
        for (const auto &k : kinds)
            QTest::addRow("%d-%d", k.m, k.c) << k.m << k.c << QString::fromUtf8(k.n);
    }
    void collectionKindNames()
    {
        QFETCH(int, mType);
        QFETCH(int, cpType);
        QFETCH(QString, name);
        QVERIFY(BusinessDb::put("M_BANK_ACC", {{"LOGICALREF", 3}, {"DEFINITION_", "Ziraat TL"}}));
        // Customer 77 has no card, so the name must come back as an empty text. A NULL would read
        // "<null>" and fail the comparison below.
        QVERIFY(BusinessDb::put("M_COLLECTION_PAYMENT", {{"M_TYPE", mType}, {"CP_TYPE", cpType}, {"CLCARD_ID", 77},
                                                         {"BANKACC_REF", 3}, {"TOTAL", 5.0}}));
        const Rows rows = viewRows("VW_COLLECTION", "PK_ID");
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(int(rows[0].size()), 23);
        QCOMPARE(text(rows[0]["ISLEM_TUR_ADI"]), name);
        QCOMPARE(text(rows[0]["CARI"]), QString()); // no such customer
        QCOMPARE(text(rows[0]["BANK_ACC"]), QStringLiteral("Ziraat TL"));
    }

    void orderLineViewAndWaitingLines()
    {
        // With nothing stored the result must be empty, not an error.
        QVERIFY(runTask(BllViewSiparisDetay().bekleyenFisler()).empty());

        unitLine(1, "ADET", 1);
        item(10, {{"KALAN", 8.0}}, {{1, 1, 1, 1}});
        QVERIFY(BusinessDb::put("M_CLCARD", {{"LOGICALREF", 5}, {"CODE", "C5"}, {"DEFINITION_", "Ak"}, {"DISCRATE", 4.0}}));
        // A fiche of -1 marks a line that waits for its document. The two texts serve as name and
        // code when the item is not found.
        const auto line = [](int fiche, int client, int stock, int uom) {
            return Json{{"ORDFICHEREF", fiche}, {"CLIENTREF", client}, {"STOCKREF", stock}, {"UOMREF", uom},
                        {"AMOUNT", 1.0}, {"SPEC_FIELD2", "Elle yazılan"}, {"TUP_BARKOD", "TB-1"}};
        };
        QVERIFY(BusinessDb::put("M_ORDER_LINE", line(-1, 5, 10, 1)));  // 1
        QVERIFY(BusinessDb::put("M_ORDER_LINE", line(-1, 9, 404, 1))); // 2: item not in M_ITEMS
        QVERIFY(BusinessDb::put("M_ORDER_LINE", line(-1, 5, 10, 1)));  // 3
        QVERIFY(BusinessDb::put("M_ORDER_LINE", line(7, 5, 10, 1)));   // 4: stored document
        QVERIFY(BusinessDb::put("M_ORDER_LINE", line(-1, 5, 10, 55))); // 5: no such unit line

        const Rows rows = viewRows("VW_ORDER_LINE", "PK_ID");
        QCOMPARE(int(rows.size()), 4);
        QCOMPARE(int(rows[0].size()), 44);
        QCOMPARE(text(rows[0]["STOCK_NAME"]), QStringLiteral("Ürün 10"));
        QCOMPARE(text(rows[0]["STOCK_CODE"]), QStringLiteral("K10"));
        QCOMPARE(rows[0]["CARI_ISKONTO"].get<double>(), 4.0);
        QCOMPARE(text(rows[0]["UNIT_BARCODE"]), QStringLiteral("B1"));
        QCOMPARE(text(rows[0]["RESIM_URL"]), QStringLiteral("assets/img/stok-yok.png"));
        QCOMPARE(text(rows[1]["STOCK_NAME"]), QStringLiteral("Elle yazılan"));
        QCOMPARE(text(rows[1]["STOCK_CODE"]), QStringLiteral("TB-1"));
        // Customer 9 has no card, so the discount is 0 and not NULL.
        QCOMPARE(rows[1]["CARI_ISKONTO"], Json(0));

        const Json waiting = runTask(BllViewSiparisDetay().bekleyenFisler());
        QCOMPARE(int(waiting.size()), 2);
        QCOMPARE(waiting.begin().key(), std::string("5"));
        QCOMPARE(int(waiting["5"].size()), 2);
        QCOMPARE(waiting["5"][1]["PK_ID"], Json(3));
        QCOMPARE(waiting["9"][0]["PK_ID"], Json(2));
    }

    void preparationOrderAndWhatIsRebuilt_data()
    {
        QTest::addColumn<bool>("flag");
        QTest::newRow("ordinary start") << false;
        QTest::newRow("after a reset") << true;
    }
    void preparationOrderAndWhatIsRebuilt()
    {
        QFETCH(bool, flag);
        // Listed in the order in which a reset creates them; the last check of the test compares
        // against this array.
        const char *views[] = {"VW_ITEMS", "VW_ORDER_FICHE", "VW_ITEMS_HS", "VW_COLLECTION", "VW_ORDER_LINE"};
        for (const char *v : views) {
            QVERIFY(QevSqlite::exec(std::string("DROP VIEW IF EXISTS ") + v));
            // A dummy whose only column is ESKI. If that word is still in the stored SQL after the
            // preparation, the view was left alone.
            QVERIFY(QevSqlite::exec(std::string("CREATE VIEW ") + v + " AS SELECT 1 AS ESKI"));
        }
        QVERIFY(runTask(Sync().veritabaniHazirla(flag)));
        for (const char *v : views) {
            const bool rebuilt = viewText(v).find("ESKI") == std::string::npos;
            // An ordinary start renews two views and keeps the other three as found, so a changed
            // definition of those three reaches an existing database through a reset.
            const bool expected = flag || std::string(v) == "VW_ORDER_LINE" || std::string(v) == "VW_ITEMS_HS";
            QVERIFY2(rebuilt == expected, v);
        }
        if (flag) {
            // Made afresh one after another: the catalogue keeps them in creation order.
            // The item search keeps a view of its own beside them; only these five are compared.
            const Rows order = BusinessDb::select(
                "select name from sqlite_master where type='view' and name like 'VW\\_%' escape '\\' order by rowid");
            // In a LIKE pattern a bare underscore matches any character, so the query escapes it
            // to select names that really begin with "VW_".
            QCOMPARE(int(order.size()), 5);
            for (int i = 0; i < 5; ++i)
                QCOMPARE(text(order[i]["name"]), QString::fromLatin1(views[i]));
        }
    }

    void startUpRenewsTheQuickSalePriceWindow()
    {
        unitLine(1, "ADET", 1);
        item(10, {}, {{1, 1, 1, 1}});
        QVERIFY(BusinessDb::put("M_ITEM_PRICE_LIST", price(10, 1, 42.5)));
        staleQuickSaleView();
        // The window stands in 2001 and the price is valid from 2020, so it does not join and
        // PRICE shows its default.
        QCOMPARE(viewRows("VW_ITEMS_HS").at(0)["PRICE"], Json(0)); // the price began after the frozen moment
        // false stands for an ordinary start: the price window has to move on without a reset.
        QVERIFY(runTask(Sync().veritabaniHazirla(false)));
        QCOMPARE(viewRows("VW_ITEMS_HS").at(0)["PRICE"].get<double>(), 42.5);
    }

    void quickSaleCopy_data()
    {
        QTest::addColumn<bool>("mainUnitsOnly");
        QTest::newRow("all units") << false;
        QTest::newRow("main units only") << true;
    }
    void quickSaleCopy()
    {
        QFETCH(bool, mainUnitsOnly);
        // Set before the copy is made, since it decides whether units other than the main one are
        // taken over.
        Static::ayarlarJsonSistem()["SADECE_ANA_BIRIM_GELSIN"] = mainUnitsOnly;
        unitLine(1, "ADET", 1);
        unitLine(2, "KOLI", 0);
        item(10, {{"KALAN", 6.0}}, {{1, 1, 1, 1}, {2, 1, 12, 0}});
        QVERIFY(BusinessDb::put("M_ITEM_PRICE_LIST", price(10, 1, 42.5)));
        // A row of an earlier copy. The row count below fails if the new copy is added to it
        // instead of replacing it.
        QVERIFY(BusinessDb::put("M_VW_ITEMS_HS_TEMP", {{"LOGICALREF", 555}, {"NAME", "eski kopya"}}));
        staleQuickSaleView(); // the copy must not take the frozen window's prices

        BllStokKartiHs copy;
        QVERIFY(runTask(copy.tempStokListesiOlustur()));
        const Rows rows = viewRows("M_VW_ITEMS_HS_TEMP", "PK_ID_TEMP");
        QCOMPARE(int(rows.size()), mainUnitsOnly ? 1 : 2);
        QCOMPARE(rows[0]["LOGICALREF"], Json(10));
        // Seen through the aged view the price would be 0, so making the copy has to renew the
        // view first.
        QCOMPARE(rows[0]["PRICE"].get<double>(), 42.5);
        QCOMPARE(text(rows[0]["UNITLINE_NAME"]), QStringLiteral("ADET"));
        // The view has the item's CYPHCODE but the copy table has no such column, so the copy must
        // leave it out and still carry the price's code.
        QVERIFY(!rows[0].contains("CYPHCODE"));
        QVERIFY(rows[0].contains("PRICE_CYPHCODE"));
        if (!mainUnitsOnly)
            QCOMPARE(rows[1]["KALAN"].get<double>(), 0.5);
    }

    void aFailedQuickSaleCopyKeepsTheOldOne()
    {
        unitLine(1, "ADET", 1);
        item(10, {}, {{1, 1, 1, 1}});
        // The name goes in through the stock argument and is the one the trigger below refuses.
        item(11, {{"NAME", "bozuk"}}, {{1, 1, 1, 1}});
        QVERIFY(BusinessDb::put("M_VW_ITEMS_HS_TEMP", {{"LOGICALREF", 555}, {"NAME", "eski kopya"}}));
        // The second row of the copy is refused: the first is already written by then.
        QVERIFY(QevSqlite::exec("CREATE TRIGGER bozuk_satir BEFORE INSERT ON M_VW_ITEMS_HS_TEMP WHEN NEW.NAME = 'bozuk' "
                                "BEGIN SELECT RAISE(ABORT, 'bozuk satır'); END"));
        // The warning is required as well as tolerated: Qt Test fails the function if no message
        // matches.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Hızlı satış listesi yazılamadı.*bozuk satır"));
        QVERIFY(!runTask(BllStokKartiHs().tempStokListesiOlustur()));
        const Rows rows = viewRows("M_VW_ITEMS_HS_TEMP", "PK_ID_TEMP");
        // Clearing the table and writing the first item must both be undone, so the old row is
        // back alone. Without a common transaction the table would be left empty or half filled.
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows[0]["LOGICALREF"], Json(555));
    }

    void quickSaleCopyOfAnEmptyViewStillStampsTheTime()
    {
        QVERIFY(BusinessDb::put("M_VW_ITEMS_HS_TEMP", {{"LOGICALREF", 555}}));
        // No items are stored, so the view is empty. That counts as success: the old row goes and
        // the time is recorded all the same.
        QVERIFY(runTask(BllStokKartiHs().tempStokListesiOlustur()));
        QVERIFY(viewRows("M_VW_ITEMS_HS_TEMP", "PK_ID_TEMP").empty());
        const QString stamp = QevLocalStorage().getLocalStorage(BllStokKartiHs::tarihAnahtari());
        // Day, month, year and then hours and minutes, for example "05.03.2024 14:30".
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$")).match(stamp).hasMatch(),
                 qPrintable(stamp));
    }
};

QEV_TEST_CLASS(ViewTest)
#include "viewtest.moc"
