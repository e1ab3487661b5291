#pragma once
// The local database: one SQLite file, `Lumar_V5.db` in the folder `db` of the
// application-support directory, opened once at start-up through the database access
// facility and kept in one process-wide handle. Every table repository runs on it.
//
// SQLite runs synchronously on the UI thread (a call is fast; bulk writes go in one
// transaction with one prepared statement reused), so the calls here answer at once with
// a value: success, rows, or the database's error. Statements are prepared once and kept
// by their text; values always go in as bound parameters.
//
// Tables: each record supplies its table text (qevrecord.h); the creation list below
// gives their order, each text followed directly by ortakAlanlarGetir(). A table that
// exists is never altered; only missing tables and missing indexes are created.
#include "dbresult.h"
#include "qevjson.h"

#include <QString>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

using Rows = std::vector<Json>;
using DbParams = std::vector<Json>;

class RecordSchema;

class QevSqlite
{
public:
    // Opens (creating the file and its folder when missing) and creates every missing
    // table in one transaction. Opening again replaces (and closes) the previous handle.
    static DbStatus createAndOpenDatabase();
    // The common columns that complete every table text, with the closing parenthesis.
    static std::string ortakAlanlarGetir();
    // Drops the resettable tables in one transaction; does not create them again.
    static DbStatus sifirlanacakTablolariSil();
    // How long a connection of the program waits for another connection's writer before
    // its statement fails with "database is locked": every connection sets it.
    static constexpr int mesgulBeklemeMs = 5000;

    // <application support>/db/Lumar_V5.db (also what the backup shares).
    static QString databasePath();
    static bool isOpen();
    static sqlite3 *handle();
    // Closes the handle (the end of the process, and between tests).
    static void closeDatabase();

    // The table names of the creation list, in order (39 statements, M_IMAGE twice).
    static const std::vector<std::string> &creationOrder();
    // The creation statements of the tables whose records are built, in list order.
    static std::vector<std::string> creationStatements();
    // The tables the reset drops, in order (44 statements).
    static const std::vector<std::string> &resetTables();
    // Indexes on the keys the downloads update by and the document tables are read by:
    // {table, columns}, named IX_<table>_<columns joined by _>, created when the table and
    // all its columns exist.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> &keyIndexes();
    // Indexes on the keys and states that the documents' reads and counts look up by
    // (a document's lines, the unsent ones, a customer's), made with the schema and added
    // to an older file when it opens.
    struct Index
    {
        std::string name;
        std::string table;
        std::vector<std::string> columns; // a column, or the length of one: "length(COLUMN)"
    };
    static const std::vector<Index> &documentIndexes();

    // Runs one statement with bound parameters; a SELECT (or any statement with result
    // columns) answers its rows, each a map from column name to value.
    static DbResult<Rows> query(const std::string &sql, const DbParams &params = {});
    // `query` for a worker thread while the opening thread waits for it (or runs other
    // statements: the connection is serialised): its statement is its own, not cached.
    static DbResult<Rows> isciSorgusu(const std::string &sql, const DbParams &params = {});
    // The same rows as the JSON text of a list of maps, written straight from the columns
    // (for a body of tens of thousands of rows): what `Json(rows).dump()` gives, except
    // that bytes of a text that are not UTF-8 become U+FFFD instead of failing.
    static DbResult<std::string> isciSorgusuJsonMetni(const std::string &sql, const DbParams &params = {});
    static DbStatus exec(const std::string &sql, const DbParams &params = {});
    // Runs statements that take no parameters, separated by ";" (schema work).
    static DbStatus execScript(const std::string &sql);
    // Last error text of the handle.
    static QString lastError();
    // `name` as it may stand in a statement: in double quotes when it is an SQL keyword or
    // no plain identifier.
    static std::string quoteName(const std::string &name);
    // Whether a table of this name exists; its column names in order.
    static DbResult<bool> tableExists(const std::string &table);
    static DbResult<std::vector<std::string>> tableColumns(const std::string &table);
    // What the writes and filters of a table need to know of it, kept while the schema
    // stays as it is: read again after any create, alter or drop (of any connection), and
    // dropped when the database closes. The pointer holds until the next call here.
    struct TableFacts
    {
        bool isTable = false;             // a table (no view) of exactly this name exists
        std::vector<std::string> columns; // its columns (a view's too) in order; none: no such name
        std::unordered_map<std::string, int> position;
        // Statements the caller made from the facts, by the columns they name.
        std::map<std::vector<int>, std::string> statements;
        // A record schema's fields' columns (-1: none), by the schema.
        std::unordered_map<const RecordSchema *, std::vector<int>> schemaColumns;

        int columnIndex(const std::string &name) const
        {
            auto it = position.find(name);
            return it == position.end() ? -1 : it->second;
        }
    };
    static DbResult<TableFacts *> tableFacts(const std::string &table);

    // Binding and reading shared by the repository's statements.
    static bool bindJson(sqlite3_stmt *st, int index, const Json &value, QString *error);
    // `namesUnique` (see columnNamesUnique) skips the search for a repeated column name.
    static Json rowJson(sqlite3_stmt *st, bool namesUnique = false);
    static bool columnNamesUnique(sqlite3_stmt *st);

    // A prepared statement kept by its text; borrowed for one use and reset afterwards.
    class Statement
    {
    public:
        explicit Statement(const std::string &sql);
        // `onbellekli` false: a statement of its own, outside the cache (which belongs to
        // the thread that opened the database).
        Statement(const std::string &sql, bool onbellekli);
        ~Statement();
        Statement(const Statement &) = delete;
        Statement &operator=(const Statement &) = delete;
        bool ok() const { return m_stmt != nullptr; }
        const QString &error() const { return m_error; }
        sqlite3_stmt *get() const { return m_stmt; }

    private:
        sqlite3_stmt *m_stmt = nullptr;
        void *m_cached = nullptr;
        bool m_owned = false;
        QString m_error;
    };

    // One transaction; nested use becomes a savepoint. Rolled back unless committed.
    class Transaction
    {
    public:
        // How the transactions begun inside this one run, when this one begins the
        // transaction (a nested one keeps savepoints whatever it is given).
        enum class Icindekiler {
            // Each is a savepoint of its own, undone alone when it is not committed.
            Savepoint,
            // Each joins this one: one that ends without its commit leaves this one
            // unable to commit, and it rolls back whole. For a caller that gives the
            // whole transaction up at any failure inside it anyway: no savepoint keeps an
            // image of every page it changes for undoing a part alone.
            Katilir,
        };
        explicit Transaction(Icindekiler icindekiler = Icindekiler::Savepoint);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        bool ok() const { return m_error.isEmpty(); }
        const QString &error() const { return m_error; }
        DbStatus commit();

    private:
        bool m_open = false;
        bool m_savepoint = false;
        bool m_katildi = false;      // joined the one around it
        bool m_katilimSahibi = false; // the one that the nested ones join
        std::string m_name;
        QString m_error;
    };
};
