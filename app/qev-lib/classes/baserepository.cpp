/*
 * Reads and writes the rows of one table, building the SQL from column names checked against the
 * database and binding the values as parameters. Single rows go through a shared replace routine
 * whose SQL text is kept with the table's facts, while large sets go through a writer that
 * receives a row field by field and reuses one prepared statement per set of columns. A bulk
 * operation runs in its own transaction; a bulk session leaves the transaction to its caller and
 * can be stopped and continued. Failures come back as results, and a missing table counts as
 * nothing to do for several of the writes.
 */
#include "baserepository.h"

#include "models/m_log.h"
#include "ortaknative.h"
#include "qevlocalstorage.h"
#include "qevdatetime.h"
#include "qevrecordschema.h"
#include "static.h"

#include <algorithm>
#include <sqlite3.h>
#include <unordered_map>

namespace {

QString q(const std::string &s) { return QString::fromStdString(s); }

bool contains(const std::vector<std::string> &names, const std::string &name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

using TableFacts = QevSqlite::TableFacts;

// The replace statements kept for a table: one per list of columns written.
constexpr size_t kReplaceSqlLimit = 32;

} // namespace

namespace {
// The customer table holds its names, numbers and addresses enciphered when the system
// setting SIFRELEME_KULLAN is on: its rows leave the repository deciphered, so no screen,
// print or upload built on a read of it sees cipher text. Writers write only the
// columns they change (balances, the position), never a whole card read here.
DbResult<Rows> okunan(const std::string &tablo, DbResult<Rows> rows)
{
    // Only a repository on this very table matches. Rows of a view or of a raw query that joins it
    // pass through as they were read.
    if (rows && tablo == "M_CLCARD")
        OrtakNative::kartSifreCoz(*rows);
    return rows;
}
} // namespace

// The row limit is read once here, so a repository that lives on does not notice a later change of
// the setting.
BaseRepository::BaseRepository(std::string tableName) : m_table(std::move(tableName)), m_rowLimit(listAmountSetting()) {}

int BaseRepository::listAmountSetting()
{
    const Json &settings = Static::ayarlarJson();
    auto it = settings.find("LIST_AMOUNT");
    // A missing setting and one that is no JSON number both give 100; the text "50" therefore
    // counts as 100, not 50.
    if (it != settings.end() && it->is_number())
        return it->get<int>();
    return 100;
}

bool BaseRepository::limited() const
{
    // These are read whole even when a limit is asked for: with a setting of 100, an order of 130
    // lines still comes back with all 130.
    static const std::vector<std::string> noLimit = {"VW_ORDER_LINE", "M_ITEM_PRICE_LIST", "M_ORDER_LINE",
                                                     "M_ORDER_FICHE"};
    return !contains(noLimit, m_table);
}

DbResult<std::vector<std::string>> BaseRepository::getTableColumns() const { return QevSqlite::tableColumns(m_table); }

DbResult<bool> BaseRepository::getTableCheck() const { return QevSqlite::tableExists(m_table); }

// Names cannot be bound as parameters, so a caller's column names pass through here before they
// enter the SQL. One unknown name refuses the whole map. The keys come back in the map's order,
// which the callers use for both the marks and the values.
DbResult<std::vector<std::string>> BaseRepository::checkedKeys(const Json &map, const char *what) const
{
    using R = DbResult<std::vector<std::string>>;
    if (!map.is_object())
        return R::failure(QStringLiteral("%1 of %2 is not a map").arg(QLatin1String(what), q(m_table)));
    // An empty map would leave a `where` with nothing behind it. Reading or deleting all rows has
    // its own way: `getAll` without an entity, and `deleteAll`.
    if (map.empty())
        return R::failure(QStringLiteral("%1 of %2 has no entries").arg(QLatin1String(what), q(m_table)));
    auto facts = QevSqlite::tableFacts(m_table);
    if (!facts)
        return R::failure(facts.error());
    if ((*facts)->columns.empty())
        return R::failure(QStringLiteral("no such table: %1").arg(q(m_table)));
    std::vector<std::string> keys;
    for (const auto &kv : map.get_ref<const Json::object_t &>()) {
        if ((*facts)->columnIndex(kv.first) < 0)
            return R::failure(QStringLiteral("%1 is no column of %2").arg(q(kv.first), q(m_table)));
        keys.push_back(kv.first);
    }
    return keys;
}

DbResult<Rows> BaseRepository::getAll(const GetAllArgs &args) const
{
    std::string sql = "select * from " + QevSqlite::quoteName(m_table);
    DbParams params;
    if (args.entity) {
        auto keys = checkedKeys(*args.entity, "the filter");
        if (!keys)
            return DbResult<Rows>::failure(keys.error());
        sql += " where ";
        for (size_t i = 0; i < keys->size(); ++i) {
            if (i)
                sql += " and ";
            sql += QevSqlite::quoteName((*keys)[i]) + "=?";
            params.push_back(args.entity->at((*keys)[i]));
        }
    }
    // A `take` from the caller goes before the repository's own limit. There is no ORDER BY, so
    // which rows fall within the limit is up to SQLite.
    if (args.takeDahil && limited())
        sql += " LIMIT " + std::to_string(args.take.value_or(m_rowLimit));
    return okunan(m_table, QevSqlite::query(sql, params));
}

DbResult<Rows> BaseRepository::getAllWithSpecificQuery(const std::string &whereText, const DbParams &params,
                                                       bool takeDahil) const
{
    return okunan(m_table, QevSqlite::query(specificQuerySql(whereText, takeDahil), params));
}

// The condition enters the SQL as it stands, so it must not be empty, and values belong in the
// parameters. It may end with an ORDER BY, because the LIMIT is added behind it; a LIMIT of its
// own would clash with that one.
std::string BaseRepository::specificQuerySql(const std::string &whereText, bool takeDahil) const
{
    std::string sql = "select * from " + QevSqlite::quoteName(m_table) + " where " + whereText;
    if (takeDahil && limited())
        sql += " LIMIT " + std::to_string(m_rowLimit);
    return sql;
}

DbResult<Rows> BaseRepository::getAllIn(const std::string &column, const std::vector<qint64> &values) const
{
    if (values.empty())
        return Rows{};
    // The 0 is a filler: only the key of this one-entry map is checked.
    auto keys = checkedKeys(Json{{column, 0}}, "the IN column");
    // Each value once, so a row is read once however often it is named.
    std::vector<qint64> tekil = values;
    std::sort(tekil.begin(), tekil.end());
    tekil.erase(std::unique(tekil.begin(), tekil.end()), tekil.end());
    if (!keys)
        return DbResult<Rows>::failure(keys.error());
    Rows hepsi;
    // The values go out in parts because SQLite limits the parameters of one statement. If a part
    // held 3, then 7 values would make queries of 3, 3 and 1. No row limit applies, and the rows
    // follow neither the order of `values` nor any other promised one.
    for (size_t bas = 0; bas < tekil.size(); bas += inParcasi) {
        const size_t son = std::min(tekil.size(), bas + inParcasi);
        std::string marks;
        DbParams params;
        for (size_t i = bas; i < son; ++i) {
            marks += i == bas ? "?" : ",?";
            params.push_back(tekil[i]);
        }
        auto rows = QevSqlite::query("select * from " + QevSqlite::quoteName(m_table) + " where " +
                                         QevSqlite::quoteName(column) + " IN (" + marks + ")",
                                     params);
        if (!rows)
            return rows;
        for (Json &r : *rows)
            hepsi.push_back(std::move(r));
    }
    // The parts are gathered raw and pass through `okunan` once, together.
    return okunan(m_table, std::move(hepsi));
}

namespace {

// "replace into" `table` of the columns and values `degerler` gives (column indexes into the
// table's facts, each value bound as it is; a text instead is why the row is refused). The
// statement's text is kept with the facts by its columns. Nothing when there is no such table.
template <class Degerler>
DbResult<std::optional<qint64>> degistir(const std::string &table, bool insert, Degerler degerler)
{
    using R = DbResult<std::optional<qint64>>;
    auto found = QevSqlite::tableFacts(table);
    if (!found)
        return R::failure(found.error());
    QevSqlite::TableFacts &facts = **found;
    // This is a success without a value, the same answer as a finished write with `insert` off, so
    // the caller cannot tell the two apart.
    if (!facts.isTable)
        return std::optional<qint64>();
    std::vector<int> written;
    // These point into the caller's row, which must stay unchanged until the statement has run.
    std::vector<const Json *> values;
    if (const std::optional<QString> neden = degerler(facts, written, values))
        return R::failure(*neden);
    if (written.empty())
        return R::failure(QStringLiteral("the row for %1 has no value for any of its columns").arg(q(table)));
    // The order of the columns is part of the key: {0, 2} and {2, 0} get a text each. Rows built
    // the same way therefore share one entry.
    auto sqlIt = facts.statements.find(written);
    if (sqlIt == facts.statements.end()) {
        // The store is emptied before the new text goes in, so the reference taken below never
        // points at a removed entry.
        if (facts.statements.size() >= kReplaceSqlLimit)
            facts.statements.clear();
        std::string names, marks;
        for (int i : written) {
            if (!names.empty()) {
                names += ",";
                marks += ",";
            }
            names += QevSqlite::quoteName(facts.columns[size_t(i)]);
            marks += "?";
        }
        // REPLACE removes a row with the same unique key and inserts a new one. A column not named
        // here thus falls back to its default instead of keeping its old value; `updateOwnColumns`
        // is the way to change only some columns.
        sqlIt = facts.statements
                    .emplace(written, "replace into " + QevSqlite::quoteName(table) + " (" + names + ") values(" + marks
                                          + ") ")
                    .first;
    }
    const std::string &sql = sqlIt->second;

    QevSqlite::Statement st(sql);
    if (!st.ok())
        return R::failure(QStringLiteral("%1 (%2)").arg(st.error(), q(sql)));
    // SQLite counts parameters from 1, hence the + 1.
    for (size_t i = 0; i < values.size(); ++i) {
        QString why;
        if (!QevSqlite::bindJson(st.get(), int(i) + 1, *values[i], &why))
            return R::failure(why);
    }
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        return R::failure(QStringLiteral("%1 (%2)").arg(QevSqlite::lastError(), q(sql)));
    // The row id belongs to the connection, not to this statement, so it must be read before
    // another insert runs.
    if (insert)
        return std::optional<qint64>(sqlite3_last_insert_rowid(QevSqlite::handle()));
    return std::optional<qint64>();
}

} // namespace

DbResult<std::optional<qint64>> BaseRepository::insertOrUpdate(const Json &row, const UpsertArgs &args) const
{
    const std::string &table = args.prmTableName.empty() ? m_table : args.prmTableName;
    return degistir(table, args.insert,
                    [&](const TableFacts &facts, std::vector<int> &written,
                        std::vector<const Json *> &values) -> std::optional<QString> {
                        if (!row.is_object())
                            return QStringLiteral("the row for %1 is not a map").arg(q(table));
                        // The row's non-null values of the table's columns, in the row's order.
                        const auto &entries = row.get_ref<const Json::object_t &>();
                        written.reserve(entries.size());
                        values.reserve(entries.size());
                        for (const auto &kv : entries) {
                            // A null is left out of the statement, so the column takes its
                            // default.
                            if (kv.second.is_null())
                                continue;
                            // A key the table does not have is passed over silently, unlike in
                            // `checkedKeys`, so a row may carry more than the table stores.
                            const int i = facts.columnIndex(kv.first);
                            if (i < 0)
                                continue;
                            written.push_back(i);
                            values.push_back(&kv.second);
                        }
                        return std::nullopt;
                    });
}

DbResult<std::optional<qint64>> BaseRepository::insertOrUpdate(const Record &row, const UpsertArgs &args) const
{
    const std::string &table = args.prmTableName.empty() ? m_table : args.prmTableName;
    return degistir(table, args.insert,
                    [&](TableFacts &facts, std::vector<int> &written,
                        std::vector<const Json *> &values) -> std::optional<QString> {
                        // Each field's column, found once for the schema while the facts last
                        // (a table made anew makes new facts; schemas live as long as the program).
                        const RecordSchema &schema = row.schema();
                        // The first use of a schema creates an empty list here, and the emptiness
                        // is the sign to fill it. An entry of -1 marks a field without a column.
                        std::vector<int> &sutunlar = facts.schemaColumns[&schema];
                        if (sutunlar.empty()) {
                            sutunlar.assign(schema.fields().size(), -1);
                            for (size_t i = 0; i < schema.fields().size(); ++i)
                                sutunlar[i] = facts.columnIndex(schema.fields()[i]->name);
                        }
                        written.reserve(sutunlar.size());
                        values.reserve(sutunlar.size());
                        // `f` is the field's place in the record and `i` its column in the table:
                        // if field 2 is stored in column 5, `sutunlar[2]` is 5. The writer order
                        // also fixes the order of the columns, and with it which kept SQL text is
                        // used.
                        for (const int f : schema.writerOrder()) {
                            const Json &v = row.at(size_t(f));
                            const int i = sutunlar[size_t(f)];
                            if (v.is_null() || i < 0)
                                continue;
                            written.push_back(i);
                            values.push_back(&v);
                        }
                        return std::nullopt;
                    });
}

// Sets only the columns the row names and leaves the rest of the stored row alone. Unlike
// `insertOrUpdate` it also writes nulls, so a null in the row clears its column. The answer is the
// number of rows changed, 0 when the key matches none.
DbResult<qint64> BaseRepository::updateOwnColumns(const Json &row, const std::string &keyColumn) const
{
    using R = DbResult<qint64>;
    if (!row.is_object())
        return R::failure(QStringLiteral("the row for %1 is not a map").arg(q(m_table)));
    auto facts = QevSqlite::tableFacts(m_table);
    if (!facts)
        return R::failure(facts.error());
    if ((*facts)->columnIndex(keyColumn) < 0)
        return R::failure(QStringLiteral("%1 is no column of %2").arg(q(keyColumn), q(m_table)));
    auto key = row.find(keyColumn);
    // A null key is refused because `=` is never true for NULL, and the update would silently
    // match nothing.
    if (key == row.end() || key->is_null())
        return R::failure(QStringLiteral("the row for %1 has no %2").arg(q(m_table), q(keyColumn)));
    std::string set;
    DbParams params;
    for (const auto &kv : row.get_ref<const Json::object_t &>()) {
        if (kv.first == keyColumn || (*facts)->columnIndex(kv.first) < 0)
            continue;
        if (!params.empty())
            set += ", ";
        set += QevSqlite::quoteName(kv.first) + " = ?";
        params.push_back(kv.second);
    }
    if (params.empty())
        return qint64(0);
    // The key's mark stands in the WHERE part behind all the SET marks, so its value must be added
    // last.
    params.push_back(*key);
    auto done = QevSqlite::query("UPDATE " + QevSqlite::quoteName(m_table) + " SET " + set + " WHERE "
                                     + QevSqlite::quoteName(keyColumn) + " = ?",
                                 params);
    if (!done)
        return R::failure(done.error());
    // SQLite also counts a matched row whose new values equal the old ones.
    return qint64(sqlite3_changes(QevSqlite::handle()));
}

DbStatus BaseRepository::delete_(const Json &where) const
{
    auto keys = checkedKeys(where, "the delete condition");
    if (!keys)
        return DbStatus::failure(keys.error());

    // The returns before the commit at the end leave without committing, so an audit row is not
    // kept without its delete.
    QevSqlite::Transaction tx;
    if (!tx.ok())
        return DbStatus::failure(tx.error());

    auto pk = where.find("PK_ID");
    if (m_table == "M_ORDER_LINE" && pk != where.end() && !pk->is_null()) {
        // The audit row describes the line this delete really removes: it is read with the
        // whole condition, and written in the same transaction as the delete.
        auto lines = getAll({.entity = where, .takeDahil = false});
        if (!lines)
            return DbStatus::failure(lines.error());
        if (!lines->empty()) {
            const Json &line = lines->front();
            // A column the line lacks gives null, which `insertOrUpdate` then leaves out of the
            // audit row.
            auto value = [&line](const char *k) {
                auto it = line.find(k);
                return it == line.end() ? Json() : *it;
            };
            M_LOG log;
            const Json user = QevLocalStorage().storagePersonelGetirMapped().value_or(Json());
            // -1 stands for no known user: nobody is stored, or the stored ID is no integer.
            Json userId = -1;
            if (user.is_object() && user.contains("ID") && user.at("ID").is_number_integer())
                userId = user.at("ID");
            log.set("KULLANICI_ID", userId);
            log.set("SIPARIS_ID", value("ORDFICHEREF"));
            log.set("CARI_ID", value("CLIENTREF"));
            log.set("URUN_ID", value("STOCKREF"));
            log.set("BIRIM_DETAY_ID", value("UOMREF"));
            log.set("MIKTAR", value("AMOUNT"));
            log.set("FIYAT", value("PRICE"));
            log.setDateTime("ISLEM_TARIHI", QevDateTime::now());
            log.set("IS_SYNC", 0);
            log.set("LOG_TURU", 0);
            // The repository's own table is M_ORDER_LINE here, so the target is named. If M_LOG
            // does not exist the write succeeds without doing anything and the delete goes on.
            auto written = insertOrUpdate(log.toJson(), {.prmTableName = "M_LOG"});
            if (!written)
                return DbStatus::failure(written.error());
        }
    }

    std::string sql = "delete from " + QevSqlite::quoteName(m_table) + " where ";
    DbParams params;
    for (size_t i = 0; i < keys->size(); ++i) {
        if (i)
            sql += " and ";
        sql += QevSqlite::quoteName((*keys)[i]) + "=?";
        params.push_back(where.at((*keys)[i]));
    }
    auto done = QevSqlite::exec(sql, params);
    if (!done)
        return done;
    return tx.commit();
}

// Runs a single statement and writes no audit rows, whatever the table is.
DbStatus BaseRepository::deleteAll() const { return QevSqlite::exec("delete from " + QevSqlite::quoteName(m_table)); }

DbResult<Rows> BaseRepository::execRawQuery(const std::string &sql, const DbParams &params) const
{
    // An empty text is no failure; it answers with no rows.
    if (sql.empty())
        return Rows();
    return QevSqlite::query(sql, params);
}

DbResult<Rows> BaseRepository::execRawQuerySelect(const std::string &sql, const DbParams &params) const
{
    return execRawQuery(sql, params);
}

// --- bulk writes -----------------------------------------------------------------------

namespace {

// Collects one row's fields by column and writes it through a statement prepared once per
// set of columns (rows of one download all carry the same set: one statement).
class BulkWriter final : public RowSink
{
public:
    // The sizes come from the member `m_columns`, since the parameter has been moved from by then.
    // This works because `m_columns` is declared before the members sized by it.
    BulkWriter(std::string table, std::vector<std::string> columns, int operation, std::string key)
        : m_table(std::move(table)), m_columns(std::move(columns)), m_operation(operation), m_key(std::move(key)),
          m_values(m_columns.size()), m_present(m_columns.size(), '0')
    {
        for (size_t i = 0; i < m_columns.size(); ++i)
            m_index.emplace(m_columns[i], int(i));
        if (m_operation == 2) {
            auto it = m_index.find(m_key);
            m_keyIndex = it == m_index.end() ? -1 : it->second;
        }
    }

    ~BulkWriter() override
    {
        for (auto &[mask, st] : m_statements)
            sqlite3_finalize(st);
    }

    void field(std::string_view name, const DbValue &value) override
    {
        // Rows of one source name their fields in the same order: the k-th field of this
        // row is most likely the k-th of the last, so one comparison replaces the lookup.
        int i;
        // After a row A, B, C, a row A, C matches at place 0, misses at place 1, looks C up and
        // remembers it there for the next row.
        const size_t k = m_fieldPos++;
        if (k < m_pattern.size() && m_pattern[k].first == name) {
            i = m_pattern[k].second;
        } else {
            auto it = m_index.find(name);
            i = it == m_index.end() ? -1 : it->second;
            if (k >= m_pattern.size())
                m_pattern.resize(k + 1);
            m_pattern[k] = {std::string(name), i};
        }
        if (i < 0)
            return;
        // Only the first error is kept. The row is not stopped here; `writeRow` refuses it before
        // anything runs.
        if (value.type == DbValue::Type::Unstorable && m_error.isEmpty())
            m_error = QStringLiteral("a list or map cannot be stored in %1").arg(q(m_columns[size_t(i)]));
        // A field given twice is listed once, and its later value wins.
        if (m_present[size_t(i)] == '0') {
            m_present[size_t(i)] = '1';
            m_touched.push_back(i);
        }
        m_values[size_t(i)] = value;
        // Most rows carry the columns of the row before: the value goes straight into the
        // statement of that row; the row's end tells whether its columns were the same.
        if (m_last) {
            if (const int p = m_param[size_t(i)]; p > 0)
                bind(m_last, p, value);
            else
                m_baskaSutunlar = true;
        }
    }

    // Writes the row gathered by `field` and clears the gathering state for the next one. After a
    // failure that state is left as it is, so the writer must not be used further.
    bool writeRow(qint64 rowNumber)
    {
        if (!m_error.isEmpty())
            return false;
        if (m_touched.empty()) {
            m_error = QStringLiteral("row %1 for %2 has no column of the table").arg(rowNumber).arg(q(m_table));
            return false;
        }
        // An update never sets its key: the row keeps it anyway, and setting the row id
        // (even to itself) makes SQLite rewrite the row and every index entry of it. A
        // row that carries nothing but its key changes nothing.
        const bool anahtarAtla = m_operation == 2 && m_keyIndex >= 0;
        if (anahtarAtla && m_touched.size() == 1 && m_touched.front() == m_keyIndex) {
            m_present[size_t(m_keyIndex)] = '0';
            m_touched.clear();
            m_fieldPos = 0;
            m_baskaSutunlar = false;
            return true;
        }
        sqlite3_stmt *st = nullptr;
        // `m_baskaSutunlar` catches a column the last statement lacks, and the mask catches one
        // that this row lacks. The mask is also what notices a key that comes or goes, because an
        // update has a parameter for its key in either case.
        if (m_last && !m_baskaSutunlar && m_present == m_lastMask) {
            // Every column of the statement was bound as its field came.
            st = m_last;
            // A row without its key must not reuse the key still bound from before. With NULL in
            // the WHERE part it matches no row.
            if (m_operation == 2 && (m_keyIndex < 0 || m_present[size_t(m_keyIndex)] != '1'))
                bind(st, m_keyParam, DbValue::null());
        } else {
            st = statementFor(m_present);
            if (!st)
                return false;
            // The fields were bound to another statement or to none, so everything is bound again.
            // Parameters follow the column order of the table, not the order the fields came in,
            // exactly as `statementFor` numbers them.
            int p = 1;
            for (size_t i = 0; i < m_columns.size(); ++i)
                if (m_present[i] == '1' && !(anahtarAtla && int(i) == m_keyIndex))
                    bind(st, p++, m_values[i]);
            if (m_operation == 2)
                bind(st, p, m_keyIndex >= 0 && m_present[size_t(m_keyIndex)] == '1' ? m_values[size_t(m_keyIndex)]
                                                                                     : DbValue::null());
        }
        m_baskaSutunlar = false;
        const int rc = sqlite3_step(st);
        // The reset readies the statement for the next row but keeps its bindings. That does no
        // harm, as each row that reuses it binds all its parameters anew.
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) {
            m_error = QStringLiteral("%1 (row %2 of %3)").arg(QevSqlite::lastError()).arg(rowNumber).arg(q(m_table));
            return false;
        }
        // Only the marks this row set are cleared, which is cheap for wide tables. Old entries in
        // `m_values` stay, but are not read while their mark is '0'.
        for (int i : m_touched)
            m_present[size_t(i)] = '0';
        m_touched.clear();
        m_fieldPos = 0;
        return true;
    }

    const QString &error() const { return m_error; }

private:
    static void bind(sqlite3_stmt *st, int p, const DbValue &v)
    {
        switch (v.type) {
        case DbValue::Type::Integer:
            sqlite3_bind_int64(st, p, v.i);
            break;
        case DbValue::Type::Real:
            sqlite3_bind_double(st, p, v.d);
            break;
        case DbValue::Type::Text:
            // SQLITE_STATIC makes SQLite keep the pointer and copy nothing, so the bytes must stay
            // in place until the row's step is done.
            sqlite3_bind_text(st, p, v.s.data(), int(v.s.size()), SQLITE_STATIC);
            break;
        case DbValue::Type::Blob:
            sqlite3_bind_blob(st, p, v.s.data(), int(v.s.size()), SQLITE_STATIC);
            break;
        default:
            sqlite3_bind_null(st, p);
            break;
        }
    }

    // The mask has one character per column: "101" stands for the first and third column. Finds or
    // prepares the statement for it and makes it the last one, with the parameter numbers that
    // `field` uses to bind ahead.
    sqlite3_stmt *statementFor(const std::string &mask)
    {
        if (m_last && m_lastMask == mask)
            return m_last;
        auto found = m_statements.find(mask);
        if (found == m_statements.end()) {
            std::string sql;
            if (m_operation == 1) {
                std::string names, marks;
                for (size_t i = 0; i < m_columns.size(); ++i) {
                    if (mask[i] != '1')
                        continue;
                    if (!names.empty()) {
                        names += ", ";
                        marks += ", ";
                    }
                    names += QevSqlite::quoteName(m_columns[i]);
                    marks += "?";
                }
                sql = "INSERT INTO " + QevSqlite::quoteName(m_table) + " (" + names + ") VALUES (" + marks + ")";
            } else {
                std::string set;
                for (size_t i = 0; i < m_columns.size(); ++i) {
                    if (mask[i] != '1' || int(i) == m_keyIndex)
                        continue;
                    if (!set.empty())
                        set += ", ";
                    set += QevSqlite::quoteName(m_columns[i]) + " = ?";
                }
                // The key is quoted by hand: the opening quote stands here, inner quotes are
                // doubled, and the closing one is part of the text below. A key a"b becomes
                // "a""b".
                std::string quotedKey = "\"";
                for (char ch : m_key)
                    quotedKey += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                sql = "UPDATE " + QevSqlite::quoteName(m_table) + " SET " + set + " WHERE " + quotedKey + "\" = ?";
            }
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(QevSqlite::handle(), sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
                m_error = QStringLiteral("%1 (%2)").arg(QevSqlite::lastError(), q(sql));
                sqlite3_finalize(st);
                return nullptr;
            }
            found = m_statements.emplace(mask, st).first;
        }
        m_last = found->second;
        m_lastMask = mask;
        // The parameter of each column in it (0: not in it); an update's key is the last.
        m_param.assign(m_columns.size(), 0);
        int p = 1;
        // For an update with columns ID, A, B, key ID and mask "111", A gets 1, B gets 2 and the
        // key 3, so `m_param` is {3, 1, 2}.
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (mask[i] == '1' && !(m_operation == 2 && int(i) == m_keyIndex))
                m_param[i] = p++;
        m_keyParam = p;
        if (m_operation == 2 && m_keyIndex >= 0)
            m_param[size_t(m_keyIndex)] = p;
        return m_last;
    }

    std::string m_table;
    std::vector<std::string> m_columns;
    int m_operation;
    std::string m_key;
    int m_keyIndex = -1;
    // The transparent hash lets a field name be looked up as a string_view, without building a
    // string for each field.
    std::unordered_map<std::string, int, TransparentHash, std::equal_to<>> m_index;
    std::vector<DbValue> m_values;
    // By column, '1' when the current row has given it; the whole string serves as the key of
    // `m_statements`.
    std::string m_present;
    std::vector<int> m_touched;
    // By place in the row, the last field name seen there and its column, -1 when the table has
    // none.
    std::vector<std::pair<std::string, int>> m_pattern;
    size_t m_fieldPos = 0;
    // Owned here and finalized by the destructor; `m_last` only borrows one of them.
    std::unordered_map<std::string, sqlite3_stmt *> m_statements;
    sqlite3_stmt *m_last = nullptr;
    std::string m_lastMask;
    std::vector<int> m_param;       // by column, its parameter in m_last
    int m_keyParam = 0;             // an update's key parameter in m_last
    bool m_baskaSutunlar = false;   // this row has a column m_last does not
    QString m_error;
};

} // namespace

DbStatus BaseRepository::bulkInsert(RowSource &rows) const
{
    auto exists = getTableCheck();
    if (!exists)
        return DbStatus::failure(exists.error());
    // A missing table is a success, and the source is not read at all.
    if (!*exists)
        return {};
    return bulkOperation(rows, 1);
}

DbStatus BaseRepository::bulkInsert(const std::vector<Json> &rows) const
{
    JsonRowSource source(rows);
    return bulkInsert(source);
}

// Each row changes the rows whose `key` column equals its own value; a row that matches none is no
// error.
DbStatus BaseRepository::bulkUpdate(RowSource &rows, const std::string &key) const
{
    auto exists = getTableCheck();
    if (!exists)
        return DbStatus::failure(exists.error());
    if (!*exists)
        return {};
    return bulkOperation(rows, 2, key);
}

DbStatus BaseRepository::bulkUpdate(const std::vector<Json> &rows, const std::string &key) const
{
    JsonRowSource source(rows);
    return bulkUpdate(source, key);
}

// Writes all rows or none: 1 inserts, 2 updates by the column `where`. The column names are read
// once, before the first row.
DbStatus BaseRepository::bulkOperation(RowSource &rows, int operation, const std::string &where) const
{
    if (operation != 1 && operation != 2)
        return DbStatus::failure(QStringLiteral("unknown bulk operation %1").arg(operation));
    auto columns = getTableColumns();
    if (!columns)
        return DbStatus::failure(columns.error());
    if (columns->empty())
        return DbStatus::failure(QStringLiteral("no such table: %1").arg(q(m_table)));
    if (operation == 2 && !contains(*columns, where))
        return DbStatus::failure(QStringLiteral("%1 is no column of %2").arg(q(where), q(m_table)));

    QevSqlite::Transaction tx;
    if (!tx.ok())
        return DbStatus::failure(tx.error());
    // Declared after the transaction, so on an early return its statements are finalized before
    // the transaction object goes.
    BulkWriter writer(m_table, *columns, operation, where);
    qint64 n = 0;
    // `next` gives the fields of one row to the writer, and `writeRow` then runs the statement.
    // The row number in an error message counts from 1.
    while (rows.next(writer)) {
        if (!writer.writeRow(++n))
            return DbStatus::failure(writer.error());
    }
    // A source can also end because of an error, and `next` then looks the same as at a normal
    // end. Both errors are asked for before the commit, so a part of the rows is not kept as if it
    // were the whole.
    if (!writer.error().isEmpty())
        return DbStatus::failure(writer.error());
    if (!rows.error().isEmpty())
        return DbStatus::failure(rows.error());
    return tx.commit();
}

// --- bulk writes in parts --------------------------------------------------------------

struct BaseRepository::BulkSession::Writer
{
    // Wraps the writer so that the session can hold it by pointer while the writer's type stays
    // local to the implementation.
    Writer(std::string table, std::vector<std::string> columns, int operation, std::string key)
        : writer(std::move(table), std::move(columns), operation, std::move(key))
    {
    }
    BulkWriter writer;
};

// Defined here because destroying the session needs the complete `Writer` type.
BaseRepository::BulkSession::~BulkSession() = default;

// True means the source is used up, false that `durdur` asked to stop. After a stop the call can
// be repeated with the same source; the prepared statements and the row count carry on. It opens
// no transaction, so the caller decides what is kept together.
DbResult<bool> BaseRepository::BulkSession::yaz(RowSource &rows, const std::function<bool()> &durdur)
{
    // A failure is final for the session: later calls repeat the first error without touching the
    // source.
    if (!m_hata.isEmpty())
        return DbResult<bool>::failure(m_hata);
    BulkWriter &writer = m_writer->writer;
    for (;;) {
        // Asked before a row is taken from the source, so a stop loses no row.
        if (durdur && durdur())
            return false;
        if (!rows.next(writer))
            break;
        if (!writer.writeRow(++m_satir)) {
            m_hata = writer.error();
            return DbResult<bool>::failure(m_hata);
        }
    }
    if (!writer.error().isEmpty())
        m_hata = writer.error();
    else if (!rows.error().isEmpty())
        m_hata = rows.error();
    if (!m_hata.isEmpty())
        return DbResult<bool>::failure(m_hata);
    return true;
}

DbResult<std::unique_ptr<BaseRepository::BulkSession>> BaseRepository::bulkSession(int operation,
                                                                                  const std::string &key) const
{
    using R = DbResult<std::unique_ptr<BulkSession>>;
    if (operation != 1 && operation != 2)
        return R::failure(QStringLiteral("unknown bulk operation %1").arg(operation));
    auto exists = getTableCheck();
    if (!exists)
        return R::failure(exists.error());
    // The answer is a success holding a null pointer, so the caller must test the pointer before
    // using the session.
    if (!*exists)
        return std::unique_ptr<BulkSession>();
    auto columns = getTableColumns();
    if (!columns)
        return R::failure(columns.error());
    if (operation == 2 && !contains(*columns, key))
        return R::failure(QStringLiteral("%1 is no column of %2").arg(q(key), q(m_table)));
    auto session = std::unique_ptr<BulkSession>(new BulkSession());
    session->m_writer = std::make_unique<BulkSession::Writer>(m_table, *columns, operation, key);
    return session;
}
