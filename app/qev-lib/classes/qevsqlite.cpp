#include "qevsqlite.h"
#include "qevdeyimeki.h"

#include "aramadizinleri.h"
#include "platform/platform.h"
#include "platform/sqliteaccess.h"
#include "platform/standarddirectories.h"
#include "qevrecordcatalog.h"
#include "qevsatirdeposu.h"
#include "qevsqliteisci.h"
#include "stokaramatablosu.h"
#include "trigramindeksi.h"

#include <QDebug>
#include <QDir>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <functional>
#include <simdjson.h>
#include <optional>
#include <sqlite3.h>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace {

// SQLite's own threshold for keeping a savepoint's or a statement's journal in memory is
// kept (64 KiB, then a temporary file): with a larger one, the SQLite this builds on fails
// a journal that outgrows it with "database or disk is full" (a savepoint of a bulk
// rewrite, or VACUUM). The sale's save runs its nested steps without savepoints instead.

struct CachedStatement
{
    sqlite3_stmt *stmt = nullptr;
    bool inUse = false;
    // The values bound through bindJson, by parameter, kept from one use to the next: a
    // value bound again (even the same one) to a parameter the plan depends on, such as
    // a LIKE pattern, makes SQLite prepare the statement again at its next step, which
    // for a short list costs about as much as reading it. A discarded value: not known.
    std::vector<Json> bagli{};
    // Per parameter, whether the current use bound it (or found it bound) through
    // bindJson. A use that did not leaves the bindings cleared, as before.
    std::vector<char> buKullanimda{};
    // What a caller worked out from the statement's columns, and how often SQLite had
    // prepared the statement again by then (a new preparation may bring other columns).
    std::shared_ptr<const void> turetilen{};
    int turetilenHazirlanma = -1;

    void parametreleriKur()
    {
        // Only a reading statement's plan depends on its values; a write (a stored line
        // binds some two hundred) binds them afresh and has its bindings cleared after.
        const int n = sqlite3_stmt_readonly(stmt) ? sqlite3_bind_parameter_count(stmt) : 0;
        bagli.assign(size_t(n), Json(Json::value_t::discarded));
        buKullanimda.assign(size_t(n), 0);
    }
};

// Small values only are remembered; a long text or blob is let go with the bindings.
constexpr size_t kHatirlananBoyut = 4096;

// The process-wide handle and the statements prepared on it.
struct DatabaseSlot
{
    sqlite3 *db = nullptr;
    std::unordered_map<std::string, CachedStatement> statements;
    // The thread that opened the database, whose statements the cache holds, and the
    // cached statements it is using now.
    std::thread::id sahip;
    std::vector<CachedStatement *> odunc;
    int savepointDepth = 0;
    // An open transaction whose nested ones join it, and whether one of them ended
    // without its commit.
    bool katilimli = false;
    bool katilanBitmedi = false;
    // The facts of the tables asked for, while the schema cookie stays `tablesVersion`:
    // every write of the table repository asks for them.
    int tablesVersion = -1;
    std::unordered_map<std::string, QevSqlite::TableFacts> tables;
    quint64 acilisNo = 0;

    void close()
    {
        ++acilisNo;
        for (auto &[sql, c] : statements)
            sqlite3_finalize(c.stmt);
        statements.clear();
        odunc.clear();
        tables.clear();
        tablesVersion = -1;
        if (db)
            sqlite3_close_v2(db);
        db = nullptr;
        savepointDepth = 0;
        katilimli = false;
        katilanBitmedi = false;
    }
};

DatabaseSlot &slot()
{
    static DatabaseSlot s;
    return s;
}

constexpr size_t kStatementCacheLimit = 256;

QString errorOf(sqlite3 *db) { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("database is not open"); }

// What every connection of the program to its file sets: extended result codes, a wait of
// 5 s for a writer of another connection, a sync at every commit (a finished commit
// survives a power cut), and plans that do not hang on the values bound. Without the
// last, a statement whose LIKE pattern is a parameter (every search field) is prepared
// again at each new pattern, for a prefix the plan might use: no index of the schema
// compares without case, so no plan here could use one, and a scan of a typed code
// paid the whole preparation of the item search for nothing.
bool baglantiyiAyarla(sqlite3 *db)
{
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, QevSqlite::mesgulBeklemeMs);
    if (sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_QPSG, 1, nullptr) != SQLITE_OK)
        return false;
    return sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK;
}

const char *kArasatisText =
    "CREATE TABLE IF NOT EXISTS M_ARASATIS (PK_ID INTEGER PRIMARY KEY ASC,GENEL_TOPLAM double,CARI_ID INTEGER,DETAYLAR_JSON text,";

} // namespace

std::string QevSqlite::ortakAlanlarGetir()
{
    return "IS_SYNC smallint,CREATED_DATE datetime,LAST_MODIFIED_DATE datetime,CREATED_USER integer,"
           "MODIFIED_USER integer,SPEC_FIELD1 text,SPEC_FIELD2 text,SPEC_FIELD3 text)";
}

const std::vector<std::string> &QevSqlite::creationOrder()
{
    static const std::vector<std::string> order = {
        "M_USER", "M_SERVICE_INFO", "M_ITEMS", "M_ITEM_PRICE_LIST", "M_ITEM_UNIT", "M_CLCARD",
        "M_ORDER_FICHE", "M_ORDER_LINE", "M_IMAGE", "M_UNITSETL", "M_PRINT_DESIGN", "M_SETTINGS_SISTEM",
        "M_SETTINGS", "M_COLLECTION_PAYMENT", "M_CURRENCY_TYPE", "M_BANK", "M_BANK_ACC", "M_FIRMA",
        "M_WAREHOUSE", "M_PAGE", "M_SLSMAN", "M_IMAGE", "M_SABIT", "M_VW_ITEMS_HS_TEMP",
        "M_REMEMBER_ACC", "M_ARASATIS", "M_DYN_PAGE", "M_CLCARD_ROUTE", "M_CLCARD_ROUTE_COMPLETE",
        "M_SHIPINFO", "M_DOC_NUMBER", "M_BILDIRIM", "M_CLIENT_GEOPOS", "M_TUP_KIMLIK_KARTI",
        "M_TUP_GAZ_KULLANIM", "M_SBT_TUP_HAREKET", "M_LOG", "M_REST_LOG", "M_KATEGORI",
    };
    return order;
}

std::vector<std::string> QevSqlite::creationStatements()
{
    std::vector<std::string> out;
    const std::string common = ortakAlanlarGetir();
    for (const std::string &table : creationOrder()) {
        if (table == "M_ARASATIS") {
            out.push_back(kArasatisText + common);
            continue;
        }
        if (const RecordSchema *s = RecordCatalog::find(table))
            out.push_back(s->tableText() + common);
    }
    return out;
}

const std::vector<std::string> &QevSqlite::resetTables()
{
    static const std::vector<std::string> tables = {
        "M_BANK_ACC", "M_BANK", "M_CLCARD_VISITOR", "M_CLCARD", "M_CLIENT_COLUMN_AUTH", "M_CLIENT_GEOPOS",
        "M_COLLECTION_PAYMENT", "M_CURRENCY_TYPE", "M_ITEM_PRICE_LIST", "M_FIRMA", "M_ITEM_UNIT",
        "M_ARASATIS", "M_ITEMS", "M_ORDER_FICHE", "M_ORDER_LINE", "M_PAGE", "M_LOG", "M_ROUTE_DATE",
        "M_ROUTE_DATE_CLCARD", "M_SERILOT", "M_UNITSETL", "M_USER", "M_VISIT_TEMP_DETAIL", "M_WAREHOUSE",
        "M_BOMASTER", "M_BOMLINE", "M_SLSMAN", "M_CLRNUMS", "M_TRADGRP", "M_VW_ITEMS_HS_TEMP", "M_DYN_PAGE",
        "M_SHIPINFO", "M_ADDTAX", "M_ROUTE_CLCARD", "M_CLCARD_ROUTE_COMPLETE", "M_SOZLESME_DETAY",
        "M_TUP_KIMLIK_KARTI", "M_TUP_GAZ_KULLANIM", "M_SBT_TUP_HAREKET", "M_SABIT", "M_BILDIRIM",
        "M_SHIPINFO", "M_REST_LOG", "M_KATEGORI",
    };
    return tables;
}

const std::vector<std::pair<std::string, std::vector<std::string>>> &QevSqlite::keyIndexes()
{
    // The master-data downloads update these tables row by row on these keys; without an
    // index each update scans the whole table.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> idx = {
        {"M_CLCARD", {"LOGICALREF"}},
        {"M_ITEMS", {"LOGICALREF"}},
        {"M_ITEM_PRICE_LIST", {"LOGICALREF"}},
        {"M_ITEM_UNIT", {"LOGICALREF"}},
        {"M_TUP_KIMLIK_KARTI", {"SERI_NO"}},
        {"M_TUP_KIMLIK_KARTI", {"ID"}},
        {"M_TUP_GAZ_KULLANIM", {"ID"}},
        // A scanned extra barcode is looked up among all the cylinders.
        {"M_TUP_KIMLIK_KARTI", {"EK_BARKOD"}},
        // Adding an item looks for its equal line in the customer's list; a customer
        // with years of documents would otherwise be scanned at every scan.
        {"M_ORDER_LINE", {"ORDFICHEREF", "CLIENTREF", "STOCKREF"}},
    };
    return idx;
}

const std::vector<QevSqlite::Index> &QevSqlite::documentIndexes()
{
    // A salesman's history grows every day: without these, reading one document's lines
    // or counting the unsent ones reads every line and header ever stored.
    static const std::vector<Index> idx = {
        {"IX_M_ORDER_LINE_IS_SYNC", "M_ORDER_LINE", {"IS_SYNC"}},
        {"IX_M_ORDER_LINE_CLIENTREF", "M_ORDER_LINE", {"CLIENTREF"}},
        {"IX_M_ORDER_FICHE_IS_SYNC", "M_ORDER_FICHE", {"IS_SYNC", "M_TYPE"}},
        {"IX_M_ORDER_FICHE_CLIENTREF", "M_ORDER_FICHE", {"CLIENTREF"}},
        {"IX_M_ORDER_FICHE_GUID", "M_ORDER_FICHE", {"GUID"}},
        {"IX_M_COLLECTION_PAYMENT_IS_SYNC", "M_COLLECTION_PAYMENT", {"IS_SYNC"}},
        // The collection list reads newest first and stops at its row limit.
        {"IX_M_COLLECTION_PAYMENT_CREATED_DATE", "M_COLLECTION_PAYMENT", {"CREATED_DATE"}},
        // A working list is read newest first: within equal keys this index is in PK_ID
        // order, so the list comes without a sort; the line key index (which adds STOCKREF)
        // would need one, and the planner then walks all of the customer's lines instead.
        {"IX_M_ORDER_LINE_ORDFICHEREF_CLIENTREF", "M_ORDER_LINE", {"ORDFICHEREF", "CLIENTREF"}},
        // A scanned cylinder is looked for in its list by its serial, and a new line by
        // its item's campaign line: a count or a filling holds thousands of lines of one
        // cylinder item, all under the line key's one value, and each scan would walk them.
        {"IX_M_ORDER_LINE_SATIR_ESITLIGI", "M_ORDER_LINE", {"ORDFICHEREF", "CLIENTREF", "STOCKREF", "SITEID", "SPECODE2"}},
        // A filling scan asks for the first gas line of the filling's list (one gas a
        // batch): found here in PK_ID order at once, instead of sorting all of the list.
        {"IX_M_ORDER_LINE_ORDFICHEREF_TRCODE_SPECODE", "M_ORDER_LINE", {"ORDFICHEREF", "TRCODE", "SPECODE"}},
        // Every line priced (added or re-priced) reads its item's price-list rows.
        {"IX_M_ITEM_PRICE_LIST_CARDREF", "M_ITEM_PRICE_LIST", {"CARDREF"}},
        // A new document's number is moved past those its code already uses: the numbers
        // in order, whether a longer one may hold it, and the last one stored.
        {"IX_M_ORDER_FICHE_TRCODE_FICHENO", "M_ORDER_FICHE", {"TRCODE", "FICHENO", "ACCEPTEINV"}},
        {"IX_M_ORDER_FICHE_TRCODE_FICHENO_UZUNLUK", "M_ORDER_FICHE", {"TRCODE", "length(FICHENO)"}},
        {"IX_M_ORDER_FICHE_TRCODE", "M_ORDER_FICHE", {"TRCODE"}},
        {"IX_M_COLLECTION_PAYMENT_M_TYPE_FICHE_NO", "M_COLLECTION_PAYMENT", {"M_TYPE", "FICHE_NO"}},
        {"IX_M_COLLECTION_PAYMENT_M_TYPE_FICHE_NO_UZUNLUK", "M_COLLECTION_PAYMENT", {"M_TYPE", "length(FICHE_NO)"}},
        {"IX_M_COLLECTION_PAYMENT_M_TYPE", "M_COLLECTION_PAYMENT", {"M_TYPE"}},
        // The document list reads a module's headers of a range of days.
        {"IX_M_ORDER_FICHE_M_TYPE_DATE_", "M_ORDER_FICHE", {"M_TYPE", "DATE_"}},
        // The point of sale's tiles (the quick-sale marks) and an item's rows of the
        // quick-sale copy, without reading the whole copy.
        {"IX_M_VW_ITEMS_HS_TEMP_B2CCODE", "M_VW_ITEMS_HS_TEMP", {"B2CCODE"}},
        {"IX_M_VW_ITEMS_HS_TEMP_LOGICALREF", "M_VW_ITEMS_HS_TEMP", {"LOGICALREF", "UNITLINEREF"}},
    };
    return idx;
}

QString QevSqlite::databasePath()
{
    return Platform::get<StandardDirectories>().applicationSupport() + QStringLiteral("/db/") + QStringLiteral("Lumar_V5")
        + QStringLiteral(".db");
}

bool QevSqlite::isOpen() { return slot().db != nullptr; }
sqlite3 *QevSqlite::handle() { return slot().db; }
void QevSqlite::closeDatabase()
{
    // What the opening left to be made anew belongs to that handle.
    AramaDizinleri::unut();
    slot().close();
}
QString QevSqlite::lastError() { return errorOf(slot().db); }

DbStatus QevSqlite::createAndOpenDatabase()
{
    const QString support = Platform::get<StandardDirectories>().applicationSupport();
    if (support.isEmpty())
        return DbStatus::failure(QStringLiteral("no application-support directory"));
    const QString folder = support + QStringLiteral("/db");
    if (!QDir().mkpath(folder))
        return DbStatus::failure(QStringLiteral("cannot create the folder %1").arg(folder));

    AramaDizinleri::unut();
    QString error;
    sqlite3 *db = Platform::get<SqliteAccess>().open(databasePath(), &error);
    if (!db)
        return DbStatus::failure(error.isEmpty() ? QStringLiteral("cannot open %1").arg(databasePath()) : error);
    slot().close();
    slot().db = db;
    slot().sahip = std::this_thread::get_id();
    if (!baglantiyiAyarla(db))
        return DbStatus::failure(errorOf(db));
    // The write-ahead log: a screen reading while the synchronisation commits does not
    // wait for it. A file system that cannot share the log's index keeps the rollback
    // journal.
    std::string mod;
    sqlite3_exec(
        db, "PRAGMA journal_mode=WAL",
        [](void *hedef, int, char **degerler, char **) {
            *static_cast<std::string *>(hedef) = degerler[0] ? degerler[0] : "";
            return 0;
        },
        &mod, nullptr);
    if (mod != "wal")
        qWarning().noquote() << "Veritabanı WAL kipine geçemedi; günlük kipi:" << QString::fromStdString(mod);

    Transaction tx;
    if (!tx.ok())
        return DbStatus::failure(tx.error());
    for (const std::string &statement : creationStatements()) {
        if (sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return DbStatus::failure(QStringLiteral("%1 (%2)").arg(errorOf(db), QString::fromStdString(statement)));
    }
    std::vector<Index> indexes;
    for (const auto &[table, columns] : keyIndexes()) {
        std::string name = "IX_" + table;
        for (const std::string &column : columns)
            name += "_" + column;
        indexes.push_back({name, table, columns});
    }
    indexes.insert(indexes.end(), documentIndexes().begin(), documentIndexes().end());
    // An index of older files that a later one made redundant: a document's lines are read
    // through the line key's index on (ORDFICHEREF, CLIENTREF), whose first column it was.
    if (sqlite3_exec(db, "DROP INDEX IF EXISTS IX_M_ORDER_LINE_ORDFICHEREF", nullptr, nullptr, nullptr) != SQLITE_OK)
        qWarning().noquote() << "Eski dizin kaldırılamadı: IX_M_ORDER_LINE_ORDFICHEREF" << errorOf(db);
    for (const Index &i : indexes) {
        // An index that cannot be made (an older file's rows, a column it lacks) only
        // slows its reads: the log says so and the database opens.
        auto columns = tableColumns(i.table);
        if (!columns) {
            qWarning().noquote() << "Dizin yapılamadı:" << QString::fromStdString(i.name) << columns.error();
            continue;
        }
        std::string list;
        bool present = true;
        for (const std::string &c : i.columns) {
            // A column, or the length of one: "length(COLUMN)".
            const bool uzunluk = c.starts_with("length(") && c.ends_with(")");
            const std::string column = uzunluk ? c.substr(7, c.size() - 8) : c;
            present = present && std::find(columns->begin(), columns->end(), column) != columns->end();
            list += (list.empty() ? "" : ", ") + (uzunluk ? "length(" + quoteName(column) + ")" : quoteName(column));
        }
        if (!present)
            continue; // the table (or this column of an older file) is not there
        const std::string sql = "CREATE INDEX IF NOT EXISTS " + i.name + " ON " + quoteName(i.table) + " (" + list + ")";
        Transaction one;
        if (one.ok() && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
            one.commit();
        else
            qWarning().noquote() << "Dizin yapılamadı:" << QString::fromStdString(i.name)
                                 << (one.ok() ? errorOf(db) : one.error());
    }
    // The item search's folded copy; without it the search folds the view as it reads.
    if (const DbStatus arama = StokAramaTablosu::hazirla(); !arama)
        qWarning().noquote() << "Ürün arama tablosu hazırlanamadı:" << arama.error();
    // The barcode, customer and quick-sale indexes; without one its search reads the table.
    for (const TrigramIndeksi::Tanim *t :
         {&TrigramIndeksi::birimBarkodlari(), &TrigramIndeksi::cariler(), &TrigramIndeksi::hizliSatis()})
        if (const DbStatus dizin = TrigramIndeksi::hazirla(*t); !dizin)
            qWarning().noquote() << "Arama dizini hazırlanamadı:" << t->ad << dizin.error();
    return tx.commit();
}

DbStatus QevSqlite::sifirlanacakTablolariSil()
{
    if (!isOpen())
        return DbStatus::failure(QStringLiteral("database is not open"));
    // Kept statements may name the dropped tables; they are prepared again when used.
    for (auto it = slot().statements.begin(); it != slot().statements.end();) {
        if (it->second.inUse) {
            ++it;
            continue;
        }
        sqlite3_finalize(it->second.stmt);
        it = slot().statements.erase(it);
    }
    Transaction tx;
    if (!tx.ok())
        return DbStatus::failure(tx.error());
    for (const std::string &table : resetTables()) {
        const std::string sql = "DROP TABLE IF EXISTS " + table;
        if (sqlite3_exec(slot().db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return DbStatus::failure(errorOf(slot().db));
    }
    if (const DbStatus arama = StokAramaTablosu::sil(); !arama)
        return arama;
    for (const TrigramIndeksi::Tanim *t :
         {&TrigramIndeksi::birimBarkodlari(), &TrigramIndeksi::cariler(), &TrigramIndeksi::hizliSatis()})
        if (const DbStatus dizin = TrigramIndeksi::sil(*t); !dizin)
            return dizin;
    return tx.commit();
}

std::string QevSqlite::quoteName(const std::string &name)
{
    bool plain = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
    for (char ch : name)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_'))
            plain = false;
    if (plain && !sqlite3_keyword_check(name.data(), int(name.size())))
        return name;
    std::string out = "\"";
    for (char ch : name) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    return out + "\"";
}

// --- statements ------------------------------------------------------------------------

QevSqlite::Statement::Statement(const std::string &sql) : Statement(sql, true) {}

QevSqlite::Statement::Statement(const std::string &sql, bool onbellekli)
{
    DatabaseSlot &s = slot();
    if (!s.db) {
        m_error = QStringLiteral("database is not open");
        return;
    }
    if (!onbellekli) {
        m_owned = true;
        if (sqlite3_prepare_v2(s.db, sql.c_str(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
            m_error = errorOf(s.db);
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        } else if (!m_stmt) {
            m_error = QStringLiteral("empty statement");
        }
        return;
    }
    auto it = s.statements.find(sql);
    if (it != s.statements.end() && !it->second.inUse) {
        it->second.inUse = true;
        m_stmt = it->second.stmt;
        m_cached = &it->second;
        s.odunc.push_back(&it->second);
        return;
    }
    if (sqlite3_prepare_v2(s.db, sql.c_str(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        m_error = errorOf(s.db);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return;
    }
    if (!m_stmt) {
        m_error = QStringLiteral("empty statement");
        return;
    }
    if (it == s.statements.end() && s.statements.size() < kStatementCacheLimit) {
        auto *c = &s.statements.emplace(sql, CachedStatement{m_stmt, true}).first->second;
        c->parametreleriKur();
        m_cached = c;
        s.odunc.push_back(c);
    } else {
        m_owned = true;
    }
}

QevSqlite::Statement::~Statement()
{
    if (!m_stmt)
        return;
    if (m_owned) {
        sqlite3_finalize(m_stmt);
        return;
    }
    auto *c = static_cast<CachedStatement *>(m_cached);
    auto &odunc = slot().odunc;
    const auto o = std::find(odunc.rbegin(), odunc.rend(), c);
    if (o == odunc.rend())
        return; // the database was closed meanwhile, and the statement with it
    odunc.erase(std::next(o).base());
    sqlite3_reset(m_stmt);
    // The values stay bound for the next use only when this one bound every parameter
    // through bindJson, so what is remembered is what is bound.
    if (c->buKullanimda.empty()
        || std::find(c->buKullanimda.begin(), c->buKullanimda.end(), char(0)) != c->buKullanimda.end()) {
        sqlite3_clear_bindings(m_stmt);
        std::fill(c->bagli.begin(), c->bagli.end(), Json(Json::value_t::discarded));
    }
    std::fill(c->buKullanimda.begin(), c->buKullanimda.end(), char(0));
    c->inUse = false;
}

namespace {

// The cached statement in use on the opening thread that `st` is; none for any other.
CachedStatement *oduncDeyim(sqlite3_stmt *st)
{
    DatabaseSlot &s = slot();
    if (std::this_thread::get_id() != s.sahip)
        return nullptr;
    for (auto it = s.odunc.rbegin(); it != s.odunc.rend(); ++it)
        if ((*it)->stmt == st)
            return *it;
    return nullptr;
}

} // namespace

std::shared_ptr<const void> QevDeyimEki::oku(sqlite3_stmt *st)
{
    const CachedStatement *c = oduncDeyim(st);
    if (!c || c->turetilenHazirlanma != sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0))
        return nullptr;
    return c->turetilen;
}

void QevDeyimEki::koy(sqlite3_stmt *st, std::shared_ptr<const void> ek)
{
    CachedStatement *c = oduncDeyim(st);
    if (!c)
        return;
    c->turetilen = std::move(ek);
    c->turetilenHazirlanma = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
}

namespace {

// The same value bound the same way: the same kind, a real of the same bits.
bool ayniBaglanir(const Json &a, const Json &b)
{
    if (a.type() != b.type() || a.is_discarded())
        return false;
    if (a.is_number_float())
        return std::bit_cast<std::uint64_t>(a.get<double>()) == std::bit_cast<std::uint64_t>(b.get<double>());
    return a == b;
}

bool hatirlanir(const Json &v)
{
    if (v.is_string())
        return v.get_ref<const std::string &>().size() <= kHatirlananBoyut;
    if (v.is_binary())
        return v.get_binary().size() <= kHatirlananBoyut;
    return true;
}

} // namespace

bool QevSqlite::bindJson(sqlite3_stmt *st, int index, const Json &v, QString *error)
{
    // A cached statement that holds this very value at this parameter keeps it.
    CachedStatement *c = oduncDeyim(st);
    const size_t yer = size_t(index - 1);
    if (c && (index < 1 || yer >= c->bagli.size()))
        c = nullptr;
    if (c) {
        if (ayniBaglanir(c->bagli[yer], v)) {
            c->buKullanimda[yer] = 1;
            return true;
        }
        c->bagli[yer] = Json(Json::value_t::discarded);
    }
    int rc = SQLITE_OK;
    switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        rc = sqlite3_bind_null(st, index);
        break;
    case Json::value_t::boolean:
        rc = sqlite3_bind_int(st, index, v.get<bool>() ? 1 : 0);
        break;
    case Json::value_t::number_integer:
        rc = sqlite3_bind_int64(st, index, v.get<std::int64_t>());
        break;
    case Json::value_t::number_unsigned: {
        const auto u = v.get<std::uint64_t>();
        rc = u > std::uint64_t(INT64_MAX) ? sqlite3_bind_double(st, index, double(u))
                                          : sqlite3_bind_int64(st, index, std::int64_t(u));
        break;
    }
    case Json::value_t::number_float:
        rc = sqlite3_bind_double(st, index, v.get<double>());
        break;
    case Json::value_t::string: {
        const auto &s = v.get_ref<const std::string &>();
        rc = sqlite3_bind_text(st, index, s.data(), int(s.size()), SQLITE_TRANSIENT);
        break;
    }
    case Json::value_t::binary: {
        const auto &b = v.get_binary();
        rc = sqlite3_bind_blob(st, index, b.data(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case Json::value_t::array:
    case Json::value_t::object:
        if (error)
            *error = QStringLiteral("a %1 cannot be stored in a column").arg(QString::fromUtf8(v.type_name()));
        return false;
    }
    if (rc != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    if (c && hatirlanir(v)) {
        c->bagli[yer] = v;
        c->buKullanimda[yer] = 1;
    }
    return true;
}

bool QevSqlite::columnNamesUnique(sqlite3_stmt *st)
{
    std::unordered_set<std::string_view> seen;
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
        const char *name = sqlite3_column_name(st, i);
        if (!seen.insert(name ? name : "").second)
            return false;
    }
    return true;
}

namespace {

// Appends the current row's column `i` under `ad`: integer, real, text, binary or null,
// each value made in its place. The caller holds the connection's lock, so each call here
// takes it again at no cost; a null column (most of a wide row) takes one call.
void sutunEkle(Json::object_t &obj, const std::string &ad, sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        obj.emplace_back(ad, std::int64_t(sqlite3_column_int64(st, i)));
        break;
    case SQLITE_FLOAT:
        obj.emplace_back(ad, sqlite3_column_double(st, i));
        break;
    case SQLITE_TEXT: {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        obj.emplace_back(ad, std::string(t, size_t(sqlite3_column_bytes(st, i))));
        break;
    }
    case SQLITE_BLOB: {
        const auto *p = static_cast<const std::uint8_t *>(sqlite3_column_blob(st, i));
        obj.emplace_back(ad, Json::binary(std::vector<std::uint8_t>(p, p + sqlite3_column_bytes(st, i))));
        break;
    }
    default:
        obj.emplace_back(ad, nullptr);
        break;
    }
}

// Reads the rows of one statement into maps. The column names are the statement's: they
// are read once at its first row, not for every row of a wide table (and not at all when
// it has none); a result with two columns of one name keeps the last value at the place
// of the first, as a map does.
class SatirOkuyucu
{
public:
    explicit SatirOkuyucu(sqlite3_stmt *st) : m_st(st), m_mutex(sqlite3_db_mutex(sqlite3_db_handle(st))) {}

    // The statement's current row.
    Json satir()
    {
        if (!m_adlarOkundu)
            adlariOku();
        Json row = Json::object();
        auto &obj = row.get_ref<Json::object_t &>();
        obj.reserve(m_adlar.size());
        // The connection's lock is taken once for the row instead of once per column call
        // (a wide table makes hundreds of them); another thread waits a row at most.
        sqlite3_mutex_enter(m_mutex);
        if (m_tekil) {
            for (size_t i = 0; i < m_adlar.size(); ++i)
                sutunEkle(obj, m_adlar[i], m_st, int(i));
        } else {
            // Each column read into a map of its own name, then moved to the place of its name.
            Json::object_t tek;
            for (const std::string &ad : m_adlar)
                obj.emplace_back(ad, nullptr);
            for (size_t i = 0; i < m_yer.size(); ++i) {
                sutunEkle(tek, m_adlar[m_yer[i]], m_st, int(i));
                (obj.begin() + std::ptrdiff_t(m_yer[i]))->second = std::move(tek.back().second);
                tek.clear();
            }
        }
        sqlite3_mutex_leave(m_mutex);
        return row;
    }

private:
    void adlariOku()
    {
        const int n = sqlite3_column_count(m_st);
        m_yer.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            const char *ad = sqlite3_column_name(m_st, i);
            const std::string_view a = ad ? ad : "";
            const auto once = std::find(m_adlar.begin(), m_adlar.end(), a);
            m_yer[size_t(i)] = size_t(once - m_adlar.begin());
            if (once == m_adlar.end())
                m_adlar.emplace_back(a);
        }
        m_tekil = m_adlar.size() == size_t(n);
        m_adlarOkundu = true;
    }

    sqlite3_stmt *m_st;
    sqlite3_mutex *m_mutex;
    bool m_adlarOkundu = false;
    std::vector<std::string> m_adlar; // each name once, in the order of its first column
    std::vector<size_t> m_yer;        // per column, the place of its name in m_adlar
    bool m_tekil = true;
};

} // namespace

Json QevSqlite::rowJson(sqlite3_stmt *st, bool namesUnique)
{
    (void)namesUnique;
    return SatirOkuyucu(st).satir();
}

namespace {

// A prepared statement given its parameters; why it cannot run, or the empty text.
QString deyimiHazirla(QevSqlite::Statement &st, const std::string &sql, const DbParams &params)
{
    if (!st.ok())
        return QStringLiteral("%1 (%2)").arg(st.error(), QString::fromStdString(sql));
    const int expected = sqlite3_bind_parameter_count(st.get());
    if (expected != int(params.size()))
        return QStringLiteral("%1 parameters given, %2 expected (%3)").arg(params.size()).arg(expected).arg(QString::fromStdString(sql));
    for (size_t i = 0; i < params.size(); ++i) {
        QString why;
        if (!QevSqlite::bindJson(st.get(), int(i) + 1, params[i], &why))
            return why.isEmpty() ? QStringLiteral("database error") : why;
    }
    return QString();
}

DbResult<Rows> sorgula(QevSqlite::Statement &st, const std::string &sql, const DbParams &params)
{
    if (const QString why = deyimiHazirla(st, sql, params); !why.isEmpty())
        return DbResult<Rows>::failure(why);
    Rows rows;
    SatirOkuyucu okuyucu(st.get());
    for (;;) {
        const int rc = sqlite3_step(st.get());
        if (rc == SQLITE_ROW) {
            rows.push_back(okuyucu.satir());
            continue;
        }
        if (rc == SQLITE_DONE)
            break;
        return DbResult<Rows>::failure(QStringLiteral("%1 (%2)").arg(errorOf(slot().db), QString::fromStdString(sql)));
    }
    return rows;
}

} // namespace

DbResult<Rows> QevSqlite::query(const std::string &sql, const DbParams &params)
{
    Statement st(sql);
    return sorgula(st, sql, params);
}

DbResult<Rows> QevSqlite::isciSorgusu(const std::string &sql, const DbParams &params)
{
    Statement st(sql, false);
    return sorgula(st, sql, params);
}

namespace {

void jsonMetniYaz(std::string &out, std::string_view t)
{
    // A text that is not UTF-8 is written as the JSON library writes it when it replaces.
    if (!simdjson::validate_utf8(t.data(), t.size())) {
        out += Json(std::string(t)).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    size_t bas = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(t.data() + bas, i - bas);
        bas = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    out.append(t.data() + bas, t.size() - bas);
    out += '"';
}

void jsonSayisiYaz(std::string &out, double d)
{
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    const std::string_view yazi(buf, size_t(r.ptr - buf));
    out += yazi;
    // A whole number keeps its point, as the JSON library writes it ("20.0").
    if (yazi.find_first_of(".e") == std::string_view::npos)
        out += ".0";
}

} // namespace

namespace {

// The rows of a worker query as JSON text into `out`; with `parca`, the text is handed to
// it whenever `out` holds `esik` bytes or more (and at the end) and `out` starts again.
DbStatus jsonSatirlariYaz(const std::string &sql, const DbParams &params, std::string &out, size_t esik,
                          const std::function<void(std::string_view)> *parca)
{
    QevSqlite::Statement st(sql, false);
    if (const QString why = deyimiHazirla(st, sql, params); !why.isEmpty())
        return DbStatus::failure(why);
    const int n = sqlite3_column_count(st.get());
    // Column names as written keys, once; a repeated name keeps its last value, as a map does.
    std::vector<std::string> anahtarlar(static_cast<size_t>(n));
    std::vector<bool> yaz(static_cast<size_t>(n), true);
    for (int i = 0; i < n; ++i) {
        const char *ad = sqlite3_column_name(st.get(), i);
        jsonMetniYaz(anahtarlar[size_t(i)], ad ? ad : "");
        anahtarlar[size_t(i)] += ':';
    }
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (anahtarlar[size_t(i)] == anahtarlar[size_t(j)])
                yaz[size_t(i)] = false;

    const auto ver = [&out, parca] {
        if (parca && !out.empty()) {
            (*parca)(out);
            out.clear();
        }
    };
    out += '[';
    for (bool ilk = true;; ilk = false) {
        const int rc = sqlite3_step(st.get());
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            return DbStatus::failure(QStringLiteral("%1 (%2)").arg(errorOf(slot().db), QString::fromStdString(sql)));
        if (!ilk)
            out += ',';
        out += '{';
        bool ilkAlan = true;
        for (int i = 0; i < n; ++i) {
            if (!yaz[size_t(i)])
                continue;
            if (!ilkAlan)
                out += ',';
            ilkAlan = false;
            out += anahtarlar[size_t(i)];
            switch (sqlite3_column_type(st.get(), i)) {
            case SQLITE_INTEGER: {
                char buf[24];
                const auto r = std::to_chars(buf, buf + sizeof buf, sqlite3_column_int64(st.get(), i));
                out.append(buf, size_t(r.ptr - buf));
                break;
            }
            case SQLITE_FLOAT:
                jsonSayisiYaz(out, sqlite3_column_double(st.get(), i));
                break;
            case SQLITE_TEXT:
                jsonMetniYaz(out, std::string_view(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), i)),
                                                   size_t(sqlite3_column_bytes(st.get(), i))));
                break;
            case SQLITE_BLOB: {
                const auto *p = static_cast<const std::uint8_t *>(sqlite3_column_blob(st.get(), i));
                out += Json::binary(std::vector<std::uint8_t>(p, p + sqlite3_column_bytes(st.get(), i))).dump();
                break;
            }
            default:
                out += "null";
            }
        }
        out += '}';
        if (out.size() >= esik)
            ver();
    }
    out += ']';
    ver();
    return {};
}

} // namespace

DbResult<std::string> QevSqlite::isciSorgusuJsonMetni(const std::string &sql, const DbParams &params)
{
    std::string out;
    const DbStatus yazildi = jsonSatirlariYaz(sql, params, out, std::string::npos, nullptr);
    if (!yazildi)
        return DbResult<std::string>::failure(yazildi.error());
    return out;
}

DbStatus QevSqliteIsci::isciSorgusuJsonParcalari(const std::string &sql, const DbParams &params,
                                                    const std::function<void(std::string_view)> &parca,
                                                    size_t parcaBoyu)
{
    std::string out;
    out.reserve(parcaBoyu + parcaBoyu / 4);
    return jsonSatirlariYaz(sql, params, out, parcaBoyu, &parca);
}

DbResult<std::shared_ptr<QevSatirDeposu>> QevSqliteIsci::isciSorgusuDeposu(const std::string &sql,
                                                                          const DbParams &params, size_t beklenen)
{
    using R = DbResult<std::shared_ptr<QevSatirDeposu>>;
    QevSqlite::Statement st(sql, false);
    if (const QString why = deyimiHazirla(st, sql, params); !why.isEmpty())
        return R::failure(why);
    return deyimDeposu(st.get(), beklenen);
}

QevSqliteIsci::SakliDeyim::~SakliDeyim()
{
    sqlite3_finalize(m_st);
}

DbResult<std::shared_ptr<QevSatirDeposu>> QevSqliteIsci::SakliDeyim::deposu(const std::string &sql,
                                                                          const DbParams &params, size_t beklenen)
{
    using R = DbResult<std::shared_ptr<QevSatirDeposu>>;
    std::lock_guard<std::mutex> kilit(m_kilit);
    sqlite3 *db = slot().db;
    if (!db)
        return R::failure(QStringLiteral("database is not open"));
    // A statement of a closed connection keeps that connection alive until it is
    // finalised, so its handle is never one of a connection opened since.
    if (m_st && (m_sql != sql || sqlite3_db_handle(m_st) != db)) {
        sqlite3_finalize(m_st);
        m_st = nullptr;
        m_bagli.clear();
    }
    if (!m_st) {
        if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &m_st, nullptr) != SQLITE_OK || !m_st) {
            const QString neden = QStringLiteral("%1 (%2)").arg(errorOf(db), QString::fromStdString(sql));
            sqlite3_finalize(m_st);
            m_st = nullptr;
            return R::failure(neden);
        }
        m_sql = sql;
    }
    const int beklenenDeger = sqlite3_bind_parameter_count(m_st);
    if (beklenenDeger != int(params.size()))
        return R::failure(QStringLiteral("%1 parameters given, %2 expected (%3)")
                              .arg(params.size())
                              .arg(beklenenDeger)
                              .arg(QString::fromStdString(sql)));
    // The values it holds are kept (as a cached statement of the window's thread keeps
    // them): binding a LIKE pattern again, even the same one, prepares the statement anew.
    bool ayni = m_bagli.size() == params.size();
    for (size_t i = 0; ayni && i < params.size(); ++i)
        ayni = ayniBaglanir(m_bagli[i], params[i]) && hatirlanir(params[i]);
    if (!ayni) {
        m_bagli.clear();
        for (size_t i = 0; i < params.size(); ++i) {
            QString neden;
            if (!QevSqlite::bindJson(m_st, int(i) + 1, params[i], &neden))
                return R::failure(neden.isEmpty() ? QStringLiteral("database error") : neden);
        }
        m_bagli = params;
    }
    return deyimDeposu(m_st, beklenen);
}

DbResult<std::shared_ptr<QevSatirDeposu>> QevSqliteIsci::deyimDeposu(sqlite3_stmt *s, size_t beklenen)
{
    using R = DbResult<std::shared_ptr<QevSatirDeposu>>;
    const int n = sqlite3_column_count(s);
    std::vector<std::string> adlar(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const char *ad = sqlite3_column_name(s, i);
        adlar[size_t(i)] = ad ? ad : "";
    }
    sqlite3 *db = sqlite3_db_handle(s);
    sqlite3_mutex *kilit = sqlite3_db_mutex(db);
    auto depo = std::make_shared<QevSatirDeposu>();
    // A very large limit grows as the rows come.
    depo->satirBekle(std::min<size_t>(beklenen, 4096));
    for (;;) {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            const QString neden = QStringLiteral("%1 (%2)").arg(errorOf(db), QString::fromUtf8(sqlite3_sql(s)));
            sqlite3_reset(s);
            return R::failure(neden);
        }
        // The columns of one step read together, as no other statement of the connection
        // can step between them.
        sqlite3_mutex_enter(kilit);
        depo->satirBasla();
        // A column's value read once, its kind and bytes from it (no lock taken per call).
        for (int i = 0; i < n; ++i) {
            const std::string &ad = adlar[size_t(i)];
            sqlite3_value *v = sqlite3_column_value(s, i);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER: depo->tamsayiAlaniKoy(ad, sqlite3_value_int64(v)); break;
            case SQLITE_FLOAT: depo->gercekAlaniKoy(ad, sqlite3_value_double(v)); break;
            case SQLITE_TEXT: {
                const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
                depo->metinAlaniKoy(ad, std::string_view(p, size_t(sqlite3_value_bytes(v))));
                break;
            }
            default: depo->nullAlaniKoy(ad); break;
            }
        }
        sqlite3_mutex_leave(kilit);
    }
    sqlite3_reset(s);
    depo->sikistir();
    return R(std::move(depo));
}

DbResult<std::unique_ptr<QevSqliteIsci::Baglanti>> QevSqliteIsci::Baglanti::ac(SqliteAccess &erisim, const QString &yol)
{
    using R = DbResult<std::unique_ptr<Baglanti>>;
    QString hata;
    sqlite3 *db = erisim.open(yol, &hata);
    if (!db)
        return R::failure(hata.isEmpty() ? QStringLiteral("cannot open %1").arg(yol) : hata);
    std::unique_ptr<Baglanti> b(new Baglanti(db));
    if (!baglantiyiAyarla(db) || sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        b->m_bitti = true; // no transaction to undo
        return R::failure(errorOf(db));
    }
    return R(std::move(b));
}

QevSqliteIsci::Baglanti::~Baglanti()
{
    if (!m_bitti)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
}

quint64 QevSqliteIsci::acilisNo() { return slot().acilisNo; }

QevSqliteIsci::SakliBaglanti::~SakliBaglanti() { kapat(); }

void QevSqliteIsci::SakliBaglanti::kapat()
{
    sqlite3_finalize(m_st);
    m_st = nullptr;
    m_sql.clear();
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
}

DbStatus QevSqliteIsci::SakliBaglanti::yaz(SqliteAccess &erisim, const QString &yol, quint64 acilis,
                                           const std::string &sql, const DbParams &degerler)
{
    std::lock_guard<std::mutex> kilit(m_kilit);
    if (m_db && (m_yol != yol || m_acilis != acilis))
        kapat();
    if (!m_db) {
        QString hata;
        m_db = erisim.open(yol, &hata);
        if (!m_db)
            return DbStatus::failure(hata.isEmpty() ? QStringLiteral("cannot open %1").arg(yol) : hata);
        if (!baglantiyiAyarla(m_db)) {
            const QString neden = errorOf(m_db);
            kapat();
            return DbStatus::failure(neden);
        }
        m_yol = yol;
        m_acilis = acilis;
    }
    if (m_st && m_sql != sql) {
        sqlite3_finalize(m_st);
        m_st = nullptr;
    }
    QString hata;
    if (!m_st) {
        if (sqlite3_prepare_v2(m_db, sql.c_str(), int(sql.size()), &m_st, nullptr) != SQLITE_OK || !m_st) {
            hata = errorOf(m_db);
            kapat(); // opened anew at the next write
            return DbStatus::failure(hata);
        }
        m_sql = sql;
    }
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        hata = errorOf(m_db);
        kapat();
        return DbStatus::failure(hata);
    }
    for (size_t i = 0; i < degerler.size() && hata.isEmpty(); ++i)
        if (!QevSqlite::bindJson(m_st, int(i) + 1, degerler[i], &hata) && hata.isEmpty())
            hata = QStringLiteral("database error");
    if (hata.isEmpty() && sqlite3_bind_parameter_count(m_st) != int(degerler.size()))
        hata = QStringLiteral("%1 parameters given, %2 expected").arg(degerler.size()).arg(sqlite3_bind_parameter_count(m_st));
    if (hata.isEmpty() && sqlite3_step(m_st) != SQLITE_DONE)
        hata = errorOf(m_db);
    sqlite3_reset(m_st);
    // The texts bound (a held sale's lines, some hundred kilobytes) are not kept.
    sqlite3_clear_bindings(m_st);
    if (hata.isEmpty() && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        hata = errorOf(m_db);
    if (!hata.isEmpty()) {
        // The write is undone whole, and the connection opened anew at the next one.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        kapat();
        return DbStatus::failure(hata);
    }
    return {};
}

DbResult<qint64> QevSqliteIsci::Baglanti::calistir(const std::string &sql, const DbParams &degerler)
{
    sqlite3_stmt *st = nullptr;
    QString hata;
    if (m_bitti) {
        hata = QStringLiteral("the transaction is over");
    } else if (sqlite3_prepare_v2(m_db, sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        hata = errorOf(m_db);
    } else {
        for (size_t i = 0; i < degerler.size() && hata.isEmpty(); ++i)
            if (!QevSqlite::bindJson(st, int(i) + 1, degerler[i], &hata) && hata.isEmpty())
                hata = QStringLiteral("database error");
        if (hata.isEmpty() && sqlite3_step(st) != SQLITE_DONE)
            hata = errorOf(m_db);
    }
    sqlite3_finalize(st);
    if (!hata.isEmpty())
        return DbResult<qint64>::failure(hata);
    return qint64(sqlite3_last_insert_rowid(m_db));
}

DbStatus QevSqliteIsci::Baglanti::commit()
{
    if (m_bitti)
        return DbStatus::failure(QStringLiteral("the transaction is over"));
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return DbStatus::failure(errorOf(m_db));
    m_bitti = true;
    return {};
}

DbStatus QevSqlite::exec(const std::string &sql, const DbParams &params) { return DbStatus::of(query(sql, params)); }

DbStatus QevSqlite::execScript(const std::string &sql)
{
    if (!isOpen())
        return DbStatus::failure(QStringLiteral("database is not open"));
    char *msg = nullptr;
    if (sqlite3_exec(slot().db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
        QString e = QString::fromUtf8(msg ? msg : "");
        sqlite3_free(msg);
        return DbStatus::failure(e);
    }
    return {};
}

DbResult<bool> QevSqlite::tableExists(const std::string &table)
{
    auto rows = query("SELECT 1 AS V FROM sqlite_master where type='table' and name=?", {table});
    if (!rows)
        return DbResult<bool>::failure(rows.error());
    return !rows->empty();
}

DbResult<QevSqlite::TableFacts *> QevSqlite::tableFacts(const std::string &table)
{
    using R = DbResult<TableFacts *>;
    DatabaseSlot &d = slot();
    if (!d.db)
        return R::failure(QStringLiteral("database is not open"));
    // SQLite's schema cookie, which every CREATE, ALTER and DROP of any connection changes.
    int version = -1;
    {
        Statement st("PRAGMA schema_version");
        if (!st.ok())
            return R::failure(st.error());
        if (sqlite3_step(st.get()) != SQLITE_ROW)
            return R::failure(lastError());
        version = sqlite3_column_int(st.get(), 0);
    }
    if (d.tablesVersion != version) {
        d.tables.clear();
        d.tablesVersion = version;
    }
    if (auto it = d.tables.find(table); it != d.tables.end())
        return &it->second;
    auto exists = tableExists(table);
    if (!exists)
        return R::failure(exists.error());
    auto rows = query("SELECT name FROM pragma_table_info(?)", {table});
    if (!rows)
        return R::failure(rows.error());
    TableFacts t;
    t.isTable = *exists;
    t.columns.reserve(rows->size());
    for (const Json &r : *rows)
        t.columns.push_back(r.at("name").get<std::string>());
    for (size_t i = 0; i < t.columns.size(); ++i)
        t.position.emplace(t.columns[i], int(i));
    return &(d.tables[table] = std::move(t));
}

DbResult<std::vector<std::string>> QevSqlite::tableColumns(const std::string &table)
{
    auto facts = tableFacts(table);
    if (!facts)
        return DbResult<std::vector<std::string>>::failure(facts.error());
    return (*facts)->columns;
}

// --- transactions ----------------------------------------------------------------------

QevSqlite::Transaction::Transaction(Icindekiler icindekiler)
{
    DatabaseSlot &s = slot();
    if (!s.db) {
        m_error = QStringLiteral("database is not open");
        return;
    }
    m_savepoint = sqlite3_get_autocommit(s.db) == 0;
    if (m_savepoint && s.katilimli) {
        m_katildi = true;
        m_open = true;
        return;
    }
    std::string sql;
    if (m_savepoint) {
        m_name = "qev_sp" + std::to_string(++s.savepointDepth);
        sql = "SAVEPOINT " + m_name;
    } else {
        // The write lock is taken at the start, where the busy wait holds: a transaction
        // that reads first (a table's facts) and writes after would otherwise meet a
        // worker's write with "database is locked" at once, as SQLite never waits to
        // turn a read into a write.
        sql = "BEGIN IMMEDIATE";
    }
    if (sqlite3_exec(s.db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_error = errorOf(s.db);
        if (m_savepoint)
            --s.savepointDepth;
        return;
    }
    m_open = true;
    if (!m_savepoint && icindekiler == Icindekiler::Katilir) {
        m_katilimSahibi = true;
        s.katilimli = true;
        s.katilanBitmedi = false;
    }
}

DbStatus QevSqlite::Transaction::commit()
{
    if (!m_open)
        return DbStatus::failure(m_error.isEmpty() ? QStringLiteral("no transaction") : m_error);
    DatabaseSlot &s = slot();
    const QString yarim = QStringLiteral("a step inside the transaction ended without its commit");
    if (m_katildi) {
        m_open = false;
        if (s.katilanBitmedi)
            return DbStatus::failure(yarim);
        return {};
    }
    if (m_katilimSahibi && s.katilanBitmedi)
        return DbStatus::failure(yarim); // the destructor rolls back
    const std::string sql = m_savepoint ? "RELEASE " + m_name : std::string("COMMIT");
    if (sqlite3_exec(s.db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return DbStatus::failure(errorOf(s.db)); // the destructor rolls back
    m_open = false;
    if (m_savepoint)
        --s.savepointDepth;
    if (m_katilimSahibi)
        s.katilimli = false;
    return {};
}

QevSqlite::Transaction::~Transaction()
{
    if (!m_open)
        return;
    DatabaseSlot &s = slot();
    if (m_katildi) {
        // Its changes stay in the transaction it joined, which can no longer commit.
        s.katilanBitmedi = true;
        return;
    }
    if (m_katilimSahibi) {
        s.katilimli = false;
        s.katilanBitmedi = false;
    }
    if (!s.db)
        return;
    if (m_savepoint) {
        const std::string sql = "ROLLBACK TO " + m_name + "; RELEASE " + m_name;
        sqlite3_exec(s.db, sql.c_str(), nullptr, nullptr, nullptr);
        --s.savepointDepth;
    } else if (sqlite3_get_autocommit(s.db) == 0) {
        sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}
