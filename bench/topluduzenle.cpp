// The bulk line edit of a 300-line document against 300,000 price-list rows (100,000
// items, three rows each: two units of group "A", one of group "B"): every line gets the
// price of group "A" and one VAT rate. The floor does the same work raw in the same run:
// the bound select of the group's rows for the 300 items (the code and the references
// bound, read to the end) and 300 bound UPDATEs by PK_ID in one transaction. The pass
// reports `taban_orani` against it (goal: 2 at most) and its time in `gecis_ms`. The
// price rows are indexed on CARDREF as the database opener makes them.
#include "benchcalistir.h"
#include "business/bllsiparisdetay.h"
#include "classes/baserepository.h"
#include "classes/qevsqlite.h"
#include "models/m_order_line.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {
constexpr int kUrun = 100000;
constexpr int kSatir = 300;
double g_tabanNs = 0;
std::vector<M_ORDER_LINE> g_satirlar;

qint64 stokRef(int i) { return 1 + qint64(i) * 331 % kUrun; }

bool calistir(sqlite3 *db, const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    if (!QevSqlite::createAndOpenDatabase())
        return false;
    sqlite3 *db = QevSqlite::handle();
    sqlite3_stmt *st = nullptr;
    if (!calistir(db, "BEGIN")
        || sqlite3_prepare_v2(db,
                              "INSERT INTO M_ITEM_PRICE_LIST (LOGICALREF, CARDREF, UOMREF, GRPCODE, PRICE, CURRENCY, "
                              "PTYPE, PRIORITY, DEFINITION_, CODE) VALUES (?, ?, ?, ?, ?, 160, 2, 1, 'Grup fiyatı', ?)",
                              -1, &st, nullptr) != SQLITE_OK)
        return false;
    qint64 ref = 0;
    for (int u = 1; u <= kUrun; ++u) {
        const struct
        {
            int birim;
            const char *grup;
        } satirlar[3] = {{1, "A"}, {1, "B"}, {2, "A"}};
        for (const auto &s : satirlar) {
            ++ref;
            const std::string kod = "GF-" + std::to_string(ref);
            sqlite3_bind_int64(st, 1, ref);
            sqlite3_bind_int64(st, 2, u);
            sqlite3_bind_int64(st, 3, s.birim);
            sqlite3_bind_text(st, 4, s.grup, -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 5, 10.0 + u % 97 + s.birim);
            sqlite3_bind_text(st, 6, kod.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_DONE)
                return false;
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(st);
    if (!calistir(db, "COMMIT"))
        return false;
    std::vector<Json> satirlar;
    for (int i = 0; i < kSatir; ++i)
        satirlar.push_back(Json{{"PK_ID", i + 1}, {"ORDFICHEREF", -1}, {"CLIENTREF", 77}, {"STOCKREF", stokRef(i)},
                                {"UOMREF", 1 + i % 2}, {"AMOUNT", 2.0}, {"PRICE", 5.0}, {"VAT", 20.0},
                                {"DISCOUNT1", 2.5}, {"STOCK_NAME", "Ürün " + std::to_string(i)}});
    if (!BaseRepository("M_ORDER_LINE").bulkInsert(satirlar).ok())
        return false;
    const auto okunan = QevSqlite::query("SELECT * FROM M_ORDER_LINE ORDER BY PK_ID");
    if (!okunan || okunan->size() != size_t(kSatir))
        return false;
    for (const Json &r : *okunan)
        g_satirlar.push_back(*M_ORDER_LINE::fromJson(r));
    return true;
}

// Floor: the group's rows read raw and the lines written raw.
void BM_HamSecimVeGuncelleme(benchmark::State &state)
{
    sqlite3 *db = QevSqlite::handle();
    std::string sql = "SELECT CARDREF, UOMREF, PRICE, CURRENCY FROM M_ITEM_PRICE_LIST WHERE GRPCODE = ? AND CARDREF IN (";
    for (int i = 0; i < kSatir; ++i)
        sql += i ? ",?" : "?";
    sql += ")";
    sqlite3_stmt *sec = nullptr, *yaz = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &sec, nullptr);
    sqlite3_prepare_v2(db, "UPDATE M_ORDER_LINE SET PRICE = ?, VAT = ? WHERE PK_ID = ?", -1, &yaz, nullptr);
    double toplamNs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3_bind_text(sec, 1, "A", -1, SQLITE_STATIC);
        for (int i = 0; i < kSatir; ++i)
            sqlite3_bind_int64(sec, i + 2, stokRef(i));
        double toplam = 0;
        int n = 0;
        while (sqlite3_step(sec) == SQLITE_ROW) {
            toplam += sqlite3_column_double(sec, 2) + double(sqlite3_column_int64(sec, 0) + sqlite3_column_int64(sec, 1)
                                                             + sqlite3_column_int64(sec, 3));
            ++n;
        }
        sqlite3_reset(sec);
        benchmark::DoNotOptimize(toplam);
        calistir(db, "BEGIN");
        for (int i = 0; i < kSatir; ++i) {
            sqlite3_bind_double(yaz, 1, 11.0 + i);
            sqlite3_bind_double(yaz, 2, 18.0);
            sqlite3_bind_int64(yaz, 3, i + 1);
            sqlite3_step(yaz);
            sqlite3_reset(yaz);
        }
        calistir(db, "COMMIT");
        if (n != 2 * kSatir)
            state.SkipWithError("group rows not read");
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    sqlite3_finalize(sec);
    sqlite3_finalize(yaz);
    g_tabanNs = toplamNs / double(state.iterations());
}
BENCHMARK(BM_HamSecimVeGuncelleme)->Unit(benchmark::kMillisecond);

void BM_TopluKalemDuzenle(benchmark::State &state)
{
    BllSiparisDetay bll;
    double toplamNs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const DbResult<qint64> n = bll.topluKalemGuncelle(g_satirlar, "A", 18.0);
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        if (!n || *n != kSatir) {
            state.SkipWithError("lines not written");
            break;
        }
    }
    const double gecisNs = toplamNs / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    if (g_tabanNs > 0)
        state.counters["taban_orani"] = gecisNs / g_tabanNs;
    state.counters["hedef"] = 2;
    state.counters["gecis_ms"] = gecisNs / 1e6;
}
BENCHMARK(BM_TopluKalemDuzenle)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv) { return benchCalistir(argc, argv, hazirla); }
