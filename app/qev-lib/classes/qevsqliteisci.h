#pragma once
// Database calls of a worker thread beside those of `QevSqlite` (isciSorgusu and the
// like): a query's rows written out in pieces, and a write done in one transaction of a
// connection of the worker's own.
#include "qevsqlite.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class QevSatirDeposu;
class SqliteAccess;
struct sqlite3;
struct sqlite3_stmt;

namespace QevSqliteIsci {

// A worker query's rows as the JSON text of `QevSqlite::isciSorgusuJsonMetni`, handed to
// `parca` in order, in pieces of about `parcaBoyu` bytes, as they are written: a caller
// that encodes the text further (a form body of a hundred megabytes) never holds the whole
// text as well. On a failure the pieces given so far are incomplete.
DbStatus isciSorgusuJsonParcalari(const std::string &sql, const DbParams &params,
                                  const std::function<void(std::string_view)> &parca, size_t parcaBoyu = 64 * 1024);

// A worker query's rows straight into a row store (no map per row): each column a field
// of its name, integers, reals, texts and nulls as the database holds them (a blob as
// null). A result with two columns of one name keeps the last value. `beklenen`: as for
// `deyimDeposu`.
DbResult<std::shared_ptr<QevSatirDeposu>> isciSorgusuDeposu(const std::string &sql, const DbParams &params = {},
                                                            size_t beklenen = 0);
// The same from a statement prepared and bound by its caller (a cached one of the window's
// thread, its values kept for the next reading): stepped to its end, then reset.
// `beklenen`: the rows expected at most (the query's limit), given room at once.
DbResult<std::shared_ptr<QevSatirDeposu>> deyimDeposu(sqlite3_stmt *st, size_t beklenen = 0);

// A worker's reading kept prepared for the next one of its owner (a screen's list, read
// again at every search): the same text again is bound and stepped without SQLite
// preparing it anew. Its readings run one at a time; after the database was opened anew
// the statement is prepared again on the new connection. Shared by the readings in
// flight, it is finalised with the last of them.
class SakliDeyim
{
public:
    SakliDeyim() = default;
    ~SakliDeyim();
    SakliDeyim(const SakliDeyim &) = delete;
    SakliDeyim &operator=(const SakliDeyim &) = delete;

    // `isciSorgusuDeposu` through the kept statement.
    DbResult<std::shared_ptr<QevSatirDeposu>> deposu(const std::string &sql, const DbParams &params,
                                                     size_t beklenen = 0);

private:
    std::mutex m_kilit;
    std::string m_sql;
    sqlite3_stmt *m_st = nullptr;
    DbParams m_bagli;
};

// A connection of a worker's own to the database file, its write in one immediate
// transaction (busy timeout 5 s, synchronous FULL): the other statements of the program
// never share it, and a failure or a crash leaves the write whole or not made at all.
// Dropped without `commit`, the write is undone.
class Baglanti
{
public:
    // Opens `yol` through `erisim` (taken on the opening thread) and begins the transaction.
    static DbResult<std::unique_ptr<Baglanti>> ac(SqliteAccess &erisim, const QString &yol);
    ~Baglanti();
    Baglanti(const Baglanti &) = delete;
    Baglanti &operator=(const Baglanti &) = delete;

    // Runs one statement with its values; the row id of the last row it inserted.
    DbResult<qint64> calistir(const std::string &sql, const DbParams &degerler = {});
    DbStatus commit();
    // The connection, for what its statements need registered on it (a function).
    sqlite3 *handle() const { return m_db; }

private:
    explicit Baglanti(sqlite3 *db) : m_db(db) {}
    sqlite3 *m_db;
    bool m_bitti = false;
};

// Counts the openings and closings of the program's database (read on the window's
// thread): a connection kept from an earlier number may hold a file that is no longer the
// program's.
quint64 acilisNo();

// A worker's connection of its own kept for the writes of one owner that follow each other
// (a held sale's copy at every scan): opening a connection reads the whole schema, which
// costs as much as the write. Each write is one immediate transaction (synchronous FULL,
// as Baglanti's), its statement kept prepared. The connection is opened at the first write,
// again when the database was opened anew since (`acilis`: acilisNo(), taken on
// the window's thread) or the file is another, and after a failed write. Writes run one at
// a time; it closes with its last owner.
class SakliBaglanti
{
public:
    SakliBaglanti() = default;
    ~SakliBaglanti();
    SakliBaglanti(const SakliBaglanti &) = delete;
    SakliBaglanti &operator=(const SakliBaglanti &) = delete;

    DbStatus yaz(SqliteAccess &erisim, const QString &yol, quint64 acilis, const std::string &sql,
                 const DbParams &degerler);

private:
    void kapat();
    std::mutex m_kilit;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_st = nullptr;
    std::string m_sql;
    QString m_yol;
    quint64 m_acilis = 0;
};

} // namespace QevSqliteIsci
