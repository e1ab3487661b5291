// The grids' row store with a large report reply: 20,000 rows × 15 fields, 7 MB.
//
//   - Floor `BM_Yuruyus`: the body walked with simdjson on-demand, every key and value of
//     every row read.
//   - Honest floor `BM_YuruyusVeYazma`: the same walk keeping what it read, as any store of
//     the rows must: each text copied after its length into one buffer, each cell's kind
//     and eight bytes written into the column of its key (the key checked against the
//     column's), the columns given room for every row at once.
//   - `BM_Doldurma`: the reply as a grid's worker takes it: decoded with the rows of
//     `ITEMS` read into the row store in the decode's own pass, every other value checked.
//     `x_floor` against the walk, goal ≤ 2; `x_durust` against the honest floor;
//     `bellek_orani` the store's bytes over the reply's, bound 2.
//   - `BM_Siralama`: the store's rows sorted by a text column (a grid's header pressed).
//     Floor `BM_SiralamaTaban`: the same column's texts, read once into views, and the
//     places sorted stably by them. `oran` goal ≤ 1.5.
#include "benchcalistir.h"
#include "buyukyanit.h"
#include "classes/qevhttpyuku.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirsiralama.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <numeric>

namespace {

QByteArray g_govde;
std::shared_ptr<const QevSatirDeposu> g_depo;
double g_yuruyus = 0, g_yuruyusVeYazma = 0, g_siralamaTaban = 0;

double nsOlc(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

std::shared_ptr<const QevSatirDeposu> doldur()
{
    const QevSatirDeposu::Dolum dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, "ITEMS");
    auto c = QevHttpYuku::zarfCoz(g_govde, true, false, dolum.okuyucu.get());
    if (!c.zarf)
        return nullptr;
    return dolum.depo();
}

void BM_Yuruyus(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state)
        toplam += nsOlc([] { benchmark::DoNotOptimize(simdjsonYuru(g_govde.constData(), size_t(g_govde.size()))); });
    g_yuruyus = toplam / double(state.iterations());
    state.counters["ms"] = g_yuruyus / 1e6;
}

void BM_YuruyusVeYazma(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state)
        toplam += nsOlc([] { benchmark::DoNotOptimize(yuruVeYaz(g_govde.constData(), size_t(g_govde.size()), size_t(kBuyukYanitSatiri), "ITEMS")); });
    g_yuruyusVeYazma = toplam / double(state.iterations());
    state.counters["ms"] = g_yuruyusVeYazma / 1e6;
}

void BM_Doldurma(benchmark::State &state)
{
    double toplam = 0;
    std::shared_ptr<const QevSatirDeposu> d;
    for (auto _ : state) {
        toplam += nsOlc([&] { d = doldur(); });
        if (!d || d->satirSayisi() != size_t(kBuyukYanitSatiri)) {
            state.SkipWithError("the store did not take the reply's rows");
            return;
        }
        state.PauseTiming();
        g_depo = d;
        d.reset();
        state.ResumeTiming();
    }
    const double ns = toplam / double(state.iterations());
    state.counters["ms"] = ns / 1e6;
    if (g_yuruyus > 0)
        state.counters["x_floor"] = ns / g_yuruyus;
    if (g_yuruyusVeYazma > 0)
        state.counters["x_durust"] = ns / g_yuruyusVeYazma;
    state.counters["hedef"] = 2;
    state.counters["bellek_orani"] = double(g_depo->bellek()) / double(g_govde.size());
    state.counters["bellek_orani_siniri"] = 2;
}

void BM_SiralamaTaban(benchmark::State &state)
{
    double toplam = 0;
    const int sutun = g_depo->sutun("AD3");
    for (auto _ : state)
        toplam += nsOlc([&] {
            std::vector<std::string_view> d(g_depo->satirSayisi());
            for (size_t i = 0; i < d.size(); ++i)
                d[i] = g_depo->hucre(i, sutun).metin;
            std::vector<uint32_t> sira(d.size());
            std::iota(sira.begin(), sira.end(), 0u);
            std::stable_sort(sira.begin(), sira.end(), [&](uint32_t x, uint32_t y) { return d[y] < d[x]; });
            benchmark::DoNotOptimize(sira.data());
        });
    g_siralamaTaban = toplam / double(state.iterations());
    state.counters["ms"] = g_siralamaTaban / 1e6;
}

void BM_Siralama(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state)
        toplam += nsOlc([&] {
            std::vector<uint32_t> sira(g_depo->satirSayisi());
            std::iota(sira.begin(), sira.end(), 0u);
            QevSatirSiralama::sirala(*g_depo, sira, "AD3", false);
            benchmark::DoNotOptimize(sira.data());
        });
    const double ns = toplam / double(state.iterations());
    state.counters["ms"] = ns / 1e6;
    if (g_siralamaTaban > 0)
        state.counters["oran"] = ns / g_siralamaTaban;
    state.counters["hedef"] = 1.5;
}

} // namespace

BENCHMARK(BM_Yuruyus)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_YuruyusVeYazma)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Doldurma)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SiralamaTaban)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Siralama)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return benchCalistir(argc, argv, [](QTemporaryDir &) {
        g_govde = buyukYanit();
        g_depo = doldur();
        return g_depo != nullptr;
    });
}
