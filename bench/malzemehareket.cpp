// The customer's yearly item movements: a decoded reply of 5,000 items with 20 lines each
// made into the screen, on the window's thread (the titles summed once, the first batch of
// tiles made; the rest are made as the list scrolls).
//
//   - `BM_SatirGecisi` is the floor: one pass over the rows that reads each line's
//     quantity and price and sums them, the least any title needs.
//   - `BM_ListeyiKur` is the screen's work per reply; it reports `yukleme_ms` (the
//     target is under 100 ms) and `taban_orani` against the floor of the same run.
#include "classes/qevalan.h"
#include "classes/static.h"
#include "pages/musteri/son_islemler/musterimalzemehareketdokumupage.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kUrun = 5000;
constexpr int kSatir = 20;
Json g_satirlar;
double g_tabanNs = 0;
MusteriMalzemeHareketDokumuPage *g_sayfa = nullptr;

void veriHazirla()
{
    g_satirlar = Json::array();
    for (int i = 0; i < kUrun; ++i) {
        Json detaylar = Json::array();
        for (int k = 0; k < kSatir; ++k)
            detaylar.push_back(Json{{"DATE_", "2025-03-01T10:00:00"},
                                    {"AMOUNT", 1 + (i + k) % 9},
                                    {"PRICE", 10.0 + k},
                                    {"DISCOUNT", double(k % 4) * 5}});
        g_satirlar.push_back(Json{{"NAME", "Ürün " + std::to_string(i)}, {"UNITLINE_NAME", "Adet"}, {"DETAILS", detaylar}});
    }
}

void BM_SatirGecisi(benchmark::State &state)
{
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        double toplam = 0;
        for (const Json &s : g_satirlar)
            for (const Json &d : s["DETAILS"])
                toplam += QevAlan::ondalik(d, "AMOUNT").value_or(0) * QevAlan::ondalik(d, "PRICE").value_or(0);
        benchmark::DoNotOptimize(toplam);
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
    }
    g_tabanNs = toplamNs / double(tur);
    state.counters["gecis_ms"] = g_tabanNs / 1e6;
}
BENCHMARK(BM_SatirGecisi)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ListeyiKur(benchmark::State &state)
{
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        Json kopya = g_satirlar; // what the decoding worker hands over
        const auto t0 = std::chrono::steady_clock::now();
        g_sayfa->satirlariKoy(std::move(kopya));
        QCoreApplication::sendPostedEvents();
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    const double ns = toplamNs / double(tur);
    state.counters["yukleme_ms"] = ns / 1e6;
    state.counters["kutu"] = double(g_sayfa->kutuSayisi());
    if (g_tabanNs > 0)
        state.counters["taban_orani"] = ns / g_tabanNs;
}
BENCHMARK(BM_ListeyiKur)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
    veriHazirla();
    MusteriMalzemeHareketDokumuPage sayfa(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}}, 5);
    sayfa.resize(480, 800);
    sayfa.show();
    g_sayfa = &sayfa;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
