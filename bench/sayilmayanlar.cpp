// The uncounted-items report of 25,000 items in 4 warehouses (100,000 rows) on the shown
// screen: what a reply costs on the window's thread — the grouping by item with the two
// sums and the first paint of the list (its entries made as they come into view) —
// against one pass over the same rows that reads CODE, ONHAND and AMOUNT of every row
// with the same readers (the values rounded to the decimals setting, as the sums take
// them), measured in the same run.
//
// Counters: `ekran_ms` the grouping and the first paint, `taban_ms` the pass, `oran`
// the one over the other (goal: within 2, and under 100 ms), `girdi` the entries made,
// `grupla_ms` the grouping alone.
#include "benchcalistir.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "pages/sayim/sayilmayanurunlerpage.h"

#include <QApplication>
#include <QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string_view>

namespace {

constexpr int kUrun = 25000;
constexpr int kDepo = 4;

bool hazirla(QTemporaryDir &dir)
{
    if (!benchVeritabaniKur(dir.path()))
        return false;
    return QCoro::waitFor(Sync().veritabaniHazirla(false));
}

// The reply's rows, in the order the server sends them: item by item, its warehouses.
const std::vector<Json> &rapor()
{
    static const std::vector<Json> satirlar = [] {
        std::vector<Json> s;
        s.reserve(size_t(kUrun) * kDepo);
        for (int u = 0; u < kUrun; ++u)
            for (int d = 0; d < kDepo; ++d)
                s.push_back(Json{{"CODE", "URN-" + std::to_string(100000 + u)},
                                 {"NAME", "Ürün " + std::to_string(u)},
                                 {"LOGICALREF", 100000 + u},
                                 {"WAREHOUSE_NR", d},
                                 {"WAREHOUSE_NAME", "Depo " + std::to_string(d)},
                                 {"ONHAND", double((u * 7 + d * 3) % 500) + 0.25},
                                 {"AMOUNT", 0.0}});
        return s;
    }();
    return satirlar;
}

double g_tabanNs = 0;

void taban(benchmark::State &state)
{
    const std::vector<Json> &satirlar = rapor();
    double enAz = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        size_t uzunluk = 0;
        double toplam = 0;
        const Json yok;
        for (const Json &s : satirlar) {
            const Json *kod = QevAlan::bul(s, "CODE");
            if (kod && kod->is_string())
                uzunluk += std::string_view(kod->get_ref<const std::string &>()).size();
            const Json *eldeki = QevAlan::bul(s, "ONHAND");
            const Json *miktar = QevAlan::bul(s, "AMOUNT");
            toplam += Ortak::inputFormatMoney(eldeki ? *eldeki : yok) + Ortak::inputFormatMoney(miktar ? *miktar : yok);
        }
        benchmark::DoNotOptimize(uzunluk);
        benchmark::DoNotOptimize(toplam);
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        enAz = enAz == 0 ? ns : std::min(enAz, ns);
        state.SetIterationTime(ns / 1e9);
    }
    g_tabanNs = enAz;
    state.counters["taban_ms"] = enAz / 1e6;
}

void grupla(benchmark::State &state)
{
    double enAz = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto g = SayimBack::sayilmayanlariGrupla(rapor());
        benchmark::DoNotOptimize(g);
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        enAz = enAz == 0 ? ns : std::min(enAz, ns);
        state.SetIterationTime(ns / 1e9);
    }
    state.counters["grupla_ms"] = enAz / 1e6;
}

void ekran(benchmark::State &state)
{
    auto sayfa = std::make_unique<SayilmayanUrunlerPage>();
    sayfa->resize(480, 800);
    sayfa->show();
    QCoreApplication::processEvents();
    double enAz = 0;
    for (auto _ : state) {
        // The event loop turns between two replies (the report shown before is let go
        // then); the reply as it arrives. Neither is timed.
        QCoreApplication::processEvents();
        std::vector<Json> kopya = rapor();
        const auto t0 = std::chrono::steady_clock::now();
        sayfa->sonuclariGoster(std::move(kopya));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        sayfa->repaint();
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        enAz = enAz == 0 ? ns : std::min(enAz, ns);
        state.SetIterationTime(ns / 1e9);
    }
    state.counters["ekran_ms"] = enAz / 1e6;
    state.counters["girdi"] = sayfa->yapilanGirdi();
    if (g_tabanNs > 0)
        state.counters["oran"] = enAz / g_tabanNs;
    state.counters["hedef"] = 2;
}

} // namespace

int main(int argc, char **argv)
{
    return benchCalistir<QApplication>(argc, argv, hazirla, [] {
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        benchmark::RegisterBenchmark("sayilmayanlar/taban", taban)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("sayilmayanlar/grupla", grupla)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("sayilmayanlar/ekran", ekran)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
    });
}
