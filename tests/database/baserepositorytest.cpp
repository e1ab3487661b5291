// The table repository on a real database file: filtered reads, upserts, the own-column
// update, deletes with their audit row, bulk writes and raw statements.
#include "classes/baserepository.h"
#include "classes/qevdatetime.h"
#include "classes/qevkayitokuyucu.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "classes/qevsqlite.h"
#include "models/m_order_line.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QtTest>
#include <memory>

namespace {
Json j(const char *text) { return Json::parse(text); }

// Tables of other areas, as small as these cases need (in place of the full tables).
void createFixtureTables()
{
    const DbStatus st = QevSqlite::execScript(
        "DROP TABLE IF EXISTS M_ORDER_LINE;DROP TABLE IF EXISTS M_CLCARD;DROP TABLE IF EXISTS M_ITEM_PRICE_LIST;"
        "CREATE TABLE M_ORDER_LINE (PK_ID INTEGER PRIMARY KEY ASC, ORDFICHEREF int, CLIENTREF int, STOCKREF int,"
        " UOMREF int, AMOUNT double, PRICE double, IS_SYNC smallint);"
        "CREATE TABLE IF NOT EXISTS M_CLCARD (PK_ID INTEGER PRIMARY KEY ASC, LOGICALREF INTEGER, CODE text,"
        " ACTIVE smallint,"
        " CLCARD_LOCATION text, SPEC_FIELD1 text);"
        "CREATE TABLE M_ITEM_PRICE_LIST (PK_ID INTEGER PRIMARY KEY ASC, LOGICALREF INTEGER, PRICE double);"
        "CREATE TABLE KW (PK_ID INTEGER PRIMARY KEY ASC, \"ORDER\" int, \"GROUP\" text, LOGICALREF int)");
    // A failed check returns from this helper only. The failure is recorded, but the calling
    // function runs on.
    QVERIFY2(st.ok(), qPrintable(st.error()));
}

// Answers -1 when the query fails or gives no row, so a comparison with 0 cannot pass because of a
// broken statement. Both arguments are pasted into the SQL text unquoted; a keyword used as a
// column name has to arrive with its own quotes.
qint64 count(const std::string &table, const std::string &where = "1=1")
{
    auto rows = QevSqlite::query("select count(*) as N from " + table + " where " + where);
    return rows && !rows->empty() ? rows->front().at("N").get<qint64>() : -1;
}
} // namespace

// Each case works on its own database: init builds a new environment and file, cleanup removes the
// environment. A slot ending in _data fills the table of rows for the slot of the same name, which
// then runs once per row with init and cleanup around each run. Cases therefore never see each
// other's rows, and row ids start again at 1.
class BaseRepositoryTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
private slots:
    void init()
    {
        // The environment comes first because the database file lies under its application support
        // folder. The fixture tables come last, as they replace tables in the opened database.
        env = std::make_unique<QevTestEnvironment>();
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        createFixtureTables();
    }
    // Frees the old environment before the next init builds one. A plain assignment in init would
    // construct the new one while the old one still lived.
    void cleanup() { env.reset(); }

    void getAllFiltersInMapOrderWithBoundValues()
    {
        BaseRepository cards("M_CLCARD");
        QCOMPARE(cards.rowLimit(), 100);
        // The setting is static and outlives the repository objects, so it is put back to 100
        // before the reads below depend on it. A repository made while it is 3 reports 3.
        Static::ayarlarJson()["LIST_AMOUNT"] = 3;
        QCOMPARE(BaseRepository("M_CLCARD").rowLimit(), 3);
        Static::ayarlarJson()["LIST_AMOUNT"] = 100;
        std::vector<Json> rows;
        // LOGICALREF runs 5, 6, 5, 6, 5 and ACTIVE runs 0, 0, 0, 1, 1. The filter 5 and 0 leaves
        // C1 and C3: C2 fails on the first condition, C5 on the second, C4 on both.
        for (int i = 1; i <= 5; ++i)
            rows.push_back({{"LOGICALREF", i % 2 ? 5 : 6}, {"ACTIVE", i <= 3 ? 0 : 1}, {"CODE", "C" + std::to_string(i)}});
        QVERIFY(cards.bulkInsert(rows).ok());

        auto found = cards.getAll({.entity = j(R"({"LOGICALREF": 5, "ACTIVE": 0})"), .take = {}, .takeDahil = true});
        QVERIFY2(found.ok(), qPrintable(found.error()));
        QCOMPARE(found->size(), size_t(2));
        QCOMPARE(found->at(0).at("CODE"), Json("C1"));
        QCOMPARE(found->at(1).at("CODE"), Json("C3"));
        // rows come as maps in the table's column order, integers as integers
        QCOMPARE(found->at(0).begin().key(), std::string("PK_ID"));
        // Json compares numbers across kinds, so 5 equals 5.0; only a check of the kind shows that
        // the integer stayed one.
        QVERIFY(found->at(0).at("LOGICALREF").is_number_integer());
        QVERIFY(found->at(0).at("CLCARD_LOCATION").is_null());

        // an outside value is a value, never SQL
        auto injected = cards.getAll({.entity = Json{{"CODE", "x' or '1'='1"}}, .take = {}, .takeDahil = true});
        // Spliced into the statement, the text would read CODE = 'x' or '1'='1' and give all five
        // rows. Bound as a value it is compared as one long code, which no row has, so the read
        // succeeds with nothing.
        QVERIFY(injected.ok());
        QVERIFY(injected->empty());
        // a null filter value matches no row
        cards.insertOrUpdate(j(R"({"CODE": "nulllogical"})"));
        // In SQL a comparison with NULL is never true, so even the row just stored without a
        // LOGICALREF stays out. The call itself still succeeds, unlike one with a bad column.
        auto nullFilter = cards.getAll({.entity = j(R"({"LOGICALREF": null})"), .take = {}, .takeDahil = true});
        QVERIFY(nullFilter.ok());
        QVERIFY(nullFilter->empty());
    }

    void getAllRefusesBadFilters_data()
    {
        QTest::addColumn<QString>("filter");
        // A map given but empty is refused, while a read with no entity at all, as in getAll()
        // elsewhere in this class, returns rows. For delete_ the refusal keeps an empty filter
        // from meaning the whole table.
        QTest::newRow("empty map") << "{}";
        // One good key does not rescue the other: the whole filter is refused. Dropping the
        // unknown key would widen the result, and for a delete it would remove more rows than
        // asked.
        QTest::newRow("no column") << R"({"LOGICALREF": 5, "1=1 or LOGICALREF": 1})";
        // Column names are matched by exact case here, although SQLite itself would accept the
        // lower-case name.
        QTest::newRow("wrong case") << R"({"logicalref": 5})";
        QTest::newRow("not a map") << "[5]";
    }
    void getAllRefusesBadFilters()
    {
        QFETCH(QString, filter);
        BaseRepository cards("M_CLCARD");
        const auto r = cards.getAll({.entity = Json::parse(filter.toStdString()), .take = {}, .takeDahil = true});
        QVERIFY(!r.ok());
        QVERIFY(!cards.delete_(Json::parse(filter.toStdString())).ok());
    }

    void rowLimit_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("take"); // -1: not given
        QTest::addColumn<bool>("takeDahil");
        QTest::addColumn<int>("expected");
        QTest::newRow("limited table, default limit") << "M_CLCARD" << -1 << true << 100;
        QTest::newRow("limited table, take") << "M_CLCARD" << 7 << true << 7;
        // takeDahil false lifts the limit altogether, so the take of 7 beside it has no effect and
        // all 130 rows come back.
        QTest::newRow("limited table, takeDahil false") << "M_CLCARD" << 7 << false << 130;
        QTest::newRow("document lines never limited") << "M_ORDER_LINE" << 7 << true << 130;
        QTest::newRow("price list never limited") << "M_ITEM_PRICE_LIST" << -1 << true << 130;
    }
    void rowLimit()
    {
        QFETCH(QString, table);
        QFETCH(int, take);
        QFETCH(bool, takeDahil);
        QFETCH(int, expected);
        BaseRepository repo(table.toStdString());
        // 130 rows lie above the default limit of 100, so a limited and an unlimited read give
        // different counts. One map serves the three tables because keys that are no columns are
        // left out: M_CLCARD stores CODE, M_ITEM_PRICE_LIST stores PRICE, and M_ORDER_LINE stores
        // PRICE and AMOUNT. The null PK_ID leaves the numbering to SQLite.
        std::vector<Json> rows(130, Json{{"PK_ID", nullptr}, {"PRICE", 1.5}, {"AMOUNT", 2}, {"CODE", "X"}});
        QVERIFY(repo.bulkInsert(rows).ok());
        // Stays empty for -1, which is how the repository is told to use its own limit instead of
        // a given one.
        std::optional<int> t;
        if (take >= 0)
            t = take;
        auto all = repo.getAll({.entity = {}, .take = t, .takeDahil = takeDahil});
        QVERIFY(all.ok());
        QCOMPARE(int(all->size()), expected);
        auto where = repo.getAllWithSpecificQuery("PK_ID > ?", {0}, takeDahil);
        QVERIFY(where.ok());
        // This read has no take argument, so the row with take 7 on the limited table falls back
        // to 100. The other rows expect what getAll gave: 130 where the limit is off or the table
        // is exempt, 100 for the default.
        QCOMPARE(int(where->size()), take == 7 && takeDahil && table == "M_CLCARD" ? 100 : expected);
    }

    void viewOfDocumentLinesIsNeverLimited()
    {
        QVERIFY(QevSqlite::exec("CREATE VIEW VW_ORDER_LINE AS SELECT * FROM M_ORDER_LINE").ok());
        BaseRepository lines("M_ORDER_LINE");
        // 120 rows exceed the default limit of 100, so a view treated like an ordinary limited
        // table would return only 100 of them.
        QVERIFY(lines.bulkInsert(std::vector<Json>(120, Json{{"ORDFICHEREF", 9}})).ok());
        BaseRepository view("VW_ORDER_LINE");
        auto all = view.getAll({.entity = j(R"({"ORDFICHEREF": 9})"), .take = {}, .takeDahil = true});
        QVERIFY2(all.ok(), qPrintable(all.error()));
        QCOMPARE(all->size(), size_t(120));
    }

    void specificQueryBindsParameters()
    {
        BaseRepository cards("M_CLCARD");
        QVERIFY(cards.bulkInsert(std::vector<Json>{j(R"({"CODE": "A", "LOGICALREF": 1})"), j(R"({"CODE": "B", "LOGICALREF": 2})")}).ok());
        // The values go to the marks in order: CODE gets "B" and LOGICALREF gets 1. Row B has 2,
        // which is at least 1; row A fails on the code.
        auto r = cards.getAllWithSpecificQuery("CODE = ? and LOGICALREF >= ?", {"B", 1});
        QVERIFY(r.ok());
        QCOMPARE(r->size(), size_t(1));
        QVERIFY(!cards.getAllWithSpecificQuery("CODE = ?", {}).ok()); // a mark without its value
    }

    void inReadsEveryValueInParts()
    {
        BaseRepository cards("M_CLCARD");
        std::vector<Json> rows;
        for (int i = 1; i <= 1200; ++i)
            rows.push_back(Json{{"LOGICALREF", i}, {"CODE", "C" + std::to_string(i)}});
        QVERIFY(cards.bulkInsert(rows).ok());
        // More values than one statement takes, a duplicate and one that matches nothing.
        std::vector<qint64> refs;
        // The odd numbers from 1 to 1099 are 550 values, all present among the 1200 rows. With the
        // repeated 3 and the unmatched 99999 the list holds 552.
        for (qint64 i = 1; i <= 1100; i += 2)
            refs.push_back(i);
        refs.push_back(3);
        refs.push_back(99999);
        // The second 3 stands far from the first, so it may fall into another part of the split
        // list. The rows of the parts are put together, and a duplicate that was not removed would
        // bring its row back twice, giving 551.
        auto r = cards.getAllIn("LOGICALREF", refs);
        QVERIFY2(r.ok(), qPrintable(r.error()));
        QCOMPARE(r->size(), size_t(550)); // no row limit, each row once
        // An empty list of values is a valid question with an empty answer, not an error and not a
        // read without a filter.
        QVERIFY(cards.getAllIn("LOGICALREF", {})->empty());
        // The column name becomes part of the SQL text and cannot be bound, so it has to be a real
        // column of the table.
        QVERIFY(!cards.getAllIn("LOGICALREF) OR (1=1", {1}).ok()); // a column name that is no column
    }

    void upsert()
    {
        BaseRepository cards("M_CLCARD");
        // keys that are no columns (or differ in case) and null values are left out
        auto id = cards.insertOrUpdate(j(R"({"PK_ID": null, "LOGICALREF": 10, "code": "lower", "CODE": "K1", "EXTRA": [1], "SPEC_FIELD1": null})"),
                                       {.insert = true, .prmTableName = {}});
        QVERIFY2(id.ok(), qPrintable(id.error()));
        QVERIFY(id->has_value());
        // Two layers are unwrapped: the first star takes the result of the call, the second the
        // optional row id inside it. The id is absent when nothing was written, hence the two
        // checks before.
        const qint64 pk = **id;
        auto row = cards.getAll({.entity = Json{{"PK_ID", pk}}, .take = {}, .takeDahil = true});
        QCOMPARE(row->size(), size_t(1));
        QCOMPARE(row->front().at("CODE"), Json("K1"));
        QCOMPARE(row->front().at("LOGICALREF"), Json(10));

        // a map with an existing PK_ID replaces the row: left-out columns become empty
        QVERIFY(cards.insertOrUpdate({{"PK_ID", pk}, {"CODE", "K2"}}).ok());
        row = cards.getAll({.entity = Json{{"PK_ID", pk}}, .take = {}, .takeDahil = true});
        QCOMPARE(row->front().at("CODE"), Json("K2"));
        QVERIFY(row->front().at("LOGICALREF").is_null());
        QCOMPARE(count("M_CLCARD"), 1);

        // another table for one call; a missing table writes nothing and answers nothing
        auto other = cards.insertOrUpdate({{"LOGICALREF", 3}, {"PRICE", 2.5}}, {.insert = true, .prmTableName = "M_ITEM_PRICE_LIST"});
        QVERIFY(other.ok() && other->has_value());
        QCOMPARE(count("M_ITEM_PRICE_LIST"), 1);
        // A missing table counts as success without an id, so callers must test has_value() as
        // well as ok() before using the id.
        auto missing = cards.insertOrUpdate({{"A", 1}}, {.insert = true, .prmTableName = "NO_SUCH_TABLE"});
        QVERIFY(missing.ok());
        QVERIFY(!missing->has_value());
        // a list cannot be stored
        QVERIFY(!cards.insertOrUpdate({{"CODE", Json::array({1, 2})}}).ok());
    }

    void upsertIntoOlderTableWritesTheColumnsItHas()
    {
        // The table is remade with two columns, as an older database file would have it, since
        // creation leaves an existing table unaltered. The keys OZELLIK_JSON and DEVICE_ID then
        // find no column and are left out, and ID is still written.
        QVERIFY(QevSqlite::execScript("DROP TABLE M_USER; CREATE TABLE M_USER(PK_ID INTEGER PRIMARY KEY ASC,ID INTEGER)").ok());
        BaseRepository users("M_USER");
        auto id = users.insertOrUpdate({{"ID", 12}, {"OZELLIK_JSON", "{}"}, {"DEVICE_ID", "PC"}}, {.insert = true, .prmTableName = {}});
        QVERIFY2(id.ok(), qPrintable(id.error()));
        QCOMPARE(users.getAll()->front().at("ID"), Json(12));
    }

    void writesAndFiltersFollowTheSchemaAsItChanges()
    {
        // SQLite raises this number with every change of the schema. -1 marks a failed read.
        auto schemaVersion = [] {
            auto r = QevSqlite::query("PRAGMA schema_version");
            return r && !r->empty() ? r->front().begin()->get<int>() : -1;
        };
        BaseRepository prices("M_ITEM_PRICE_LIST");
        const Json priced{{"LOGICALREF", 1}, {"CURRENCY", 160}};
        QVERIFY(prices.insertOrUpdate(priced).ok());
        // Writes and filters treat an unknown column differently: the insert above left CURRENCY
        // out and succeeded, but a filter on it is refused, since ignoring it would return rows
        // that were never asked for.
        QVERIFY(!prices.getAll({.entity = Json{{"CURRENCY", 160}}}).ok());
        // a column added after the table was written to
        QVERIFY(QevSqlite::execScript("ALTER TABLE M_ITEM_PRICE_LIST ADD COLUMN CURRENCY int").ok());
        // The same map through the same repository object now stores 160. The first row was
        // written before the column existed and holds NULL there, so the count below is 1.
        QVERIFY(prices.insertOrUpdate(priced).ok());
        QCOMPARE(count("M_ITEM_PRICE_LIST", "CURRENCY = 160"), 1);
        QCOMPARE(prices.getAll({.entity = Json{{"CURRENCY", 160}}})->size(), size_t(1));
        // The two inserts received the ids 1 and 2, so this changes the row that has the currency.
        QVERIFY(prices.updateOwnColumns({{"PK_ID", 2}, {"CURRENCY", 1}}).ok());
        // the table dropped: nothing written, the filter refused
        const int withCurrency = schemaVersion();
        QVERIFY(QevSqlite::execScript("DROP TABLE M_ITEM_PRICE_LIST").ok());
        auto gone = prices.insertOrUpdate(priced);
        QVERIFY(gone.ok() && !gone->has_value());
        QVERIFY(!prices.getAll({.entity = Json{{"LOGICALREF", 1}}}).ok());

        // Another file in its place, whose table lacks the column, at the very schema
        // version the first one had when it had the column.
        QevSqlite::closeDatabase();
        QVERIFY(QFile::remove(QevSqlite::databasePath()));
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        createFixtureTables();
        // Set after the fixture tables are made, because creating them moves the version on. Both
        // files then show the same number for different columns, so a column list judged by that
        // number alone would still contain CURRENCY and the insert would fail on it.
        QVERIFY(QevSqlite::execScript("PRAGMA schema_version = " + std::to_string(withCurrency)).ok());
        QCOMPARE(schemaVersion(), withCurrency);
        auto again = prices.insertOrUpdate(priced, {.insert = true, .prmTableName = {}});
        QVERIFY2(again.ok(), qPrintable(again.error()));
        QVERIFY(again->has_value());
        QVERIFY(!prices.getAll({.entity = Json{{"CURRENCY", 160}}}).ok());
    }

    void updateOwnColumnsKeepsTableOnlyColumns()
    {
        BaseRepository cards("M_CLCARD");
        auto id = cards.insertOrUpdate({{"LOGICALREF", 1}, {"CODE", "A"}, {"CLCARD_LOCATION", "41.0#29.0"}, {"ACTIVE", 0}},
                                       {.insert = true, .prmTableName = {}});
        const qint64 pk = **id;
        // the record carries no CLCARD_LOCATION; its null ACTIVE is written as NULL
        auto changed = cards.updateOwnColumns({{"PK_ID", pk}, {"CODE", "B"}, {"ACTIVE", nullptr}, {"NOT_A_COLUMN", 1}});
        QVERIFY2(changed.ok(), qPrintable(changed.error()));
        QCOMPARE(*changed, 1);
        const Json row = cards.getAll()->front();
        QCOMPARE(row.at("CODE"), Json("B"));
        QCOMPARE(row.at("CLCARD_LOCATION"), Json("41.0#29.0"));
        QVERIFY(row.at("ACTIVE").is_null());
        QCOMPARE(row.at("LOGICALREF"), Json(1));
        // by another key; without the key's value, or on a key that is no column, nothing runs
        QCOMPARE(*cards.updateOwnColumns({{"LOGICALREF", 1}, {"CODE", "C"}}, "LOGICALREF"), 1);
        QVERIFY(!cards.updateOwnColumns({{"CODE", "D"}}).ok());
        QVERIFY(!cards.updateOwnColumns({{"PK_ID", pk}, {"CODE", "D"}}, "NO_KEY").ok());
        // Still C: neither refused call wrote its D.
        QCOMPARE(cards.getAll()->front().at("CODE"), Json("C"));
    }

    void deletingALineByItsKeyWritesOneAuditRow()
    {
        const QString user = QString::fromStdString(Json{{"ID", 42}, {"CLIENT_NAME", "Ayşe"}}.dump());
        // Waits for the write to finish, because the delete below takes the ID of the audit row's
        // user from this stored text.
        QVERIFY(QCoro::waitFor(QevLocalStorage().setLocalStorageString(QStringLiteral("personel"), user)));
        BaseRepository lines("M_ORDER_LINE");
        // The ids all differ, so a value copied into the wrong column of the audit row shows up in
        // the comparisons below.
        auto id = lines.insertOrUpdate(j(R"({"ORDFICHEREF": -98, "CLIENTREF": 7, "STOCKREF": 301, "UOMREF": 5, "AMOUNT": 2.5, "PRICE": 10, "IS_SYNC": 0})"),
                                       {.insert = true, .prmTableName = {}});
        // Taken before the delete, as a lower bound for the three time stamps of the audit row.
        const QevDateTime before = QevDateTime::now();
        QVERIFY(lines.delete_({{"PK_ID", **id}}).ok());
        QCOMPARE(count("M_ORDER_LINE"), 0);

        // M_LOG is not among the fixture tables; this is the full table that opening the database
        // created.
        auto logs = BaseRepository("M_LOG").getAll();
        QVERIFY(logs.ok());
        QCOMPARE(logs->size(), size_t(1));
        const Json &log = logs->front();
        QCOMPARE(log.at("KULLANICI_ID"), Json(42));
        QCOMPARE(log.at("SIPARIS_ID"), Json(-98));
        QCOMPARE(log.at("CARI_ID"), Json(7));
        QCOMPARE(log.at("URUN_ID"), Json(301));
        QCOMPARE(log.at("BIRIM_DETAY_ID"), Json(5));
        QCOMPARE(log.at("MIKTAR"), Json(2.5));
        QCOMPARE(log.at("FIYAT"), Json(10.0));
        // PRICE went in as the integer 10, and the comparison above would also accept 10 for 10.0.
        // This check shows that the price is logged as a real number.
        QVERIFY(log.at("FIYAT").is_number_float());
        QCOMPARE(log.at("IS_SYNC"), Json(0));
        QCOMPARE(log.at("LOG_TURU"), Json(0));
        for (const char *k : {"ISLEM_TARIHI", "CREATED_DATE", "LAST_MODIFIED_DATE"}) {
            const auto t = QevDateTime::fromIso(log.at(k).get<std::string>());
            // Stamps are local wall-clock time, so wall times are compared on both sides. The 1000
            // microseconds are one millisecond of slack: a stamp cut to whole milliseconds can lie
            // up to 999 microseconds before the moment it was taken.
            QVERIFY2(t && !t->isUtc() && t->wallMicrosecondsSinceEpoch() >= before.wallMicrosecondsSinceEpoch() - 1000, k);
        }
        for (const char *k : {"CREATED_USER", "MODIFIED_USER", "SPEC_FIELD1", "SPEC_FIELD2", "SPEC_FIELD3"})
            QVERIFY2(log.at(k).is_null(), k);
        QVERIFY(log.at("PK_ID").is_number_integer());
    }

    void deletesThatWriteNoAuditRow_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("linesLeft");
        // The line is deleted, but the filter names no PK_ID, so nothing is logged. The audit row
        // belongs to deletes by the line's own key.
        QTest::newRow("by header") << "M_ORDER_LINE" << R"({"ORDFICHEREF": 3})" << 0;
        QTest::newRow("missing key") << "M_ORDER_LINE" << R"({"PK_ID": 999})" << 1;
        // The key exists but the line has ORDFICHEREF 3, so the whole filter matches nothing. An
        // audit row written on the strength of the key alone would record a delete that did not
        // happen.
        QTest::newRow("key and a condition that fails") << "M_ORDER_LINE" << R"({"PK_ID": 1, "ORDFICHEREF": 4})" << 1;
        QTest::newRow("null key") << "M_ORDER_LINE" << R"({"PK_ID": null})" << 1;
        // linesLeft counts M_ORDER_LINE for every row of data. Here the card goes and the line
        // with the same id 1 stays.
        QTest::newRow("another table") << "M_CLCARD" << R"({"PK_ID": 1})" << 1;
    }
    void deletesThatWriteNoAuditRow()
    {
        QFETCH(QString, table);
        QFETCH(QString, where);
        QFETCH(int, linesLeft);
        // Both tables get a row with the id 1, so a delete that reached the wrong table would
        // change the count of lines.
        QVERIFY(BaseRepository("M_ORDER_LINE").insertOrUpdate(j(R"({"PK_ID": 1, "ORDFICHEREF": 3, "AMOUNT": 1})")).ok());
        QVERIFY(BaseRepository("M_CLCARD").insertOrUpdate(j(R"({"PK_ID": 1, "CODE": "A"})")).ok());
        QVERIFY(BaseRepository(table.toStdString()).delete_(Json::parse(where.toStdString())).ok());
        QCOMPARE(count("M_LOG"), 0);
        QCOMPARE(count("M_ORDER_LINE"), linesLeft);
    }

    void auditWithoutSignedInUser()
    {
        BaseRepository lines("M_ORDER_LINE");
        QVERIFY(lines.insertOrUpdate(j(R"({"PK_ID": 5, "ORDFICHEREF": 1})")).ok());
        QVERIFY(lines.delete_(j(R"({"PK_ID": 5})")).ok());
        const Json log = BaseRepository("M_LOG").getAll()->front();
        // With no "personel" text stored the delete still succeeds and logs -1 as the user. The
        // line had no AMOUNT, and that stays null in the log instead of becoming 0.
        QCOMPARE(log.at("KULLANICI_ID"), Json(-1));
        QVERIFY(log.at("MIKTAR").is_null());
    }

    void deleteAll()
    {
        BaseRepository cards("M_CLCARD");
        QVERIFY(cards.bulkInsert(std::vector<Json>(3, Json{{"CODE", "A"}})).ok());
        // Emptying a table has its own call, since delete_ refuses an empty filter.
        QVERIFY(cards.deleteAll().ok());
        QCOMPARE(count("M_CLCARD"), 0);
    }

    void bulkInsertIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("stored");
        QTest::newRow("all written") << R"([{"LOGICALREF": 1, "CODE": "A"}, {"LOGICALREF": 2, "CODE": null, "X": 1}])" << true << 2;
        // X is no column and "code" differs in case, so nothing of the second row can be stored.
        // That fails the call, and the first row, valid by itself, is undone with it.
        QTest::newRow("a row without a column") << R"([{"LOGICALREF": 1}, {"X": 1, "code": "A"}])" << false << 0;
        QTest::newRow("a list value") << R"([{"LOGICALREF": 1}, {"CODE": [1]}])" << false << 0;
        // A repeated PK_ID is an error in a bulk insert, where insertOrUpdate would replace the
        // row.
        QTest::newRow("a duplicate key") << R"([{"PK_ID": 1}, {"PK_ID": 1}])" << false << 0;
        QTest::newRow("a row that is no map") << R"([{"LOGICALREF": 1}, 5])" << false << 0;
        QTest::newRow("empty list") << "[]" << true << 0;
    }
    void bulkInsertIsAllOrNothing()
    {
        QFETCH(QString, rows);
        QFETCH(bool, ok);
        QFETCH(int, stored);
        BaseRepository cards("M_CLCARD");
        const Json list = Json::parse(rows.toStdString());
        JsonRowSource source(list);
        QCOMPARE(cards.bulkInsert(source).ok(), ok);
        QCOMPARE(count("M_CLCARD"), stored);
        // Autocommit is off while a transaction is open, so this shows that the failed calls also
        // closed theirs. One left open would swallow the writes that follow.
        QCOMPARE(sqlite3AutocommitOn(), true);
    }

    void bulkUpdateByKey()
    {
        BaseRepository cards("M_CLCARD");
        // Two rows share the key 1 and one has no key, to show that an update reaches every row of
        // its key and never the row whose key is NULL.
        QVERIFY(cards.bulkInsert(std::vector<Json>{j(R"({"LOGICALREF": 1, "CODE": "A", "ACTIVE": 0})"),
                                                   j(R"({"LOGICALREF": 1, "CODE": "A2", "ACTIVE": 0})"),
                                                   j(R"({"LOGICALREF": 2, "CODE": "B", "ACTIVE": 0})"),
                                                   j(R"({"CODE": "N", "ACTIVE": 0})")})
                    .ok());
        // Only the first map changes anything. A null or absent key and a key without a row are
        // passed over, and the last map holds nothing but its key, so there is nothing to set.
        // None of these fails the call.
        const DbStatus st = cards.bulkUpdate(
            std::vector<Json>{j(R"({"LOGICALREF": 1, "CODE": "U", "ACTIVE": null, "X": 9})"),
                              j(R"({"LOGICALREF": null, "CODE": "never"})"), j(R"({"CODE": "never either"})"),
                              j(R"({"LOGICALREF": 3, "CODE": "no such row"})"), j(R"({"LOGICALREF": 2})")},
            "LOGICALREF");
        QVERIFY2(st.ok(), qPrintable(st.error()));
        QCOMPARE(count("M_CLCARD", "LOGICALREF = 1 and CODE = 'U' and ACTIVE is null"), 2); // every row of the key
        QCOMPARE(count("M_CLCARD", "CODE = 'B' and ACTIVE = 0"), 1);
        QCOMPARE(count("M_CLCARD", "CODE = 'N'"), 1);
        QCOMPARE(count("M_CLCARD", "CODE like 'never%' or CODE = 'no such row'"), 0);
        QCOMPARE(count("M_CLCARD"), 4);
        // a key that is no column of the table is refused before anything runs
        QVERIFY(!cards.bulkUpdate(std::vector<Json>{j(R"({"CODE": "Z"})")}, "1=1; --").ok());
        // a row with no column fails the whole call
        QVERIFY(!cards.bulkUpdate(std::vector<Json>{j(R"({"LOGICALREF": 2, "CODE": "Y"})"), j(R"({"X": 1})")}, "LOGICALREF").ok());
        QCOMPARE(count("M_CLCARD", "CODE = 'Y'"), 0);
        // by the row id: the rows keep their ids and the columns the rows leave out
        auto ids = QevSqlite::query("SELECT PK_ID FROM M_CLCARD WHERE CODE = 'B'");
        QVERIFY(ids.ok() && ids->size() == 1);
        const qint64 id = (*ids)[0]["PK_ID"].get<qint64>();
        QVERIFY(cards.bulkUpdate(std::vector<Json>{Json{{"PK_ID", id}, {"CODE", "B2"}}}, "PK_ID").ok());
        QCOMPARE(count("M_CLCARD", "PK_ID = " + std::to_string(id) + " and CODE = 'B2' and LOGICALREF = 2 and ACTIVE = 0"), 1);
        QCOMPARE(count("M_CLCARD"), 4);
    }

    void keywordNamesAreQuoted()
    {
        BaseRepository kw("KW");
        // ORDER and GROUP are SQL keywords, so any statement that named them unquoted would be a
        // syntax error. The row goes from a to b by bulk update, a second row from c to d by
        // updateOwnColumns, and deleting ORDER 1 leaves only the second.
        QVERIFY(kw.bulkInsert(std::vector<Json>{j(R"({"ORDER": 1, "GROUP": "a", "LOGICALREF": 1})")}).ok());
        QVERIFY(kw.bulkUpdate(std::vector<Json>{j(R"({"ORDER": 1, "GROUP": "b"})")}, "ORDER").ok());
        QVERIFY(kw.insertOrUpdate(j(R"({"ORDER": 2, "GROUP": "c"})")).ok());
        auto rows = kw.getAll({.entity = j(R"({"GROUP": "b"})"), .take = {}, .takeDahil = true});
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        QCOMPARE(rows->size(), size_t(1));
        QVERIFY(kw.updateOwnColumns(j(R"({"ORDER": 2, "GROUP": "d"})"), "ORDER").ok());
        QVERIFY(kw.delete_(j(R"({"ORDER": 1})")).ok());
        QCOMPARE(count("KW", "\"GROUP\" = 'd'"), 1);
        QCOMPARE(count("KW"), 1);
    }

    void bulkOnMissingTableDoesNothing()
    {
        BaseRepository none("NO_SUCH_TABLE");
        QVERIFY(none.bulkInsert(std::vector<Json>{j(R"({"A": 1})")}).ok());
        QVERIFY(none.bulkUpdate(std::vector<Json>{j(R"({"A": 1})")}, "A").ok());
        // The fallback true makes a failed check differ from the expected answer, so only a real
        // "no such table" passes.
        QCOMPARE(none.getTableCheck().valueOr(true), false);
        QVERIFY(none.getTableColumns()->empty());
        // Writes to a missing table pass silently, but reading it or emptying it is an error.
        QVERIFY(!none.getAll().ok());
        QVERIFY(!none.deleteAll().ok());
    }

    void bulkStreamsFromARowSource()
    {
        // a source that makes each row on demand: no list of maps exists
        struct Counting final : RowSource
        {
            int n = 0;
            std::string code;
            bool next(RowSink &sink) override
            {
                if (n == 1000)
                    return false;
                ++n;
                // The text is kept in a member, so it stays valid after next returns and until the
                // following call overwrites it.
                code = "S" + std::to_string(n);
                sink.field("LOGICALREF", DbValue::integer(n));
                sink.field("CODE", DbValue::text(code));
                sink.field("UNKNOWN", DbValue::unstorable()); // no column: ignored
                // Odd rows get NULL and even rows 1, so 500 of the 1000 rows are null and the last
                // one, S1000, holds 1.
                sink.field("ACTIVE", n % 2 ? DbValue::null() : DbValue::integer(1));
                return true;
            }
        } source;
        BaseRepository cards("M_CLCARD");
        QVERIFY(cards.bulkInsert(source).ok());
        QCOMPARE(count("M_CLCARD"), 1000);
        QCOMPARE(count("M_CLCARD", "CODE = 'S1000' and LOGICALREF = 1000 and ACTIVE = 1"), 1);
        QCOMPARE(count("M_CLCARD", "ACTIVE is null"), 500);
    }

    void rawStatements()
    {
        BaseRepository repo("M_CLCARD");
        QVERIFY(repo.execRawQuery("")->empty());
        QVERIFY(repo.execRawQuery("insert into M_CLCARD (CODE, LOGICALREF) values (?, ?)", {"R", 8}).ok());
        auto rows = repo.execRawQuerySelect("select CODE, LOGICALREF * 1.5 as X from M_CLCARD where CODE = ?", {"R"});
        QVERIFY(rows.ok());
        QCOMPARE(rows->front().at("X"), Json(12.0));
        QVERIFY(!repo.execRawQuerySelect("select * from NOWHERE").ok());
        // statements inside a caller's own transaction run as a savepoint of it
        {
            // The bulk insert succeeds inside this transaction, but only as a savepoint. The outer
            // object is destroyed without a commit at the end of the block, which undoes the row
            // as well, so the count after it is 0.
            QevSqlite::Transaction outer;
            QVERIFY(repo.bulkInsert(std::vector<Json>{j(R"({"CODE": "T"})")}).ok());
        } // not committed
        QCOMPARE(count("M_CLCARD", "CODE = 'T'"), 0);
    }

    // Rows read straight from a statement into records are the records the rows' maps
    // give; a value of the wrong kind is refused with the same reason.
    void statementIntoRecords_data()
    {
        QTest::addColumn<QString>("values"); // of (ORDFICHEREF, STOCKREF, AMOUNT, PRICE, IS_SYNC)
        QTest::addColumn<bool>("ok");
        QTest::newRow("numbers, an integer into a real") << "(5, 10, 2, 3.5, 1), (5, 11, 2.5, null, 0)" << true;
        QTest::newRow("empty columns") << "(5, null, null, null, null)" << true;
        // SQLite's column types do not reject values: 'x' and 10.5 are both stored as given in an
        // integer column. The insert therefore succeeds, and the refusal has to come from the read
        // into the record.
        QTest::newRow("text in an integer field") << "(5, 'x', 1, 1.0, 0)" << false;
        QTest::newRow("a real in an integer field") << "(5, 10.5, 1, 1.0, 0)" << false;
    }
    void statementIntoRecords()
    {
        QFETCH(QString, values);
        QFETCH(bool, ok);
        // The full line table, as the editor reads it.
        QVERIFY(QevSqlite::execScript("DROP TABLE M_ORDER_LINE;" + M_ORDER_LINE::TableQuery() + QevSqlite::ortakAlanlarGetir()).ok());
        QVERIFY(QevSqlite::exec("insert into M_ORDER_LINE (ORDFICHEREF, STOCKREF, AMOUNT, PRICE, IS_SYNC) values " +
                                values.toStdString())
                    .ok());
        const std::string sql = "select * from M_ORDER_LINE where ORDFICHEREF = ? order by PK_ID";
        std::vector<M_ORDER_LINE> okunan;
        // The reader asks this function for a record for each row and fills it in place. The
        // reference points into the vector and holds only until the next emplace_back, which may
        // move the elements.
        const DbStatus st = QevKayitOkuyucu::oku(sql, {5}, M_ORDER_LINE::schema(), [&]() -> Record & {
            okunan.emplace_back();
            return okunan.back();
        });
        const auto rows = QevSqlite::query(sql, {5});
        QVERIFY(rows.ok());
        QString hata;
        std::vector<M_ORDER_LINE> beklenen;
        // The slower path for comparison: the same rows as maps, each turned into a record,
        // stopping at the first value that is refused so that its reason can be compared with the
        // reader's.
        for (const Json &r : *rows) {
            auto k = M_ORDER_LINE::fromJson(r);
            if (!k) {
                hata = k.error();
                break;
            }
            beklenen.push_back(*k);
        }
        QCOMPARE(st.ok(), ok);
        QCOMPARE(hata.isEmpty(), ok);
        if (!ok) {
            QCOMPARE(st.error(), hata);
            return;
        }
        QCOMPARE(okunan.size(), beklenen.size());
        // The printed text is compared, not the Json values, because 2 equals 2.0 as a value but
        // prints differently.
        for (size_t i = 0; i < okunan.size(); ++i)
            QCOMPARE(okunan[i].toJson().dump(), beklenen[i].toJson().dump());
    }

    // The same statement read again after its table was made anew with its columns in
    // another order fills each field from its own column.
    void statementIntoRecordsAfterTheTableChanged()
    {
        const std::string sql = "select * from M_ORDER_LINE where ORDFICHEREF = ?";
        const auto oku = [&sql] {
            std::vector<M_ORDER_LINE> okunan;
            const DbStatus st = QevKayitOkuyucu::oku(sql, {5}, M_ORDER_LINE::schema(), [&]() -> Record & {
                okunan.emplace_back();
                return okunan.back();
            });
            // Gives an empty Json unless the read succeeded with exactly one row.
            return st.ok() && okunan.size() == 1 ? okunan.front().toJson() : Json();
        };
        QVERIFY(QevSqlite::execScript("DROP TABLE M_ORDER_LINE; CREATE TABLE M_ORDER_LINE (ORDFICHEREF INTEGER, STOCKREF INTEGER, "
                                      "AMOUNT DOUBLE); INSERT INTO M_ORDER_LINE VALUES (5, 10, 2.5)")
                    .ok());
        const Json once = oku();
        QCOMPARE(once.value("STOCKREF", Json()), Json(10));
        QCOMPARE(once.value("AMOUNT", Json()), Json(2.5));
        // The columns move from ORDFICHEREF, STOCKREF, AMOUNT to AMOUNT, ORDFICHEREF, STOCKREF. A
        // reader that kept the old positions for this unchanged SQL text would put 5 into STOCKREF
        // and 11 into AMOUNT instead of 11 and 4.5.
        QVERIFY(QevSqlite::execScript("DROP TABLE M_ORDER_LINE; CREATE TABLE M_ORDER_LINE (AMOUNT DOUBLE, ORDFICHEREF INTEGER, "
                                      "STOCKREF INTEGER); INSERT INTO M_ORDER_LINE VALUES (4.5, 5, 11)")
                    .ok());
        const Json sonra = oku();
        QCOMPARE(sonra.value("STOCKREF", Json()), Json(11));
        QCOMPARE(sonra.value("AMOUNT", Json()), Json(4.5));
    }

private:
    static bool sqlite3AutocommitOn();
};

#include <sqlite3.h>
// SQLite answers nonzero outside a transaction and 0 between BEGIN and its commit or rollback.
bool BaseRepositoryTest::sqlite3AutocommitOn() { return sqlite3_get_autocommit(QevSqlite::handle()) != 0; }

QEV_TEST_CLASS(BaseRepositoryTest)
#include "baserepositorytest.moc"
