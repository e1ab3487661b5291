// The items' cost types: 2,000 item lines against 100,000 stored cost-type rows.
//
//   - `BM_HazirDizin` is the floor the goal names: the 2,000 display rows made from the
//     stored rows through a hash of ITEMREF that is already there (a stored row copied
//     with KODU and ADI written in, or a new row).
//   - `BM_DurustTaban` is the honest floor: the same with the hash built in the pass, as
//     every load must build it once (the stored rows change with each load).
//   - `BM_MaliyetTuru` is the page's own work of a load: `dizinKur` over the stored rows,
//     then `maliyetTuruGetir` for every item line. `oran` is its time against the ready
//     hash's (goal ≤ 1.5, `hedef`), `durust_oran` against the honest floor.
// The category tree's half (3,000 categories six deep) waits for the tree screen.
#include "pages/uretim/maliyetturyonetimpage.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kStok = 2000;
constexpr int kKayitli = 100000;

std::vector<Json> g_stoklar, g_kayitli;
double g_hazirNs = 0, g_durustNs = 0;

void hazirla()
{
    if (!g_stoklar.empty())
        return;
    for (int i = 0; i < kStok; ++i)
        g_stoklar.push_back(Json{{"LOGICALREF", 1 + (i * 37) % 150000}, {"CODE", "K-" + std::to_string(i)},
                                 {"NAME", "Ürün " + std::to_string(i)}});
    for (int i = 0; i < kKayitli; ++i)
        g_kayitli.push_back(Json{{"ID", i + 1}, {"ITEMREF", 1 + i}, {"COSTTYPE", 1 + i % 4}});
}

// The floor's display rows from a hash it is given.
std::vector<Json> satirlar(const std::unordered_map<qint64, size_t> &dizin, std::vector<Json> &kayitli)
{
    std::vector<Json> l;
    l.reserve(g_stoklar.size());
    for (const Json &s : g_stoklar) {
        const auto it = dizin.find(s["LOGICALREF"].get<qint64>());
        if (it == dizin.end()) {
            l.push_back(Json{{"ID", 0}, {"ITEMREF", s["LOGICALREF"]}, {"KODU", s["CODE"]}, {"ADI", s["NAME"]}, {"COSTTYPE", 1}});
            continue;
        }
        Json &k = kayitli[it->second];
        k["KODU"] = s["CODE"];
        k["ADI"] = s["NAME"];
        l.push_back(k);
    }
    return l;
}

double gecen(std::chrono::steady_clock::time_point a)
{
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - a).count();
}

void BM_HazirDizin(benchmark::State &state)
{
    hazirla();
    std::vector<Json> kayitli = g_kayitli;
    std::unordered_map<qint64, size_t> dizin;
    for (size_t i = 0; i < kayitli.size(); ++i)
        dizin.try_emplace(kayitli[i]["ITEMREF"].get<qint64>(), i);
    double toplam = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(satirlar(dizin, kayitli));
        toplam += gecen(a);
    }
    g_hazirNs = toplam / double(state.iterations());
}

void BM_DurustTaban(benchmark::State &state)
{
    hazirla();
    std::vector<Json> kayitli = g_kayitli;
    double toplam = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        {
            std::unordered_map<qint64, size_t> dizin;
            dizin.reserve(kayitli.size());
            for (size_t i = 0; i < kayitli.size(); ++i)
                dizin.try_emplace(kayitli[i]["ITEMREF"].get<qint64>(), i);
            benchmark::DoNotOptimize(satirlar(dizin, kayitli));
        }
        toplam += gecen(a);
    }
    g_durustNs = toplam / double(state.iterations());
}

void BM_MaliyetTuru(benchmark::State &state)
{
    hazirla();
    std::vector<Json> kayitli = g_kayitli;
    double toplam = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        {
            const auto dizin = MaliyetTurYonetimPage::dizinKur(kayitli);
            std::vector<Json> l;
            l.reserve(g_stoklar.size());
            for (const Json &s : g_stoklar)
                l.push_back(MaliyetTurYonetimPage::maliyetTuruGetir(s, kayitli, dizin));
            benchmark::DoNotOptimize(l);
        }
        toplam += gecen(a);
    }
    const double ns = toplam / double(state.iterations());
    state.counters["ms"] = ns / 1e6;
    state.counters["oran"] = g_hazirNs > 0 ? ns / g_hazirNs : 0;
    state.counters["durust_oran"] = g_durustNs > 0 ? ns / g_durustNs : 0;
    state.counters["hedef"] = 1.5;
}

} // namespace

BENCHMARK(BM_HazirDizin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DurustTaban)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaliyetTuru)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
