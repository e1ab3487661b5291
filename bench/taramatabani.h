#pragma once
// The floor of one scan into a working list, with sqlite3 calls on the program's own
// connection: the serial looked up in the list (a cylinder enters a list once; no look-up
// when `varSql` is null), the line inserted, then what the shown list needs of it: the new
// line read back whole (`listeSql` null), or every line of the list read again (the floor
// the scans had while the screens read their whole list after each scan).
// `var` binds the look-up's values, `ekle` the insert's, `liste` the list's; `sil` takes
// the line away again after each run, out of the timing. The mean of a run in milliseconds.
#include "benchcalistir.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

template <class Var, class Ekle, class Liste, class Sil>
double taramaTabaniOlc(benchmark::State &state, const char *varSql, const char *ekleSql, const char *listeSql, Var var,
                       Ekle ekle, Liste liste, Sil sil)
{
    sqlite3 *db = QevSqlite::handle();
    sqlite3_stmt *v = nullptr, *e = nullptr, *o = nullptr;
    if (varSql)
        sqlite3_prepare_v2(db, varSql, -1, &v, nullptr);
    sqlite3_prepare_v2(db, ekleSql, -1, &e, nullptr);
    sqlite3_prepare_v2(db, listeSql ? listeSql : "SELECT * FROM M_ORDER_LINE WHERE PK_ID = ?", -1, &o, nullptr);
    double toplam = 0;
    int adet = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (v) {
            var(v);
            const bool listede = sqlite3_step(v) == SQLITE_ROW;
            sqlite3_reset(v);
            benchmark::DoNotOptimize(listede);
        }
        ekle(e);
        sqlite3_step(e);
        sqlite3_reset(e);
        if (listeSql)
            liste(o);
        else
            sqlite3_bind_int64(o, 1, sqlite3_last_insert_rowid(db));
        size_t bayt = 0;
        while (sqlite3_step(o) == SQLITE_ROW)
            bayt += hamSutunlariOku(o);
        sqlite3_reset(o);
        benchmark::DoNotOptimize(bayt);
        toplam += msArasi(t0, std::chrono::steady_clock::now());
        ++adet;
        state.PauseTiming();
        sil();
        state.ResumeTiming();
    }
    sqlite3_finalize(v);
    sqlite3_finalize(e);
    sqlite3_finalize(o);
    return toplam / std::max(1, adet);
}
