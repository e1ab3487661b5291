// The opening of an older file at start-up over a real company's tables (200,000 items
// with their units, 20,000 customers, see gercekveri.h) whose search copy and trigram
// indexes are missing, as a file of an earlier version has them: the copy of the items,
// its index, the unit barcodes' and the customers' indexes.
//
// `BM_IlkAcilis`: `QevSqlite::createAndOpenDatabase` as the start-up opens it (the copy and
// indexes left to a worker after the first screen): `acilis_ms`, goal 300 at most
// (`acilis_ms_siniri`). Its floor `BM_Taban` opens the same file with its copy and indexes in
// step (the opening's own work, which every start pays); `taban_orani` is the one against the
// other. `BM_EskiAcilis` is the opening that makes them anew inside it (as before, and as the
// tests and the reset's reopening still do), for comparison.
// `BM_ArkaPlan`: the making anew on the worker after such an opening, with the window's event
// loop running: `kurma_ms`, and `en_uzun_bosluk_ms` the longest gap of a 10 ms timer
// meanwhile (goal under 100).
#include "benchcalistir.h"
#include "classes/aramadizinleri.h"
#include "classes/qevsqlite.h"
#include "classes/stokaramatablosu.h"
#include "gercekveri.h"

#include <QCoroTask>

namespace {

using Clock = std::chrono::steady_clock;
double g_tabanMs = 0;

bool hazirla(QTemporaryDir &dir)
{
    if (!benchVeritabaniKur(dir.path()))
        return false;
    return gercek::urunlerVeCariler(QevSqlite::handle()) && QevSqlite::createAndOpenDatabase();
}

// The file as an earlier version leaves it: closed, and the copy and indexes dropped by a
// connection without this program's triggers.
bool eskiDosyaYap()
{
    QevSqlite::closeDatabase();
    sqlite3 *db = nullptr;
    const bool ok = sqlite3_open(qPrintable(QevSqlite::databasePath()), &db) == SQLITE_OK &&
                    sqlite3_exec(db,
                                 "DROP TABLE IF EXISTS M_ITEMS_ARAMA_DIZIN; DROP TABLE IF EXISTS M_ITEMS_ARAMA; "
                                 "DROP TABLE IF EXISTS M_ITEM_UNIT_ARAMA; DROP TABLE IF EXISTS M_CLCARD_ARAMA; VACUUM",
                                 nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Opens the file with the search copy and indexes in step again.
bool gunceleAc()
{
    AramaDizinleri::ertele(false);
    return QevSqlite::createAndOpenDatabase().ok() && StokAramaTablosu::dizinHazir();
}

void BM_Taban(benchmark::State &state)
{
    if (!gunceleAc()) {
        state.SkipWithError("the file could not be opened");
        return;
    }
    double toplam = 0;
    for (auto _ : state) {
        QevSqlite::closeDatabase();
        const auto t0 = Clock::now();
        const bool ok = QevSqlite::createAndOpenDatabase().ok();
        toplam += msArasi(t0, Clock::now());
        if (!ok || AramaDizinleri::bekleyenVar()) {
            state.SkipWithError("the opening failed or found the file out of step");
            break;
        }
    }
    g_tabanMs = toplam / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["taban_ms"] = g_tabanMs;
}
BENCHMARK(BM_Taban)->Unit(benchmark::kMillisecond)->Iterations(3);

// The opening of the older file made afresh before each run: its mean in ms (0 after a
// failure, which is reported). With `ertele` the copy and indexes must be left to a worker,
// without it made inside the opening.
double eskiDosyaAcilisi(benchmark::State &state, bool ertele)
{
    double toplam = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!eskiDosyaYap()) {
            state.SkipWithError("the older file could not be made");
            return 0;
        }
        AramaDizinleri::ertele(ertele);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        const bool ok = QevSqlite::createAndOpenDatabase().ok();
        toplam += msArasi(t0, Clock::now());
        state.PauseTiming();
        AramaDizinleri::ertele(false);
        const bool beklendigiGibi = ertele ? AramaDizinleri::bekleyenVar() : StokAramaTablosu::dizinHazir();
        state.ResumeTiming();
        if (!ok || !beklendigiGibi) {
            state.SkipWithError("the opening failed or did not leave the copy and indexes as expected");
            return 0;
        }
    }
    return toplam / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_IlkAcilis(benchmark::State &state)
{
    const double ort = eskiDosyaAcilisi(state, true);
    state.counters["acilis_ms"] = ort;
    state.counters["acilis_ms_siniri"] = 300;
    if (g_tabanMs > 0)
        state.counters["taban_orani"] = ort / g_tabanMs;
}
BENCHMARK(BM_IlkAcilis)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ArkaPlan(benchmark::State &state)
{
    double toplam = 0, enUzun = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bool hazir = eskiDosyaYap();
        AramaDizinleri::ertele(true);
        hazir = hazir && QevSqlite::createAndOpenDatabase().ok() && AramaDizinleri::bekleyenVar();
        AramaDizinleri::ertele(false);
        state.ResumeTiming();
        if (!hazir) {
            state.SkipWithError("the older file could not be opened");
            break;
        }
        BoslukOlcer olcer;
        const auto t0 = Clock::now();
        const bool ok = QCoro::waitFor(AramaDizinleri::baslat());
        toplam += msArasi(t0, Clock::now());
        enUzun = std::max(enUzun, olcer.durdur());
        if (!ok || !StokAramaTablosu::dizinHazir()) {
            state.SkipWithError("the copy and indexes were not made");
            break;
        }
    }
    state.counters["kurma_ms"] = toplam / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["en_uzun_bosluk_ms"] = enUzun;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
}
BENCHMARK(BM_ArkaPlan)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EskiAcilis(benchmark::State &state) { state.counters["acilis_ms"] = eskiDosyaAcilisi(state, false); }
BENCHMARK(BM_EskiAcilis)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) { return benchCalistir(argc, argv, hazirla); }
