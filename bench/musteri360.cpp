// The unclosed invoices of the customer 360 view: a reply of 20,000 rows turned into the
// rows the grid shows (two day counts each) with the average maturity, in one pass.
//
//   - `BM_DuzGecis` is the floor: one plain pass over the decoded rows that copies the
//     eight shown fields of each row into a new row, as a view without derived values
//     would.
//   - `BM_FaturalariHazirla` is the screen's work per reply; it reports `taban_orani`
//     against the floor measured in the same run.
#include "classes/qevalan.h"
#include "classes/static.h"
#include "pages/musteri/musteri360/musteri360back.h"

#include <QCoreApplication>
#include <QDateTime>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kSatir = 20000;
std::vector<Json> g_satirlar;
double g_tabanNs = 0;
const QDateTime kSimdi(QDate(2025, 6, 15), QTime(14, 30));

void veriHazirla()
{
    g_satirlar.reserve(kSatir);
    for (int i = 0; i < kSatir; ++i) {
        char vade[32], islem[32];
        std::snprintf(vade, sizeof vade, "2025-%02d-%02dT00:00:00", 1 + i % 12, 1 + (i * 7) % 28);
        std::snprintf(islem, sizeof islem, "2024-%02d-%02dT%02d:%02d:00.000", 1 + (i * 5) % 12, 1 + (i * 3) % 28, i % 24,
                      (i * 11) % 60);
        // Amounts in cents, as the ERP keeps them.
        const double tutar = double((i * 7919) % 1000000) / 100.0;
        const double odenen = double((i * 7919) % 1000000 / 4) / 100.0;
        g_satirlar.push_back(Json{{"LOGICALREF", i + 1},
                                  {"FICHEREF", 100000 + i},
                                  {"FICHENO", "FAT" + std::to_string(i)},
                                  {"DATE_", vade},
                                  {"PROCDATE", islem},
                                  {"TOPLAM_FATURA_TUTARI", tutar},
                                  {"TOPLAM_ODENEN_TUTAR", odenen},
                                  {"KALAN_TUTAR", double((i * 7919) % 1000000 - (i * 7919) % 1000000 / 4) / 100.0},
                                  {"CLIENTREF", 501},
                                  {"TRCODE", 8}});
    }
}

void BM_DuzGecis(benchmark::State &state)
{
    static const char *const alanlar[] = {"FICHENO",     "DATE_",      "PROCDATE", "TOPLAM_FATURA_TUTARI",
                                          "TOPLAM_ODENEN_TUTAR", "KALAN_TUTAR", "FICHEREF", "LOGICALREF"};
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::vector<Json> cikan;
        cikan.reserve(g_satirlar.size());
        for (const Json &r : g_satirlar) {
            Json s = Json::object();
            for (const char *k : alanlar)
                if (const Json *v = QevAlan::bul(r, k))
                    s[k] = *v;
            cikan.push_back(std::move(s));
        }
        benchmark::DoNotOptimize(cikan.data());
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
    }
    g_tabanNs = toplamNs / double(tur);
    state.counters["gecis_ms"] = g_tabanNs / 1e6;
}
BENCHMARK(BM_DuzGecis)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_FaturalariHazirla(benchmark::State &state)
{
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto sonuc = Musteri360Back::faturalariHazirla(g_satirlar, kSimdi);
        benchmark::DoNotOptimize(sonuc.first.data());
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
    }
    const double ns = toplamNs / double(tur);
    state.counters["hazirlama_ms"] = ns / 1e6;
    if (g_tabanNs > 0)
        state.counters["taban_orani"] = ns / g_tabanNs;
}
BENCHMARK(BM_FaturalariHazirla)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
    veriHazirla();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
