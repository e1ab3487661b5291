// The serial/lot count's reload with 5,000 counted records on the shown screen: what a
// reply costs on the window's thread once it is decoded — the rows taken as the list's
// content and the first paint (the rows painted as they come into view) — against one
// pass over the same rows that reads the four texts each row shows with the same
// readers, measured in the same run.
//
// Counters: `ekran_ms` the reload and the first paint, `taban_ms` the pass, `oran` the
// one over the other (goal: under 100 ms whatever the ratio), `satir` the rows listed.
#include "benchcalistir.h"
#include "classes/qevalan.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/baserepository.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "pages/sayim/seri_lot/serilotsayimpage.h"
#include "ui/qwmodellistesi.h"

#include <QApplication>
#include <QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr int kKayit = 5000;

bool hazirla(QTemporaryDir &dir)
{
    if (!benchVeritabaniKur(dir.path()))
        return false;
    if (!QCoro::waitFor(Sync().veritabaniHazirla(false)))
        return false;
    // One warehouse of the user's own: the screen starts without asking.
    if (!BaseRepository("M_WAREHOUSE").insertOrUpdate(Json{{"LOGICALREF", 1}, {"NR", 0}, {"NAME", "Merkez"}}))
        return false;
    return QCoro::waitFor(QevLocalStorage().setLocalStorageString(
        "personel", toQString(Json{{"ID", 5}, {"AUTH_ID", 1}, {"WAREHOUSE_REF", 0}}.dump())));
}

const Json &sayilanlar()
{
    static const Json liste = [] {
        Json l = Json::array();
        for (int i = 0; i < kKayit; ++i)
            l.push_back(Json{{"ID", i + 1},
                             {"SERI_LOT_CODE", "SN-" + std::to_string(100000 + i)},
                             {"URUN_ADI", "Ürün " + std::to_string(i % 300)},
                             {"DEPO_ADI", "Merkez"},
                             {"AMBAR_NO", 0},
                             {"MIKTAR", double(i % 7) + 1.0},
                             {"SLTYPE", i % 3 == 0 ? 1 : 2},
                             {"GERCEK", i % 10 == 0 ? 0 : 1}});
        return l;
    }();
    return liste;
}

double g_tabanNs = 0;

void taban(benchmark::State &state)
{
    const Json &liste = sayilanlar();
    double enAz = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        qsizetype uzunluk = 0;
        for (const Json &r : liste)
            uzunluk += QevAlan::duzMetin(r, "SERI_LOT_CODE").size() + QevAlan::duzMetin(r, "URUN_ADI").size() +
                       QevAlan::duzMetin(r, "DEPO_ADI").size() + QevAlan::duzMetin(r, "GERCEK").size();
        benchmark::DoNotOptimize(uzunluk);
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        enAz = enAz == 0 ? ns : std::min(enAz, ns);
        state.SetIterationTime(ns / 1e9);
    }
    g_tabanNs = enAz;
    state.counters["taban_ms"] = enAz / 1e6;
}

void ekran(benchmark::State &state)
{
    auto sayfa = std::make_unique<SeriLotSayimPage>();
    sayfa->resize(480, 800);
    sayfa->show();
    QCoreApplication::processEvents();
    double enAz = 0;
    for (auto _ : state) {
        QCoreApplication::processEvents();
        // The decoded reply as it arrives (not timed).
        Json kopya = sayilanlar();
        const auto t0 = std::chrono::steady_clock::now();
        sayfa->listeyiGoster(std::move(kopya));
        sayfa->liste()->doItemsLayout();
        sayfa->repaint();
        sayfa->liste()->viewport()->repaint();
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        enAz = enAz == 0 ? ns : std::min(enAz, ns);
        state.SetIterationTime(ns / 1e9);
    }
    state.counters["ekran_ms"] = enAz / 1e6;
    state.counters["satir"] = sayfa->liste()->satirSayisi();
    if (g_tabanNs > 0)
        state.counters["oran"] = enAz / g_tabanNs;
}

} // namespace

int main(int argc, char **argv)
{
    return benchCalistir<QApplication>(argc, argv, hazirla, [] {
        benchmark::RegisterBenchmark("serilotsayim/taban", taban)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("serilotsayim/ekran", ekran)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
    });
}
