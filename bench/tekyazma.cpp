// One committed write, as a screen makes it (a document saved, a collection taken): one
// row of the action log inserted through the table repository on the application's
// database, in a transaction of its own, so every write waits for its commit to reach the
// disk. Its floor, measured in the same run: the same row inserted with raw sqlite3 calls
// (one prepared statement, each row its own commit) on a fresh file set to the journal mode
// and synchronous level the program's database runs with, so both wait for the same
// syncs. Argument 0: the database as the program opens it (write-ahead log); 1: with the
// rollback journal, for comparison (the floor then uses it too). The label names the
// journal and sync. Counters: ms_yazma (milliseconds per committed write), x_floor (per
// write, against the floor's); goal x_floor ≤ 1.3.
#include "benchcalistir.h"
#include "classes/baserepository.h"
#include "classes/qevdeployment.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kYazma = 200;

// The bench's folders in the working directory: a temporary folder may be in memory,
// where a commit costs nothing.
QTemporaryDir &kok()
{
    static QTemporaryDir d(QDir::currentPath() + QStringLiteral("/bench-tekyazma-XXXXXX"));
    return d;
}

Json satir(int i)
{
    return Json{{"KULLANICI_ID", 42}, {"SIPARIS_ID", i}, {"URUN_ID", 1000 + i}, {"LOG_TURU", 5}, {"MIKTAR", 2.5},
                {"FIYAT", 99.9}};
}

// The floor's file, set as the program's: `gunluk` the journal mode, `esitleme` the level
// of synchronous.
double taban(const std::string &gunluk, int esitleme)
{
    const QString yol = kok().path() + QStringLiteral("/taban-%1.db").arg(QString::fromStdString(gunluk));
    sqlite3 *db = nullptr;
    sqlite3_open(yol.toUtf8().constData(), &db);
    sqlite3_exec(db, ("PRAGMA journal_mode=" + gunluk).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, ("PRAGMA synchronous=" + std::to_string(esitleme)).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS M_LOG (PK_ID INTEGER PRIMARY KEY ASC, KULLANICI_ID int, SIPARIS_ID int, "
                     "URUN_ID int, LOG_TURU int, MIKTAR double, FIYAT double)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO M_LOG (KULLANICI_ID, SIPARIS_ID, URUN_ID, LOG_TURU, MIKTAR, FIYAT) "
                           "VALUES (?,?,?,?,?,?)",
                       -1, &st, nullptr);
    const auto t0 = Clock::now();
    for (int i = 0; i < kYazma; ++i) {
        sqlite3_bind_int(st, 1, 42);
        sqlite3_bind_int(st, 2, i);
        sqlite3_bind_int(st, 3, 1000 + i);
        sqlite3_bind_int(st, 4, 5);
        sqlite3_bind_double(st, 5, 2.5);
        sqlite3_bind_double(st, 6, 99.9);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    sqlite3_finalize(st);
    sqlite3_close(db);
    return s;
}

void BM_TekKayitliYazma(benchmark::State &state)
{
    auto d = benchKlasorleriKur(kok().path() + QStringLiteral("/uygulama"));
    QevLocalStorage::unut();
    QevDeployment::unut();
    QevSqlite::createAndOpenDatabase();
    if (state.range(0))
        sqlite3_exec(QevSqlite::handle(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    const BaseRepository log("M_LOG");
    std::string gunluk = "wal";
    int esitleme = 2;
    {
        auto mod = QevSqlite::query("PRAGMA journal_mode", {});
        auto sync = QevSqlite::query("PRAGMA synchronous", {});
        if (!mod || mod->empty() || !sync || sync->empty()) {
            state.SkipWithError("the program's journal could not be read");
            return;
        }
        gunluk = mod->front().begin()->get<std::string>();
        esitleme = sync->front().begin()->get<int>();
    }
    for (auto _ : state) {
        const double t = taban(gunluk, esitleme);
        const auto t0 = Clock::now();
        for (int i = 0; i < kYazma; ++i) {
            auto r = log.insertOrUpdate(satir(i), {.insert = true, .prmTableName = {}});
            if (!r)
                state.SkipWithError("yazılamadı");
        }
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        state.counters["ms_yazma"] = s * 1000.0 / kYazma;
        state.counters["x_floor"] = s / t;
        state.counters["hedef"] = 1.3;
        state.SetLabel(gunluk + ", synchronous " + std::to_string(esitleme));
    }
    QevSqlite::closeDatabase();
}
BENCHMARK(BM_TekKayitliYazma)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
