#pragma once
// The main of a benchmark program over a database of its own: the database is prepared in a
// temporary folder first (a failed preparation ends the program with an error, never with
// figures over a half-made database), then the registered benchmarks run.
#include "boslukolcer.h"
#include "classes/bellekayari.h"
#include "classes/qevdeployment.h"
#include "classes/qevsqlite.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sqlite3.h>
#include <fstream>
#include <unistd.h>
#include <vector>

// The middle value (the upper of the two middle ones of an even count); 0 for none.
inline double medyan(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds between two moments of the steady clock.
inline double msArasi(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The CPU time of the whole process so far (every thread), in milliseconds: on a loaded
// machine a road's wall time holds the waits for a core, its CPU time does not.
inline double islemciMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The CPU time of the calling thread so far (the window's, where the program's steps run),
// in milliseconds: work handed to a worker is not in it, only in `islemciMs`.
inline double parcacikIslemciMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs the event loop until `kosul` holds or `zamanAsimiMs` has passed; whether it held.
// It sleeps only while no event is due (QTest::qWaitFor sleeps 10 ms between its looks,
// which would add up to 10 ms to every step of a road of several hops and flatter or punish
// a ratio by that much). A timer of the loop wakes it now and then to look at the time.
template <typename Kosul>
bool olayBekle(Kosul kosul, int zamanAsimiMs = 60000)
{
    const auto son = std::chrono::steady_clock::now() + std::chrono::milliseconds(zamanAsimiMs);
    QTimer uyandir;
    uyandir.start(50);
    while (!kosul()) {
        if (std::chrono::steady_clock::now() >= son)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// The process's resident memory in bytes.
inline long yerlesikBayt()
{
    std::ifstream f("/proc/self/statm");
    long boyut = 0, yerlesik = 0;
    f >> boyut >> yerlesik;
    return yerlesik * sysconf(_SC_PAGESIZE);
}

// The largest growth of the resident memory from construction until `durdur()`, sampled by a
// 10 ms timer of the event loop (and once at the stop), in MB.
class BellekTepesi
{
public:
    BellekTepesi() : m_once(yerlesikBayt()), m_tepe(m_once)
    {
        QObject::connect(&m_ornek, &QTimer::timeout, [this] { m_tepe = std::max(m_tepe, yerlesikBayt()); });
        m_ornek.start(10);
    }
    double durdur()
    {
        m_ornek.stop();
        m_tepe = std::max(m_tepe, yerlesikBayt());
        return double(m_tepe - m_once) / 1e6;
    }

private:
    long m_once;
    long m_tepe;
    QTimer m_ornek;
};

// The folders of a benchmark's program, all below one temporary folder `base`.
struct BenchDirectories final : StandardDirectories
{
    QString base;
    QString applicationSupport() const override { return base + QStringLiteral("/support"); }
    QString documents() const override { return base + QStringLiteral("/documents"); }
    QString temporary() const override { return base; }
};

// Installs a benchmark's folders below `base` (the application-support, documents and
// temporary folders made) and answers them.
inline std::shared_ptr<BenchDirectories> benchKlasorleriKur(const QString &base)
{
    auto d = std::make_shared<BenchDirectories>();
    d->base = base;
    QDir().mkpath(d->applicationSupport());
    QDir().mkpath(d->documents());
    Platform::install<StandardDirectories>(d);
    return d;
}

// Writes the sample deployment's test values (the ciphers of the local store and of the
// central service) into the installed folders and reads them.
inline bool benchDagitimiYaz()
{
    QFile f(QevDeployment::dosyaYolu());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(R"({"YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk=",)"
            R"("ORTAK_SIFRELEME_ANAHTARI":"TESTONLYcommonCipherKey32chars!!","ORTAK_SIFRELEME_IV":"TESTONLY16charIV",)"
            R"("CIHAZ_SIFRELEME_ANAHTARI":"TESTONLYdeviceCipherKey32chars!!"})");
    f.close();
    QevDeployment::yukle();
    return true;
}

// A benchmark's machine below `base`: its folders, the sample deployment and a fresh
// database opened.
inline bool benchVeritabaniKur(const QString &base)
{
    benchKlasorleriKur(base);
    return benchDagitimiYaz() && QevSqlite::createAndOpenDatabase();
}

// The floor's raw read of the current row of a statement: every column read as its own
// type; answers a sum of what was read, for the caller to keep from being optimised away.
inline size_t hamSutunlariOku(sqlite3_stmt *st)
{
    size_t bayt = 0;
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER: bayt += size_t(sqlite3_column_int64(st, c)); break;
        case SQLITE_FLOAT: bayt += size_t(sqlite3_column_double(st, c)); break;
        case SQLITE_TEXT: bayt += size_t(sqlite3_column_bytes(st, c)) + (sqlite3_column_text(st, c) ? 1 : 0); break;
        default: break;
        }
    }
    return bayt;
}

// `hazirla(dir)` prepares the database; `sonra()` runs once it is ready (for benchmarks
// registered from what was prepared). A benchmark of screens names QApplication as the
// application.
template <class Uygulama = QCoreApplication, class Hazirla, class Sonra>
int benchCalistir(int argc, char **argv, Hazirla hazirla, Sonra sonra)
{
    // The heap kept as the program keeps it.
    BellekAyari::uygula();
    Uygulama app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !hazirla(dir)) {
        std::fprintf(stderr, "the benchmark database could not be prepared\n");
        return 1;
    }
    sonra();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QevSqlite::closeDatabase();
    return 0;
}

template <class Uygulama = QCoreApplication, class Hazirla>
int benchCalistir(int argc, char **argv, Hazirla hazirla)
{
    return benchCalistir<Uygulama>(argc, argv, hazirla, [] {});
}
