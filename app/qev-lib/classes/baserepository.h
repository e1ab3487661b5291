#pragma once
// The one generic access path to a table (or view) of the local database. Every business
// class extends it with the name of its table. Rows are maps keyed by column name, in the
// table's column order; a row to write may carry keys that are no columns (they are left
// out), so records can hold fields that their table lacks.
//
// Safety: values always go in as bound parameters; every column name that a caller gives
// (filter and delete keys, bulk keys, the update key) must be a column of the table,
// exactly as the table spells it, before it goes into a statement. An empty filter or
// delete map is refused (it would otherwise mean "every row").
#include "dbresult.h"
#include "qevjson.h"
#include "qevsqlite.h"
#include "rowsource.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Named arguments of BaseRepository::getAll and insertOrUpdate.
class Record;

struct RepositoryGetAllArgs
{
    std::optional<Json> entity{}; // column -> value, ANDed in map order
    std::optional<int> take{};    // row limit of this read (default: rowLimit())
    bool takeDahil = true;      // false: no limit at all
};

struct RepositoryUpsertArgs
{
    bool insert = false;
    std::string prmTableName{}; // another table for this call
};

class BaseRepository
{
public:
    explicit BaseRepository(std::string tableName);
    virtual ~BaseRepository() = default;

    const std::string &tableName() const { return m_table; }
    // The default number of rows of a filtered read (device setting LIST_AMOUNT).
    int rowLimit() const { return m_rowLimit; }

    using GetAllArgs = RepositoryGetAllArgs;
    // select * from <table> [where k=? and ...] [LIMIT n]; document lines, headers and
    // price-list rows (VW_ORDER_LINE, M_ITEM_PRICE_LIST, M_ORDER_LINE, M_ORDER_FICHE) are
    // never limited. A null filter value matches no row.
    DbResult<Rows> getAll(const GetAllArgs &args = {}) const;
    // select * from <table> where <whereText> with `params` bound to its "?" marks.
    // Callers put outside values into `params`, never into the text.
    DbResult<Rows> getAllWithSpecificQuery(const std::string &whereText, const DbParams &params = {},
                                           bool takeDahil = true) const;
    // The statement of that read (for a worker that runs it on its own).
    std::string specificQuerySql(const std::string &whereText, bool takeDahil = true) const;
    // Every row whose `column` (a column of the table) holds one of `values`, each value
    // bound on its own, `inParcasi` values per statement, a value named twice read once;
    // no limit. No values read nothing and run no statement.
    DbResult<Rows> getAllIn(const std::string &column, const std::vector<qint64> &values) const;
    static constexpr size_t inParcasi = 500;

    using UpsertArgs = RepositoryUpsertArgs;
    // "replace into" of the row's non-null entries whose key is a column (case-sensitive).
    // With `insert` the new row's id comes back; nullopt when the table does not exist.
    // Replacing an existing row empties every column the map leaves out.
    DbResult<std::optional<qint64>> insertOrUpdate(const Json &row, const UpsertArgs &args = {}) const;
    // The same for a record: its non-null fields that are columns, in the order of its map
    // (`toJson`), the statement and the values as the map's would be, with no map made.
    DbResult<std::optional<qint64>> insertOrUpdate(const Record &row, const UpsertArgs &args = {}) const;
    // Writes a record back without touching the columns it does not carry: UPDATE of the
    // row's own columns (nulls included) where `keyColumn` equals the row's own key.
    // Answers the number of rows changed.
    DbResult<qint64> updateOwnColumns(const Json &row, const std::string &keyColumn = "PK_ID") const;

    // delete from <table> where k=? and ...; a document line deleted by its PK_ID leaves an
    // audit row in M_LOG (in the same transaction as the delete).
    DbStatus delete_(const Json &where) const;
    DbStatus deleteAll() const;

    // One batch, one transaction, one prepared statement per column set: all rows or none.
    DbStatus bulkInsert(RowSource &rows) const;
    DbStatus bulkInsert(const std::vector<Json> &rows) const;
    DbStatus bulkUpdate(RowSource &rows, const std::string &key) const;
    DbStatus bulkUpdate(const std::vector<Json> &rows, const std::string &key) const;
    // operation 1 insert, 2 update on `where`.
    DbStatus bulkOperation(RowSource &rows, int operation, const std::string &where = {}) const;

    // A bulk write done in parts, for a caller that lets the event loop run between them
    // (a download of hundreds of thousands of rows). Each part runs in the caller's
    // transaction; the prepared statements are kept from part to part.
    class BulkSession
    {
    public:
        ~BulkSession();
        BulkSession(const BulkSession &) = delete;
        BulkSession &operator=(const BulkSession &) = delete;
        // Writes rows of the source until it has none left (true) or `durdur` answers true
        // before the next row (false: call again to go on). The first error ends the
        // session: the caller rolls its transaction back.
        DbResult<bool> yaz(RowSource &rows, const std::function<bool()> &durdur = {});
        qint64 satirSayisi() const { return m_satir; }

        struct Writer;

    private:
        friend class BaseRepository;
        BulkSession() = default;
        std::unique_ptr<Writer> m_writer;
        qint64 m_satir = 0;
        QString m_hata;
    };
    // operation 1 insert, 2 update on `key`; nullptr when the table does not exist.
    DbResult<std::unique_ptr<BulkSession>> bulkSession(int operation, const std::string &key = {}) const;

    DbResult<std::vector<std::string>> getTableColumns() const;
    DbResult<bool> getTableCheck() const;

    DbResult<Rows> execRawQuery(const std::string &sql, const DbParams &params = {}) const;
    DbResult<Rows> execRawQuerySelect(const std::string &sql, const DbParams &params = {}) const;

    // The device setting LIST_AMOUNT (the default row limit), read at construction.
    static int listAmountSetting();

private:
    DbResult<std::vector<std::string>> checkedKeys(const Json &map, const char *what) const;
    bool limited() const;

    std::string m_table;
    int m_rowLimit;
};
