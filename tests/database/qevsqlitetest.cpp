// The local database file, the creation of the tables and the reset.
#include "classes/baserepository.h"
#include "classes/qevrecordcatalog.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsqlite.h"
#include "classes/qevsqliteisci.h"
#include "platform/platform.h"
#include "platform/sqliteaccess.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>
#include <memory>
#include <set>
#include <sqlite3.h>

namespace {
std::vector<std::string> columnsOf(const std::string &table) { return QevSqlite::tableColumns(table).valueOr({}); }
qint64 satirSayisi(const std::string &table)
{
    auto rows = QevSqlite::query("select count(*) as N from " + table);
    return rows && !rows->empty() ? rows->front().at("N").get<qint64>() : -1;
}
const std::vector<std::string> kCommon = {"IS_SYNC", "CREATED_DATE", "LAST_MODIFIED_DATE", "CREATED_USER",
                                          "MODIFIED_USER", "SPEC_FIELD1", "SPEC_FIELD2", "SPEC_FIELD3"};
} // namespace

class QevSqliteTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
    // How many times the open statement of `sql` was prepared again (-1: none is open).
    static int yenidenHazirlanma(const std::string &sql)
    {
        for (sqlite3_stmt *st = sqlite3_next_stmt(QevSqlite::handle(), nullptr); st;
             st = sqlite3_next_stmt(QevSqlite::handle(), st))
            if (sql == sqlite3_sql(st))
                return sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
        return -1;
    }

private slots:
    void init() { env = std::make_unique<QevTestEnvironment>(); }
    void cleanup() { env.reset(); }

    void newInstallationCreatesFileAndFolder()
    {
        const QString folder = env->applicationSupport() + "/db";
        QVERIFY(!QFileInfo::exists(folder));
        const DbStatus st = QevSqlite::createAndOpenDatabase();
        QVERIFY2(st.ok(), qPrintable(st.error()));
        QCOMPARE(QevSqlite::databasePath(), env->applicationSupport() + "/db/Lumar_V5.db");
        QVERIFY(QFileInfo(QevSqlite::databasePath()).isFile());
        QVERIFY(QevSqlite::isOpen());
    }

    // The log journal with a sync at every commit: a reader in the middle of its read
    // does not hold up a commit (nor a commit the reader), and every commit is durable.
    void walJournalWithFullSync()
    {
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        auto mod = QevSqlite::query("PRAGMA journal_mode");
        QVERIFY(mod && !mod->empty());
        QCOMPARE(mod->front().at("journal_mode"), Json("wal"));
        auto sync = QevSqlite::query("PRAGMA synchronous");
        QVERIFY(sync && !sync->empty());
        QCOMPARE(sync->front().at("synchronous"), Json(2)); // FULL

        QVERIFY(BaseRepository("M_LOG").insertOrUpdate(Json{{"LOG_TURU", 1}}, {.insert = true, .prmTableName = {}}).ok());
        sqlite3 *okuyucu = nullptr;
        QCOMPARE(sqlite3_open_v2(QevSqlite::databasePath().toUtf8().constData(), &okuyucu, SQLITE_OPEN_READWRITE,
                                 nullptr),
                 SQLITE_OK);
        sqlite3_stmt *st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(okuyucu, "SELECT LOG_TURU FROM M_LOG", -1, &st, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW); // the reader is inside its read now
        sqlite3_busy_timeout(QevSqlite::handle(), 0);
        const auto yaz = BaseRepository("M_LOG").insertOrUpdate(Json{{"LOG_TURU", 2}}, {.insert = true, .prmTableName = {}});
        sqlite3_busy_timeout(QevSqlite::handle(), 5000);
        QVERIFY2(yaz.ok(), qPrintable(yaz.error()));
        sqlite3_finalize(st);
        sqlite3_close(okuyucu);
        QCOMPARE(satirSayisi("M_LOG"), 2);
    }

    void commonColumnsText()
    {
        QCOMPARE(QevSqlite::ortakAlanlarGetir(),
                 std::string("IS_SYNC smallint,CREATED_DATE datetime,LAST_MODIFIED_DATE datetime,CREATED_USER integer,"
                             "MODIFIED_USER integer,SPEC_FIELD1 text,SPEC_FIELD2 text,SPEC_FIELD3 text)"));
    }

    void creationListOrder()
    {
        const auto &order = QevSqlite::creationOrder();
        QCOMPARE(order.size(), size_t(39));
        QCOMPARE(order.front(), std::string("M_USER"));
        QCOMPARE(order[1], std::string("M_SERVICE_INFO"));
        QCOMPARE(order[8], std::string("M_IMAGE"));
        QCOMPARE(order[21], std::string("M_IMAGE"));
        QCOMPARE(order[25], std::string("M_ARASATIS"));
        QCOMPARE(order[36], std::string("M_LOG"));
        QCOMPARE(order.back(), std::string("M_KATEGORI"));
        QCOMPARE(std::set<std::string>(order.begin(), order.end()).size(), size_t(38));
        // every statement is a table text followed directly by the common columns
        const std::string common = QevSqlite::ortakAlanlarGetir();
        for (const std::string &s : QevSqlite::creationStatements()) {
            QVERIFY(s.rfind("CREATE TABLE IF NOT EXISTS ", 0) == 0);
            QVERIFY(s.size() > common.size() && s.compare(s.size() - common.size(), common.size(), common) == 0);
            QCOMPARE(s[s.size() - common.size() - 1], ',');
        }
        const auto statements = QevSqlite::creationStatements();
        QVERIFY(std::find(statements.begin(), statements.end(),
                          "CREATE TABLE IF NOT EXISTS M_ARASATIS (PK_ID INTEGER PRIMARY KEY ASC,GENEL_TOPLAM double,"
                          "CARI_ID INTEGER,DETAYLAR_JSON text," + common)
                != statements.end());
    }

    // Each table of the creation list that has its record: its own columns, then the eight
    // common columns.
    void tablesHaveOwnThenCommonColumns_data()
    {
        QTest::addColumn<QString>("table");
        for (const std::string &t : QevSqlite::creationOrder())
            QTest::newRow(t.c_str()) << QString::fromStdString(t);
    }
    void tablesHaveOwnThenCommonColumns()
    {
        QFETCH(QString, table);
        const std::string name = table.toStdString();
        std::vector<std::string> own;
        if (name == "M_ARASATIS")
            own = {"PK_ID", "GENEL_TOPLAM", "CARI_ID", "DETAYLAR_JSON"};
        else if (const RecordSchema *s = RecordCatalog::find(name))
            own = s->textColumnNames();
        else
            QSKIP("this table's record is declared by its own area");
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        std::vector<std::string> expected = own;
        expected.insert(expected.end(), kCommon.begin(), kCommon.end());
        QCOMPARE(columnsOf(name), expected);
    }

    void existingTableIsNeverAltered()
    {
        QDir().mkpath(env->applicationSupport() + "/db");
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open((env->applicationSupport() + "/db/Lumar_V5.db").toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE M_USER (PK_ID INTEGER PRIMARY KEY ASC, ID INTEGER); INSERT INTO M_USER (ID) VALUES (4)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);

        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        QCOMPARE(columnsOf("M_USER"), (std::vector<std::string>{"PK_ID", "ID"}));
        QCOMPARE(satirSayisi("M_USER"), 1);
        // running the creation again on a complete database is no error
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        QCOMPARE(satirSayisi("M_USER"), 1);
    }

    void creationRunsInOneTransaction()
    {
        // a table that the list creates later is already the name of an index: the creation fails
        // and nothing of it stays
        QDir().mkpath(env->applicationSupport() + "/db");
        sqlite3 *db = nullptr;
        sqlite3_open((env->applicationSupport() + "/db/Lumar_V5.db").toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE TABLE T (A int); CREATE INDEX M_LOG ON T (A)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QVERIFY(!QevSqlite::createAndOpenDatabase().ok());
        QCOMPARE(QevSqlite::tableExists("M_USER").valueOr(true), false);
    }

    void resetDropsListedTablesOnly()
    {
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        // tables of older versions that the creation no longer makes
        QVERIFY(QevSqlite::execScript("CREATE TABLE M_SERILOT (A int); CREATE TABLE M_ROUTE_DATE (A int)").ok());
        BaseRepository settings("M_SETTINGS");
        QVERIFY(settings.insertOrUpdate({{"JSON_VALUE", "{}"}}).ok());
        BaseRepository service("M_SERVICE_INFO");
        QVERIFY(service.insertOrUpdate({{"Adres", "http://127.0.0.1"}}).ok());
        BaseRepository users("M_USER");
        QVERIFY(users.insertOrUpdate({{"ID", 1}}).ok());

        const auto &drops = QevSqlite::resetTables();
        QCOMPARE(drops.size(), size_t(44));
        QCOMPARE(drops.front(), std::string("M_BANK_ACC"));
        QCOMPARE(drops[41], std::string("M_SHIPINFO"));
        QCOMPARE(drops.back(), std::string("M_KATEGORI"));

        const DbStatus st = QevSqlite::sifirlanacakTablolariSil();
        QVERIFY2(st.ok(), qPrintable(st.error()));
        for (const char *gone : {"M_USER", "M_LOG", "M_ARASATIS", "M_DYN_PAGE", "M_FIRMA", "M_PAGE", "M_SERILOT", "M_ROUTE_DATE"})
            QVERIFY2(!QevSqlite::tableExists(gone).valueOr(true), gone);
        QCOMPARE(satirSayisi("M_SETTINGS"), 1);
        QCOMPARE(satirSayisi("M_SERVICE_INFO"), 1);
        for (const char *kept : {"M_SETTINGS_SISTEM", "M_PRINT_DESIGN", "M_REMEMBER_ACC"})
            QVERIFY2(QevSqlite::tableExists(kept).valueOr(false), kept);
        // the handle stays open; a second reset is harmless
        QVERIFY(QevSqlite::sifirlanacakTablolariSil().ok());

        // creation right after the reset brings the dropped tables back, empty
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        QCOMPARE(satirSayisi("M_USER"), 0);
        QCOMPARE(satirSayisi("M_SETTINGS"), 1);
        QVERIFY(users.insertOrUpdate({{"ID", 2}}).ok());
    }

    void resetIsAllOrNothing()
    {
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        sqlite3 *other = nullptr;
        sqlite3_open(QevSqlite::databasePath().toUtf8().constData(), &other);
        sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(QevSqlite::handle(), 0);
        QVERIFY(!QevSqlite::sifirlanacakTablolariSil().ok());
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QVERIFY(QevSqlite::tableExists("M_USER").valueOr(false));
    }

    // A transaction begun inside another is a savepoint undone alone, unless the outer one
    // takes its nested ones in: then one of them that is not committed leaves the outer
    // one unable to commit, and nothing of the whole stays. A transaction nested deeper
    // joins as well, and the next transaction begins afresh.
    void nestedTransactions_data()
    {
        QTest::addColumn<bool>("katilir");
        QTest::addColumn<bool>("icCommit"); // the nested one commits
        QTest::addColumn<bool>("disCommit"); // the outer commit succeeds
        QTest::addColumn<qint64>("kalan");  // rows stored in the end
        QTest::newRow("savepoints, all committed") << false << true << true << qint64(3);
        QTest::newRow("savepoints, the nested undone alone") << false << false << true << qint64(1);
        QTest::newRow("joined, all committed") << true << true << true << qint64(3);
        QTest::newRow("joined, the nested not committed") << true << false << false << qint64(0);
    }
    void nestedTransactions()
    {
        QFETCH(bool, katilir);
        QFETCH(bool, icCommit);
        QFETCH(bool, disCommit);
        QFETCH(qint64, kalan);
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        const auto ekle = [] { return QevSqlite::exec("insert into M_LOG (LOG_TURU) values (1)").ok(); };
        {
            using T = QevSqlite::Transaction;
            T dis(katilir ? T::Icindekiler::Katilir : T::Icindekiler::Savepoint);
            QVERIFY(dis.ok());
            QVERIFY(ekle());
            {
                T ic;
                QVERIFY(ic.ok());
                QVERIFY(ekle());
                {
                    T enIc;
                    QVERIFY(ekle());
                    QVERIFY(enIc.commit().ok());
                }
                if (icCommit)
                    QVERIFY(ic.commit().ok());
            }
            QCOMPARE(dis.commit().ok(), disCommit);
        }
        QCOMPARE(satirSayisi("M_LOG"), kalan);
        // The next one is a transaction of its own, its nested ones savepoints again.
        {
            QevSqlite::Transaction sonraki;
            QVERIFY(ekle());
            {
                QevSqlite::Transaction ic;
                QVERIFY(ekle());
            }
            QVERIFY(sonraki.commit().ok());
        }
        QCOMPARE(satirSayisi("M_LOG"), kalan + 1);
    }

    // A savepoint whose journal grows past what SQLite keeps in memory (a bulk rewrite of
    // some 20 MB nested in a transaction) still commits whole.
    void aLargeSavepointCommits()
    {
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        QVERIFY(QevSqlite::exec("create table B (A blob)").ok());
        QVERIFY(QevSqlite::exec("insert into B select randomblob(1000) from (with recursive c(x) as "
                                "(select 1 union all select x + 1 from c where x < 20000) select x from c)")
                    .ok());
        {
            QevSqlite::Transaction dis;
            QVERIFY(dis.ok());
            {
                QevSqlite::Transaction ic;
                QVERIFY(ic.ok());
                const DbStatus yazildi = QevSqlite::exec("update B set A = zeroblob(1000)");
                QVERIFY2(yazildi.ok(), qPrintable(yazildi.error()));
                QVERIFY(ic.commit().ok());
            }
            QVERIFY(dis.commit().ok());
        }
        QCOMPARE(QevSqlite::query("select count(*) as N from B where A = zeroblob(1000)")->front().at("N"), Json(20000));
    }

    void keyIndexesAreCreatedWhereTheTableIs()
    {
        QDir().mkpath(env->applicationSupport() + "/db");
        sqlite3 *db = nullptr;
        sqlite3_open((env->applicationSupport() + "/db/Lumar_V5.db").toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE TABLE M_CLCARD (PK_ID INTEGER PRIMARY KEY ASC, LOGICALREF INTEGER);"
                         "CREATE TABLE M_ITEMS (PK_ID INTEGER PRIMARY KEY ASC, CODE text)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        auto idx = QevSqlite::query("select name from sqlite_master where type='index' and tbl_name=?", {"M_CLCARD"});
        QVERIFY(idx.ok());
        QCOMPARE(idx->size(), size_t(1));
        QCOMPARE(idx->front().at("name"), Json("IX_M_CLCARD_LOGICALREF"));
        // M_ITEMS of this older file has no LOGICALREF: no index, no error
        idx = QevSqlite::query("select name from sqlite_master where type='index' and tbl_name=?", {"M_ITEMS"});
        QVERIFY(idx->empty());
    }

    void documentIndexesComeToAnOlderFile()
    {
        // An older file without the documents' indexes, one of whose names a table
        // already takes: the others are made, that one is reported, the file opens; the
        // single-column index of a document's lines that the line key's index made
        // redundant is dropped.
        QDir().mkpath(env->applicationSupport() + "/db");
        sqlite3 *db = nullptr;
        sqlite3_open((env->applicationSupport() + "/db/Lumar_V5.db").toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE TABLE M_ORDER_LINE (PK_ID INTEGER PRIMARY KEY ASC, ORDFICHEREF INTEGER, "
                         "CLIENTREF INTEGER, IS_SYNC smallint);"
                         "CREATE INDEX IX_M_ORDER_LINE_ORDFICHEREF ON M_ORDER_LINE (ORDFICHEREF);"
                         "CREATE TABLE IX_M_ORDER_LINE_IS_SYNC (X)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Dizin yapılamadı: IX_M_ORDER_LINE_IS_SYNC"));
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        auto idx = QevSqlite::query("select name from sqlite_master where type='index' and tbl_name=? order by name",
                                    {"M_ORDER_LINE"});
        QVERIFY(idx.ok());
        QCOMPARE(*idx, (Rows{Json{{"name", "IX_M_ORDER_LINE_CLIENTREF"}}, Json{{"name", "IX_M_ORDER_LINE_ORDFICHEREF_CLIENTREF"}}}));
        // A new file has them all, and a document's lines and the unsent headers are read
        // through them.
        QevSqlite::closeDatabase();
        QFile::remove(env->applicationSupport() + "/db/Lumar_V5.db");
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        for (const QevSqlite::Index &i : QevSqlite::documentIndexes())
            QVERIFY2(!QevSqlite::query("select 1 from sqlite_master where type='index' and name=?", {i.name})
                          .valueOr({})
                          .empty(),
                     i.name.c_str());
        const auto plan = [](const std::string &sql) {
            QString p;
            const auto rows = QevSqlite::query("EXPLAIN QUERY PLAN " + sql);
            for (const Json &r : rows.valueOr({}))
                p += QString::fromStdString(r.dump()) + QLatin1Char('\n');
            return p;
        };
        QVERIFY(plan("select * from M_ORDER_LINE where ORDFICHEREF = 5").contains("IX_M_ORDER_LINE_ORDFICHEREF_CLIENTREF (ORDFICHEREF=?)"));
        QVERIFY(plan("select M_TYPE, count(*) from M_ORDER_FICHE where IS_SYNC = 0 group by M_TYPE")
                    .contains("COVERING INDEX IX_M_ORDER_FICHE_IS_SYNC"));
    }

    void usingTheDatabaseBeforeOpeningFails()
    {
        QVERIFY(!QevSqlite::isOpen());
        QVERIFY(!QevSqlite::query("select 1").ok());
        QVERIFY(!BaseRepository("M_USER").getAll().ok());
        QVERIFY(!QevSqlite::sifirlanacakTablolariSil().ok());
    }

    // A row is a map in column order with each value of its stored kind; of two columns
    // of one name the later value stands at the place of the first, row after row.
    void queryRowsKeepKindsOrderAndTheLastOfOneName()
    {
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        QVERIFY(QevSqlite::exec("create table T (A integer, B double, C text, D blob, E)").ok());
        QVERIFY(QevSqlite::exec("insert into T values (1, 2.0, 'Şğü', x'00ff', null)").ok());
        QVERIFY(QevSqlite::exec("insert into T values (-3, 0.5, '', x'', 7)").ok());
        const auto rows = QevSqlite::query("select * from T order by rowid");
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        QCOMPARE(rows->size(), size_t(2));
        const Json &ilk = rows->front();
        // Equal maps have equal keys in equal order (numbers compare across kinds: checked below).
        QCOMPARE(ilk, (Json{{"A", 1}, {"B", 2.0}, {"C", "Şğü"}, {"D", Json::binary({0x00, 0xff})}, {"E", nullptr}}));
        QVERIFY(ilk.at("A").is_number_integer());
        QVERIFY(ilk.at("B").is_number_float());
        QVERIFY(ilk.at("D").is_binary());
        QVERIFY(ilk.at("E").is_null());
        QCOMPARE(rows->back().at("E"), Json(7));

        const auto tekrar = QevSqlite::query("select A, B as X, C as A, E as X from T order by rowid");
        QVERIFY(tekrar.ok());
        QCOMPARE(Json(*tekrar).dump(), std::string(R"([{"A":"Şğü","X":null},{"A":"","X":7}])"));
    }

    // A worker's rows written as JSON text read back as the rows of a query; a text that
    // is not UTF-8 comes as U+FFFD instead of failing the body.
    void workerJsonTextIsTheQueryRows()
    {
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        QVERIFY(QevSqlite::exec("create table T (A integer, B double, C text, D)").ok());
        const std::vector<std::pair<DbParams, int>> satirlar = {
            {{Json(1), Json(20.0), Json("düz \"tırnak\" \\ ters\nsatır\t\x01"), Json()}, 0},
            {{Json(-7), Json(0.1), Json(""), Json(1e20)}, 0},
            {{Json(9007199254740993LL), Json(-0.5), Json("Şğü"), Json(1.0 / 3)}, 0},
        };
        for (const auto &[p, _] : satirlar)
            QVERIFY(QevSqlite::exec("insert into T values (?, ?, ?, ?)", p).ok());
        const std::string sql = "select * from T where A <> ? order by rowid";
        const auto metin = QevSqlite::isciSorgusuJsonMetni(sql, {Json(0)});
        QVERIFY2(metin.ok(), qPrintable(metin.error()));
        const auto satir = QevSqlite::query(sql, {Json(0)});
        QVERIFY(satir.ok());
        QCOMPARE(Json::parse(*metin), Json(*satir));
        QCOMPARE(*QevSqlite::isciSorgusuJsonMetni("select * from T where 0"), std::string("[]"));
        QCOMPARE(Json::parse(*QevSqlite::isciSorgusuJsonMetni("select 20.0 as X")).front().at("X").dump(),
                 std::string("20.0"));

        QVERIFY(QevSqlite::exec("insert into T (A, C) values (5, cast(x'41ff42' as text))").ok());
        const auto bozuk = QevSqlite::isciSorgusuJsonMetni("select C from T where A = 5");
        QVERIFY(bozuk.ok());
        QCOMPARE(Json::parse(*bozuk).front().at("C").get<std::string>(), std::string("A\xEF\xBF\xBD" "B"));
        QVERIFY(!QevSqlite::isciSorgusuJsonMetni("select * from YOK").ok());
    }

    // A cached statement asked again with the values it holds keeps them, and one asked with
    // another pattern is not prepared anew either (the plans do not hang on the values
    // bound). Another value, another kind of one number, or a use that bound outside the
    // shared binding all read what they bind.
    void aCachedStatementKeepsTheValuesItHolds()
    {
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        QVERIFY(QevSqlite::exec("create table T (A text)").ok());
        QVERIFY(QevSqlite::exec("insert into T values ('xa'), ('xb'), ('yc')").ok());
        const std::string sql = "select A from T where A like ? order by A";
        auto degerler = [&](const char *desen) {
            QStringList l;
            for (const Json &r : QevSqlite::query(sql, {Json(desen)}).valueOr({}))
                l << QString::fromStdString(r.at("A").get<std::string>());
            return l;
        };
        auto hazirlanma = [&] { return yenidenHazirlanma(sql); };
        QCOMPARE(degerler("x%"), (QStringList{"xa", "xb"}));
        const int ilk = hazirlanma();
        QVERIFY(ilk >= 0);
        QCOMPARE(degerler("x%"), (QStringList{"xa", "xb"}));
        QCOMPARE(hazirlanma(), ilk);
        QCOMPARE(degerler("y%"), QStringList{"yc"});
        QCOMPARE(degerler("%b"), QStringList{"xb"});
        QCOMPARE(hazirlanma(), ilk);
        {
            QevSqlite::Statement st(sql);
            sqlite3_bind_text(st.get(), 1, "x%", -1, SQLITE_TRANSIENT);
            QCOMPARE(sqlite3_step(st.get()), SQLITE_ROW);
        }
        QCOMPARE(degerler("y%"), QStringList{"yc"});

        const std::string tur = "select typeof(?) as T";
        QCOMPARE(QevSqlite::query(tur, {Json(1)})->front().at("T"), Json("integer"));
        QCOMPARE(QevSqlite::query(tur, {Json(1.0)})->front().at("T"), Json("real"));
        QCOMPARE(QevSqlite::query(tur, {Json()})->front().at("T"), Json("null"));
    }
    // A worker's kept statement reads what it binds, keeps a LIKE pattern it holds
    // without preparing again, and reads the new file after the database was opened anew.
    void aKeptWorkerStatementReadsWhatItBinds()
    {
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        QVERIFY(QevSqlite::exec("create table T (A text, N integer)").ok());
        QVERIFY(QevSqlite::exec("insert into T values ('xa', 1), ('xb', 2), ('yc', 3)").ok());
        const std::string sql = "select A, N from T where A like ? order by A";
        QevSqliteIsci::SakliDeyim deyim;
        auto oku = [&](const DbParams &p) {
            QStringList l;
            auto d = deyim.deposu(sql, p);
            if (!d)
                return QStringList{QStringLiteral("hata")};
            for (size_t i = 0; i < (*d)->satirSayisi(); ++i)
                l << QString::fromStdString((*d)->deger(i, (*d)->sutun("A")).get<std::string>());
            return l;
        };
        auto hazirlanma = [&] { return yenidenHazirlanma(sql); };
        QCOMPARE(oku({Json("x%")}), (QStringList{"xa", "xb"}));
        const int ilk = hazirlanma();
        QVERIFY(ilk >= 0);
        QCOMPARE(oku({Json("x%")}), (QStringList{"xa", "xb"}));
        QCOMPARE(hazirlanma(), ilk);
        QCOMPARE(oku({Json("y%")}), QStringList{"yc"});
        QCOMPARE(oku({Json("x%")}), (QStringList{"xa", "xb"}));
        // The same rows as a worker's own statement gives, kinds kept.
        const auto kendi = QevSqliteIsci::isciSorgusuDeposu(sql, {Json("%")});
        const auto sakli = deyim.deposu(sql, {Json("%")});
        QVERIFY(kendi && sakli);
        QCOMPARE((*sakli)->satirSayisi(), (*kendi)->satirSayisi());
        for (size_t i = 0; i < (*kendi)->satirSayisi(); ++i)
            QCOMPARE((*sakli)->deger(i, (*sakli)->sutun("N")), (*kendi)->deger(i, (*kendi)->sutun("N")));
        QCOMPARE(oku({}), QStringList{"hata"});

        // Opened anew (another file in its place): the new file's rows, not the kept ones.
        QevSqlite::closeDatabase();
        QVERIFY(QFile::remove(QevSqlite::databasePath()));
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        QVERIFY(QevSqlite::exec("create table T (A text, N integer)").ok());
        QVERIFY(QevSqlite::exec("insert into T values ('xz', 9)").ok());
        QCOMPARE(oku({Json("x%")}), QStringList{"xz"});
    }

    // A worker's kept connection writes each time in a transaction of its own, whatever
    // thread it runs on; a failed write leaves nothing and the next one goes through; after
    // the database was opened anew (another file in its place) the write reaches the new file.
    void aKeptWorkerConnectionWritesWholeAndFollowsTheFile()
    {
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        QVERIFY(QevSqlite::exec("create table T (K integer primary key, A text)").ok());
        QVERIFY(QevSqlite::exec("insert into T values (1, 'eski')").ok());
        auto baglanti = std::make_shared<QevSqliteIsci::SakliBaglanti>();
        SqliteAccess *erisim = &Platform::get<SqliteAccess>();
        const std::string sql = "update T set A = ? where K = ?";
        auto yaz = [&](const DbParams &p, const std::string &metin = {}) {
            const QString yol = QevSqlite::databasePath();
            const quint64 acilis = QevSqliteIsci::acilisNo();
            const std::string s = metin.empty() ? sql : metin;
            return QtConcurrent::run([=] { return baglanti->yaz(*erisim, yol, acilis, s, p); }).result();
        };
        auto deger = [] { return QevSqlite::query("select A from T where K = 1").valueOr({}); };
        for (const char *m : {"bir", "iki", "üç"}) {
            QVERIFY(yaz({Json(m), Json(1)}).ok());
            QCOMPARE(deger().at(0).at("A"), Json(m));
        }
        // Wrong values, and a statement of no table: refused, nothing written.
        QVERIFY(!yaz({Json("dört")}).ok());
        QVERIFY(!yaz({Json(1)}, "update YOK set A = 1 where K = ?").ok());
        QCOMPARE(deger().at(0).at("A"), Json("üç"));
        QVERIFY(yaz({Json("beş"), Json(1)}).ok());
        QCOMPARE(deger().at(0).at("A"), Json("beş"));
        // The window's connection writes between them: no lock is left held.
        QVERIFY(QevSqlite::exec("update T set A = 'pencere' where K = 1").ok());
        QCOMPARE(deger().at(0).at("A"), Json("pencere"));

        QevSqlite::closeDatabase();
        QVERIFY(QFile::remove(QevSqlite::databasePath()));
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        QVERIFY(QevSqlite::exec("create table T (K integer primary key, A text)").ok());
        QVERIFY(QevSqlite::exec("insert into T values (1, 'yeni')").ok());
        QVERIFY(yaz({Json("altı"), Json(1)}).ok());
        QCOMPARE(deger().at(0).at("A"), Json("altı"));
    }
};

QEV_TEST_CLASS(QevSqliteTest)
#include "qevsqlitetest.moc"
