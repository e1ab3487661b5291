// The repository's bulk writes against their floor: the same rows written with raw sqlite3
// prepared statements in one transaction, in the same iteration, on the same kind of file.
// Both write tables of the customers' and prices' widths that the benchmark makes itself
// (the schema's own tables have other columns).
// The counter "x_floor" is the repository's time divided by the floor's (goal: <= 1.3). The
// floor's file keeps SQLite's default rollback journal; the program's runs the write-ahead
// log with a sync at every commit, whose commit writes the rows twice (into the log, then
// into the file at the checkpoint). "x_durust" is the ratio to the honest floor: the same
// raw writes on a file set to the program's journal mode and synchronous level.
//   - bulkInsert of 20,000 customer-shaped rows (235 columns) from a list of maps (its
//     floor binds the values of the same maps);
//   - bulkInsert of 300,000 price-shaped rows (40 columns) streamed from a row source;
//   - bulkUpdate of 20,000 customer rows by LOGICALREF (indexed, as the open creates it),
//     from a list of maps (its floor binds the values of the same maps).
#include "benchcalistir.h"
#include "classes/baserepository.h"
#include "classes/qevsqlite.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

std::shared_ptr<BenchDirectories> directories()
{
    static auto d = [] {
        static QTemporaryDir dir;
        auto p = std::make_shared<BenchDirectories>();
        p->base = dir.path();
        QDir().mkpath(p->applicationSupport());
        QDir().mkpath(p->temporary());
        Platform::install<StandardDirectories>(p);
        return p;
    }();
    return d;
}

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A table shape: column i is an integer (i % 4 == 1), a real (i % 4 == 2) or a text.
struct Shape
{
    std::string table;
    int columns;
    std::vector<std::string> names;
    Shape(std::string t, int n) : table(std::move(t)), columns(n)
    {
        names.push_back("PK_ID");
        names.push_back("LOGICALREF");
        for (int i = 2; i < n; ++i)
            names.push_back("C" + std::to_string(i));
    }
    std::string createSql() const
    {
        std::string s = "CREATE TABLE " + table + " (PK_ID INTEGER PRIMARY KEY ASC,LOGICALREF INTEGER";
        for (int i = 2; i < columns; ++i)
            s += "," + names[size_t(i)] + (i % 4 == 1 ? " integer" : i % 4 == 2 ? " double" : " text");
        return s + ")";
    }
    static const std::string &text(int r, int c)
    {
        static const std::vector<std::string> pool = {"ANKARA", "İSTANBUL MERKEZ ŞUBE", "Cumhuriyet Cad. No: 12",
                                                      "0 212 555 44 33", "TR", "ADET", "Müşteri açıklaması"};
        return pool[size_t(r + c) % pool.size()];
    }
};

Json rowJson(const Shape &s, int r, bool withKey)
{
    Json row = Json::object();
    if (withKey)
        row["PK_ID"] = nullptr;
    row["LOGICALREF"] = r + 1;
    for (int c = 2; c < s.columns; ++c) {
        if (c % 4 == 1)
            row[s.names[size_t(c)]] = r * 7 + c;
        else if (c % 4 == 2)
            row[s.names[size_t(c)]] = r * 1.25 + c;
        else
            row[s.names[size_t(c)]] = Shape::text(r, c);
    }
    return row;
}

// A streamed source: each row made on demand, as a parser of a reply would.
struct StreamedRows final : RowSource
{
    const Shape &shape;
    int rows;
    int r = 0;
    StreamedRows(const Shape &s, int n) : shape(s), rows(n) {}
    bool next(RowSink &sink) override
    {
        if (r == rows)
            return false;
        sink.field("LOGICALREF", DbValue::integer(r + 1));
        for (int c = 2; c < shape.columns; ++c) {
            const std::string &name = shape.names[size_t(c)];
            if (c % 4 == 1)
                sink.field(name, DbValue::integer(r * 7 + c));
            else if (c % 4 == 2)
                sink.field(name, DbValue::real(r * 1.25 + c));
            else
                sink.field(name, DbValue::text(Shape::text(r, c)));
        }
        ++r;
        return true;
    }
};

// A new file of the schema with the shape's own table and its key index, as the open
// makes them for the real tables. A set-up that fails ends the program: figures on a
// table other than the shape's would mean nothing.
void freshDatabase(const Shape &shape)
{
    directories();
    QevSqlite::closeDatabase();
    QFile::remove(QevSqlite::databasePath());
    const std::string index = "CREATE INDEX IX_" + shape.table + "_LOGICALREF ON " + shape.table + " (LOGICALREF)";
    for (const DbStatus &s : {QevSqlite::createAndOpenDatabase(), QevSqlite::execScript(shape.createSql()),
                              QevSqlite::exec(index)})
        if (!s) {
            std::fprintf(stderr, "the benchmark table %s could not be made: %s\n", shape.table.c_str(),
                         s.error().toUtf8().constData());
            std::exit(1);
        }
}

// The journal mode and synchronous level of the program's open file (the honest floor's).
struct Journal
{
    std::string mode;
    int sync = 2;
};
std::optional<Journal> programJournal()
{
    auto mode = QevSqlite::query("PRAGMA journal_mode", {});
    auto sync = QevSqlite::query("PRAGMA synchronous", {});
    if (!mode || mode->empty() || !sync || sync->empty())
        return std::nullopt;
    return Journal{mode->front().begin()->get<std::string>(), sync->front().begin()->get<int>()};
}

sqlite3 *rawDatabase(const Shape &shape, const QString &file, const std::optional<Journal> &journal)
{
    // The floor's file is made as the repository's is, and a failure ends the program too.
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    sqlite3 *db = nullptr;
    const std::string idx = "CREATE INDEX IX_RAW ON " + shape.table + " (LOGICALREF)";
    const std::string pragmas =
        journal ? "PRAGMA journal_mode=" + journal->mode + "; PRAGMA synchronous=" + std::to_string(journal->sync) : "";
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK
        || sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_exec(db, shape.createSql().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_exec(db, idx.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "the floor's table %s could not be made: %s\n", shape.table.c_str(),
                     db ? sqlite3_errmsg(db) : "no file");
        std::exit(1);
    }
    return db;
}

void bindRow(sqlite3_stmt *st, const Shape &s, int r, int first)
{
    sqlite3_bind_int64(st, first, r + 1);
    for (int c = 2; c < s.columns; ++c) {
        const int p = first + c - 1;
        if (c % 4 == 1)
            sqlite3_bind_int64(st, p, r * 7 + c);
        else if (c % 4 == 2)
            sqlite3_bind_double(st, p, r * 1.25 + c);
        else {
            const std::string &t = Shape::text(r, c);
            sqlite3_bind_text(st, p, t.data(), int(t.size()), SQLITE_STATIC);
        }
    }
}

double rawInsert(const Shape &s, int rows, const std::optional<Journal> &journal = std::nullopt)
{
    const QString file = directories()->base + QStringLiteral("/raw.db");
    sqlite3 *db = rawDatabase(s, file, journal);
    std::string sql = "INSERT INTO " + s.table + " (LOGICALREF";
    std::string marks = "?";
    for (int c = 2; c < s.columns; ++c) {
        sql += ", " + s.names[size_t(c)];
        marks += ", ?";
    }
    sql += ") VALUES (" + marks + ")";
    const auto t0 = Clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    for (int r = 0; r < rows; ++r) {
        bindRow(st, s, r, 1);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double t = seconds(t0, Clock::now());
    sqlite3_close(db);
    return t;
}

// The floor of a list-of-maps source: raw sqlite3 binding the same maps' values, field by
// field in their order (what a hand-written loop over the list would do).
double rawInsertFromList(const Shape &s, const std::vector<Json> &list, const std::optional<Journal> &journal = std::nullopt)
{
    const QString file = directories()->base + QStringLiteral("/raw.db");
    sqlite3 *db = rawDatabase(s, file, journal);
    std::string sql = "INSERT INTO " + s.table + " (PK_ID, LOGICALREF";
    std::string marks = "?, ?";
    for (int c = 2; c < s.columns; ++c) {
        sql += ", " + s.names[size_t(c)];
        marks += ", ?";
    }
    sql += ") VALUES (" + marks + ")";
    const auto t0 = Clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    for (const Json &row : list) {
        int p = 1;
        for (const auto &kv : row.get_ref<const Json::object_t &>()) {
            const Json &v = kv.second;
            if (v.is_number_integer())
                sqlite3_bind_int64(st, p, *v.get_ptr<const Json::number_integer_t *>());
            else if (v.is_number_float())
                sqlite3_bind_double(st, p, *v.get_ptr<const Json::number_float_t *>());
            else if (v.is_string()) {
                const auto &t = *v.get_ptr<const Json::string_t *>();
                sqlite3_bind_text(st, p, t.data(), int(t.size()), SQLITE_STATIC);
            } else
                sqlite3_bind_null(st, p);
            ++p;
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double t = seconds(t0, Clock::now());
    sqlite3_close(db);
    return t;
}

double rawUpdate(const Shape &s, const std::vector<Json> &list, const std::optional<Journal> &journal = std::nullopt)
{
    const int rows = int(list.size());
    const QString file = directories()->base + QStringLiteral("/raw.db");
    sqlite3 *db = rawDatabase(s, file, journal);
    std::string ins = "INSERT INTO " + s.table + " (LOGICALREF) VALUES (?)";
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, ins.c_str(), -1, &st, nullptr);
    for (int r = 0; r < rows; ++r) {
        sqlite3_bind_int64(st, 1, r + 1);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

    std::string sql = "UPDATE " + s.table + " SET LOGICALREF = ?";
    for (int c = 2; c < s.columns; ++c)
        sql += ", " + s.names[size_t(c)] + " = ?";
    sql += " WHERE \"LOGICALREF\" = ?";
    const auto t0 = Clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    for (const Json &row : list) {
        int p = 1;
        for (const auto &kv : row.get_ref<const Json::object_t &>()) {
            const Json &v = kv.second;
            if (v.is_number_integer())
                sqlite3_bind_int64(st, p, *v.get_ptr<const Json::number_integer_t *>());
            else if (v.is_number_float())
                sqlite3_bind_double(st, p, *v.get_ptr<const Json::number_float_t *>());
            else {
                const auto &t = *v.get_ptr<const Json::string_t *>();
                sqlite3_bind_text(st, p, t.data(), int(t.size()), SQLITE_STATIC);
            }
            ++p;
        }
        sqlite3_bind_int64(st, p, *row.front().get_ptr<const Json::number_integer_t *>());
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double t = seconds(t0, Clock::now());
    sqlite3_close(db);
    return t;
}

// Sums of the iterations so far; the counters are set from them after each iteration.
struct Totals
{
    double repo = 0, floor = 0, honest = 0, rows = 0;
};

void report(benchmark::State &state, Totals &sum, double repo, double floor, double honest, int rows)
{
    state.SetIterationTime(repo);
    sum.repo += repo;
    sum.floor += floor;
    sum.honest += honest;
    sum.rows += rows;
    state.counters["x_floor"] = sum.repo / sum.floor;
    state.counters["x_durust"] = sum.repo / sum.honest;
    state.counters["floor_rows_per_s"] = sum.rows / sum.floor;
    state.counters["rows_per_s"] = sum.rows / sum.repo;
    state.counters["hedef"] = 1.3;
}

void BM_BulkInsertCustomers_ListOfMaps(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const Shape shape("BENCH_CARI", 235);
    std::vector<Json> list;
    list.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r)
        list.push_back(rowJson(shape, r, true));
    Totals sum;
    for (auto _ : state) {
        freshDatabase(shape);
        const double floor = rawInsertFromList(shape, list);
        const double honest = rawInsertFromList(shape, list, programJournal());
        BaseRepository repo(shape.table);
        const auto t0 = Clock::now();
        const DbStatus st = repo.bulkInsert(list);
        const double t = seconds(t0, Clock::now());
        if (!st)
            state.SkipWithError(st.error().toUtf8().constData());
        report(state, sum, t, floor, honest, rows);
    }
}
BENCHMARK(BM_BulkInsertCustomers_ListOfMaps)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BulkInsertPrices_Streamed(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const Shape shape("BENCH_FIYAT", 40);
    Totals sum;
    for (auto _ : state) {
        freshDatabase(shape);
        const double floor = rawInsert(shape, rows);
        const double honest = rawInsert(shape, rows, programJournal());
        BaseRepository repo(shape.table);
        StreamedRows source(shape, rows);
        const auto t0 = Clock::now();
        const DbStatus st = repo.bulkInsert(source);
        const double t = seconds(t0, Clock::now());
        if (!st)
            state.SkipWithError(st.error().toUtf8().constData());
        report(state, sum, t, floor, honest, rows);
    }
}
BENCHMARK(BM_BulkInsertPrices_Streamed)->Arg(300000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_BulkUpdateCustomersByLogicalref(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const Shape shape("BENCH_CARI", 235);
    std::vector<Json> list;
    list.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r)
        list.push_back(rowJson(shape, r, false));
    Totals sum;
    for (auto _ : state) {
        freshDatabase(shape);
        const double floor = rawUpdate(shape, list);
        const double honest = rawUpdate(shape, list, programJournal());
        BaseRepository repo(shape.table);
        std::vector<Json> keys;
        for (int r = 0; r < rows; ++r)
            keys.push_back(Json{{"LOGICALREF", r + 1}});
        repo.bulkInsert(keys);
        const auto t0 = Clock::now();
        const DbStatus st = repo.bulkUpdate(list, "LOGICALREF");
        const double t = seconds(t0, Clock::now());
        if (!st)
            state.SkipWithError(st.error().toUtf8().constData());
        report(state, sum, t, floor, honest, rows);
    }
}
BENCHMARK(BM_BulkUpdateCustomersByLogicalref)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The heap kept as the program keeps it.
    BellekAyari::uygula();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
