// The number a document gets at confirmation, over 50,000 stored headers of one trade code
// and 50,000 collections of one kind. The usual case: the series is ahead of the stored
// numbers (`BM_SeriIleride`, `BM_TahsilatSeriIleride`): its number is free. The rare case:
// the series is far behind, so the number walks past every stored one, once with the
// headers stored in series order (`BM_SeriSirasinda`) and once shuffled (`BM_Karisik`).
//
// Floors, measured in the same run with raw sqlite3 calls on the same indexes:
// `BM_TekBakis` one indexed look of a number (whether it is stored); `BM_HamYurume` the
// walk of the same index from the series' number to the first free one, which the rare
// case cannot do without. Each pass reports `cagri_ms` (the whole call: series, number and
// its move), `numara_ms` (the move past the stored numbers alone), `taban_orani` (that move
// against one indexed look) and, for the walks, `yurume_orani` (against the raw walk).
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
constexpr int kTahsilatKodu = 1; // cash collections: kind 1
double g_tekBakisNs = 0;
std::map<int, double> g_yurumeNs; // the raw walk per trade code, in nanoseconds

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
    std::vector<Json> rows, tahsilatlar;
    rows.reserve(2 * kBelge);
    for (int i = 0; i < kBelge; ++i) {
        rows.push_back(Json{{"TRCODE", kSirali}, {"FICHENO", toStd(numara("A", sira[i]))}, {"ACCEPTEINV", 0},
                            {"M_TYPE", 2}, {"GENEXP1", "Açıklama satırı"}, {"NETTOTAL", 125.5}});
        rows.push_back(Json{{"TRCODE", kKarisik}, {"FICHENO", toStd(numara("B", karisik[i]))}, {"ACCEPTEINV", 0},
                            {"M_TYPE", 2}, {"GENEXP1", "Açıklama satırı"}, {"NETTOTAL", 125.5}});
        tahsilatlar.push_back(Json{{"CP_TYPE", 1}, {"FICHE_NO", toStd(numara("T", sira[i]))}, {"CLCARD_ID", 7},
                                   {"TOTAL", 10.0}, {"M_TYPE", 1}, {"TITLE", "Tahsilat"}});
    }
    if (!BaseRepository("M_ORDER_FICHE").bulkInsert(rows).ok()
        || !BaseRepository("M_COLLECTION_PAYMENT").bulkInsert(tahsilatlar).ok())
        return false;
    const BaseRepository seriler("M_DOC_NUMBER");
    for (const Json &s : {Json{{"DOC_TYPE", 2}, {"OP_TYPE", kSirali}, {"DOC_SERI", "A"}, {"DOC_NUMBER", 1}, {"NUMBER_OF_CHAR", 10}},
                          Json{{"DOC_TYPE", 2}, {"OP_TYPE", kKarisik}, {"DOC_SERI", "B"}, {"DOC_NUMBER", 1}, {"NUMBER_OF_CHAR", 10}},
                          Json{{"DOC_TYPE", 3}, {"OP_TYPE", kSirali}, {"DOC_SERI", "A"}, {"DOC_NUMBER", kBelge + 1}, {"NUMBER_OF_CHAR", 10}},
                          Json{{"DOC_TYPE", 4}, {"OP_TYPE", -1}, {"DOC_SERI", "T"}, {"DOC_NUMBER", kBelge + 1}, {"NUMBER_OF_CHAR", 10}}})
        if (!seriler.insertOrUpdate(s).ok())
            return false;
    return true;
}

sqlite3_stmt *hazirlaHam(const char *sql)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(QevSqlite::handle(), sql, -1, &st, nullptr);
    return st;
}

// Floor: whether one number is stored, looked up on the index of the numbers.
void BM_TekBakis(benchmark::State &state)
{
    sqlite3_stmt *st = hazirlaHam("SELECT 1 FROM M_ORDER_FICHE WHERE TRCODE = ? AND (ACCEPTEINV = ? OR ACCEPTEINV IS NULL)"
                                  " AND FICHENO = ?");
    const std::string aday = toStd(numara("A", kBelge + 1));
    double toplamNs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3_bind_int64(st, 1, kSirali);
        sqlite3_bind_int64(st, 2, 0);
        sqlite3_bind_text(st, 3, aday.data(), int(aday.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE)
            state.SkipWithError("the free number is stored");
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    sqlite3_finalize(st);
    g_tekBakisNs = toplamNs / double(state.iterations());
    state.counters["bakis_us"] = g_tekBakisNs / 1e3;
}
BENCHMARK(BM_TekBakis);

// Floor of the walks: the numbers of the code from the series' first one, in index order,
// stepped until the first one that is not the next.
void BM_HamYurume(benchmark::State &state)
{
    const int trCode = int(state.range(0));
    const char *seri = trCode == kSirali ? "A" : "B";
    sqlite3_stmt *st = hazirlaHam("SELECT FICHENO FROM M_ORDER_FICHE WHERE TRCODE = ? AND (ACCEPTEINV = ? OR ACCEPTEINV IS NULL)"
                                  " AND FICHENO >= ? ORDER BY FICHENO");
    const std::string ilk = toStd(numara(seri, 1));
    double toplamNs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3_bind_int64(st, 1, trCode);
        sqlite3_bind_int64(st, 2, 0);
        sqlite3_bind_text(st, 3, ilk.data(), int(ilk.size()), SQLITE_STATIC);
        int n = 1;
        char beklenen[16];
        std::snprintf(beklenen, sizeof beklenen, "%s%09d", seri, n);
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (std::string_view(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                                 size_t(sqlite3_column_bytes(st, 0)))
                != beklenen)
                break;
            std::snprintf(beklenen, sizeof beklenen, "%s%09d", seri, ++n);
        }
        sqlite3_reset(st);
        if (n != kBelge + 1)
            state.SkipWithError("numbers not walked");
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    sqlite3_finalize(st);
    g_yurumeNs[trCode] = toplamNs / double(state.iterations());
    state.counters["yurume_ms"] = g_yurumeNs[trCode] / 1e6;
}
BENCHMARK(BM_HamYurume)->Arg(kSirali)->Arg(kKarisik)->Unit(benchmark::kMillisecond);

void numaraVer(benchmark::State &state, int docType, int trCode, const QString &aday, const QString &beklenen)
{
    BllBelgeNumarasi bll;
    double cagriNs = 0, numaraNs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const QString n = QCoro::waitFor(bll.belgeNumarasiGetir(docType, trCode, 0));
        const auto t1 = std::chrono::steady_clock::now();
        const QString tasinan = bll.arttirilmisNumaraGetir(aday, docType, trCode, 0);
        const auto t2 = std::chrono::steady_clock::now();
        cagriNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        numaraNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        if (n != beklenen || tasinan != beklenen) {
            state.SkipWithError(qPrintable(QStringLiteral("unexpected number ") + n + QLatin1Char(' ') + tasinan));
            break;
        }
    }
    const double kez = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["cagri_ms"] = cagriNs / kez / 1e6;
    state.counters["numara_ms"] = numaraNs / kez / 1e6;
    if (g_tekBakisNs > 0)
        state.counters["taban_orani"] = numaraNs / kez / g_tekBakisNs;
    if (docType != 4 && g_yurumeNs[trCode] > 0 && aday.endsWith(QLatin1String("000000001")))
        state.counters["yurume_orani"] = numaraNs / kez / g_yurumeNs[trCode];
}

void BM_SeriIleride(benchmark::State &state)
{
    numaraVer(state, 3, kSirali, numara("A", kBelge + 1), numara("A", kBelge + 1));
}
BENCHMARK(BM_SeriIleride)->Unit(benchmark::kMillisecond);

void BM_TahsilatSeriIleride(benchmark::State &state)
{
    numaraVer(state, 4, kTahsilatKodu, numara("T", kBelge + 1), numara("T", kBelge + 1));
}
BENCHMARK(BM_TahsilatSeriIleride)->Unit(benchmark::kMillisecond);

void BM_SeriSirasinda(benchmark::State &state)
{
    numaraVer(state, 2, kSirali, numara("A", 1), numara("A", kBelge + 1));
}
BENCHMARK(BM_SeriSirasinda)->Unit(benchmark::kMillisecond);

void BM_Karisik(benchmark::State &state) { numaraVer(state, 2, kKarisik, numara("B", 1), numara("B", kBelge + 1)); }
BENCHMARK(BM_Karisik)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv) { return benchCalistir(argc, argv, hazirla); }
