// The floor every storage benchmark is read against: rows of 40 columns inserted with
// raw sqlite3 prepared statements in one transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>

// Each iteration builds a fresh in-memory database, fills it and closes it, so the time covers
// opening, table creation and statement preparation as well as the inserts, but no disk.
static void BM_RawSqliteInsert40Columns(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open(":memory:", &db);
        std::string create = "CREATE TABLE T (";
        std::string insert = "INSERT INTO T VALUES (";
        // Even columns are double and odd ones text; c = 39 closes both lists instead of adding a
        // comma.
        for (int c = 0; c < 40; ++c) {
            create += "C" + std::to_string(c) + (c % 2 ? " text" : " double") + (c < 39 ? "," : ")");
            insert += c < 39 ? "?," : "?)";
        }
        sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        // Without this, each insert would commit as its own transaction.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, insert.c_str(), -1, &st, nullptr);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 40; ++c) {
                // Parameters count from 1, so column 0 binds to 1. The literal outlives the
                // statement, so SQLITE_STATIC avoids a copy.
                if (c % 2)
                    sqlite3_bind_text(st, c + 1, "metin", 5, SQLITE_STATIC);
                else
                    sqlite3_bind_double(st, c + 1, r * 1.5);
            }
            sqlite3_step(st);
            // A stepped statement must be reset before it can be bound again.
            sqlite3_reset(st);
        }
        // sqlite3_close refuses with SQLITE_BUSY while a statement is unfinalized.
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_RawSqliteInsert40Columns)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
