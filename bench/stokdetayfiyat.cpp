// The item detail's price lines over a company of real size: 100,000 items with three
// price-list rows each (300,000 rows of M_ITEM_PRICE_LIST) and their unit-set lines.
//
// `BM_Taban` is the floor: the same statement as the detail's read (every row of one item
// by CARDREF, every column read) prepared once and run with raw sqlite3 calls.
// `BM_DetayFiyat` is what the detail does for one item before drawing: the item's rows,
// the unit-set lines they name and the rows the price rights allow. `taban_orani` is the
// detail against the floor. Both go through the table's index on CARDREF, which the
// database makes when it is created.
#include "benchcalistir.h"
#include "classes/qevsqlite.h"
#include "pages/stok/stokfiyatsatiri.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <sqlite3.h>

namespace {

constexpr int kUrun = 100000;
constexpr int kSatirBasina = 3;
double g_tabanNs = 0;

bool hazirla(QTemporaryDir &dir)
{
    if (!benchVeritabaniKur(dir.path()))
        return false;
    sqlite3 *db = QevSqlite::handle();
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt *st = nullptr;
    const char *sql = "INSERT INTO M_ITEM_PRICE_LIST (LOGICALREF, CARDREF, PTYPE, PRICE, UOMREF, CURRENCY, INCVAT, "
                      "CLIENTCODE, CLSPECODE, BEGDATE, ENDDATE, DEFINITION_, PRIORITY, ACTIVE) "
                      "VALUES (?,?,?,?,?,160,0,'','','2025-01-01 00:00:00.000','2099-12-31 00:00:00.000',?,1,0)";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return false;
    qint64 ref = 1;
    for (int u = 1; u <= kUrun; ++u)
        for (int k = 0; k < kSatirBasina; ++k) {
            const std::string tanim = "Fiyat " + std::to_string(ref);
            sqlite3_bind_int64(st, 1, ref++);
            sqlite3_bind_int64(st, 2, u);
            sqlite3_bind_int(st, 3, k == 2 ? 1 : 2);
            sqlite3_bind_double(st, 4, 10.0 + u % 90 + k);
            sqlite3_bind_int(st, 5, 1 + k % 2);
            sqlite3_bind_text(st, 6, tanim.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_DONE)
                return false;
            sqlite3_reset(st);
        }
    sqlite3_finalize(st);
    const char *birimler = "INSERT INTO M_UNITSETL (LOGICALREF, CODE, NAME, MAINUNIT) VALUES "
                           "(1,'ADET','Adet',1),(2,'KOLI','Koli',0)";
    return sqlite3_exec(db, birimler, nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// One item's rows by the raw statement, every column read.
size_t hamOku(sqlite3_stmt *st, qint64 urun)
{
    size_t okunan = 0;
    sqlite3_bind_int64(st, 1, urun);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int n = sqlite3_column_count(st);
        for (int c = 0; c < n; ++c)
            okunan += size_t(sqlite3_column_bytes(st, c)) + size_t(sqlite3_column_type(st, c));
    }
    sqlite3_reset(st);
    return okunan;
}

double tabanOlc(benchmark::State &state)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(QevSqlite::handle(), "SELECT * FROM M_ITEM_PRICE_LIST WHERE CARDREF = ?", -1, &st, nullptr);
    std::mt19937 rnd(3);
    const auto bas = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(hamOku(st, 1 + qint64(rnd() % kUrun)));
    sqlite3_finalize(st);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - bas).count() /
           double(state.iterations());
}

void BM_Taban(benchmark::State &state) { g_tabanNs = tabanOlc(state); }

void BM_DetayFiyat(benchmark::State &state)
{
    std::mt19937 rnd(3);
    size_t gorulen = 0;
    const auto bas = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const Json satirlar = StokFiyatSatiri::stokFiyatlari(1 + qint64(rnd() % kUrun));
        const Rows birimler = StokFiyatSatiri::birimSatirlari(satirlar);
        const Json kalan = StokFiyatSatiri::yetkiliSatirlar(satirlar);
        gorulen = kalan.size() + birimler.size();
        benchmark::DoNotOptimize(gorulen);
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - bas).count() /
                      double(state.iterations());
    state.counters["satir"] = double(gorulen);
    if (g_tabanNs > 0)
        state.counters["taban_orani"] = ns / g_tabanNs;
}

BENCHMARK(BM_Taban)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetayFiyat)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return benchCalistir(argc, argv, hazirla); }
