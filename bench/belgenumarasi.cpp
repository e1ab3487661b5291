// The number a document gets at confirmation, over 50,000 stored headers of one trade
// code: the series is far behind, so the number walks past every stored one. Once with the
// headers stored in series order, once shuffled, and once with the series ahead of them
// (the usual case: one look at the first number). The floor is the raw sqlite3 read of
// the same numbers (the same SELECT FICHENO with the same condition) in the same run;
// each pass reports `taban_orani` against it and its time per call in `cagri_ms`.
#include "benchcalistir.h"
#include "business/bllbelgenumarasi.h"
#include "classes/baserepository.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <random>
#include <sqlite3.h>

namespace {
constexpr int kBelge = 50000;
constexpr int kSirali = 8; // trade code of the headers in series order
constexpr int kKarisik = 1; // trade code of the shuffled headers
std::map<int, double> g_tabanNs; // one floor pass per trade code, in nanoseconds

QString numara(const char *seri, int n) { return QStringLiteral("%1%2").arg(QLatin1String(seri)).arg(n, 9, 10, QLatin1Char('0')); }

bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    if (!QevSqlite::createAndOpenDatabase())
        return false;
    Static::ayarlarJsonSistem()["OTOMATIK_FIS_NO_GETIR"] = false;
    std::vector<int> sira(kBelge);
    for (int i = 0; i < kBelge; ++i)
        sira[i] = i + 1;
    std::vector<int> karisik = sira;
    std::shuffle(karisik.begin(), karisik.end(), std::mt19937(7));
    std::vector<Json> rows;
    rows.reserve(2 * kBelge);
    for (int i = 0; i < kBelge; ++i) {
        rows.push_back(Json{{"TRCODE", kSirali}, {"FICHENO", toStd(numara("A", sira[i]))}, {"ACCEPTEINV", 0},
                            {"M_TYPE", 2}, {"GENEXP1", "Açıklama satırı"}, {"NETTOTAL", 125.5}});
        rows.push_back(Json{{"TRCODE", kKarisik}, {"FICHENO", toStd(numara("B", karisik[i]))}, {"ACCEPTEINV", 0},
                            {"M_TYPE", 2}, {"GENEXP1", "Açıklama satırı"}, {"NETTOTAL", 125.5}});
    }
    if (!BaseRepository("M_ORDER_FICHE").bulkInsert(rows).ok())
        return false;
    const BaseRepository seriler("M_DOC_NUMBER");
    for (const Json &s : {Json{{"DOC_TYPE", 2}, {"OP_TYPE", kSirali}, {"DOC_SERI", "A"}, {"DOC_NUMBER", 1}, {"NUMBER_OF_CHAR", 10}},
                          Json{{"DOC_TYPE", 2}, {"OP_TYPE", kKarisik}, {"DOC_SERI", "B"}, {"DOC_NUMBER", 1}, {"NUMBER_OF_CHAR", 10}},
                          Json{{"DOC_TYPE", 3}, {"OP_TYPE", kSirali}, {"DOC_SERI", "A"}, {"DOC_NUMBER", kBelge + 1}, {"NUMBER_OF_CHAR", 10}}})
        if (!seriler.insertOrUpdate(s).ok())
            return false;
    return true;
}

// Floor: the numbers of the trade code read with raw sqlite3 calls.
void BM_HamOkuma(benchmark::State &state)
{
    const int trCode = int(state.range(0));
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(QevSqlite::handle(),
                       "SELECT FICHENO FROM M_ORDER_FICHE WHERE TRCODE = ? AND (ACCEPTEINV = ? OR ACCEPTEINV IS NULL)",
                       -1, &st, nullptr);
    double toplamNs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3_bind_int64(st, 1, trCode);
        sqlite3_bind_int64(st, 2, 0);
        size_t bayt = 0;
        int satir = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            bayt += size_t(sqlite3_column_bytes(st, 0)) + (sqlite3_column_text(st, 0) ? 1 : 0);
            ++satir;
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(bayt);
        if (satir != kBelge)
            state.SkipWithError("numbers not read");
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    sqlite3_finalize(st);
    g_tabanNs[trCode] = toplamNs / double(state.iterations());
}
BENCHMARK(BM_HamOkuma)->Arg(kSirali)->Arg(kKarisik)->Unit(benchmark::kMillisecond);

void numaraVer(benchmark::State &state, int docType, int trCode, const QString &beklenen)
{
    BllBelgeNumarasi bll;
    double toplamNs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const QString n = QCoro::waitFor(bll.belgeNumarasiGetir(docType, trCode, 0));
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        if (n != beklenen) {
            state.SkipWithError(qPrintable(QStringLiteral("unexpected number ") + n));
            break;
        }
    }
    const double cagriNs = toplamNs / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    if (g_tabanNs[trCode] > 0)
        state.counters["taban_orani"] = cagriNs / g_tabanNs[trCode];
    state.counters["cagri_ms"] = cagriNs / 1e6;
}

void BM_SeriSirasinda(benchmark::State &state) { numaraVer(state, 2, kSirali, numara("A", kBelge + 1)); }
BENCHMARK(BM_SeriSirasinda)->Unit(benchmark::kMillisecond);

void BM_Karisik(benchmark::State &state) { numaraVer(state, 2, kKarisik, numara("B", kBelge + 1)); }
BENCHMARK(BM_Karisik)->Unit(benchmark::kMillisecond);

void BM_SeriIleride(benchmark::State &state) { numaraVer(state, 3, kSirali, numara("A", kBelge + 1)); }
BENCHMARK(BM_SeriIleride)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv) { return benchCalistir(argc, argv, hazirla); }
