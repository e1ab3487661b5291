// The order-days screen over 50,000 local customers (40,000 active), texts "A" (in most
// names: the limit stops the scan early) and "xq" (in none: the whole table is scanned),
// with the row limit (`LIST_AMOUNT`) 100 and 1,000.
//
//   - Floor `BM_Taban/<text>/<limit>`: the screen's statement (`RotaDuzenlePage::listeSorgusu`:
//     the shown columns and the key, the name or code LIKE the one bound pattern, active
//     only, the limit) run with raw sqlite3 calls, every column of every row read as its
//     own type.
//   - `BM_Sorgu/<text>/<limit>`: the screen's query (`RotaDuzenlePage::cariler`), the rows
//     as the screen keeps them. `oran` against the floor of the same text and limit, on the
//     thread's CPU time (the machine is shared: its wall time is in `ms`), goal ≤ 1.5;
//     `oran_duvar` the same on wall time.
//   - `BM_IlkBoyama`: the screen opened with the limit 1,000 and the empty text (1,000 rows,
//     seven painted day boxes each) in a shown window of the offscreen platform
//     (1400 × 900): the query, the model and the first paint. `ilk_boyama_ms` (wall) and
//     `ilk_boyama_cpu_ms` (the thread's CPU), bound 100; `boyama_ms` the paint alone.
#include "benchcalistir.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "classes/qevsatirdeposu.h"
#include "pages/yonetim/rota_duzenle/rotaduzenlepage.h"

#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <sqlite3.h>
#include <string>
#include <time.h>

namespace {

constexpr int kCari = 50000;
const char *const kMetinler[] = {"A", "xq"};
std::map<std::pair<int, int>, std::pair<double, double>> g_taban; // wall, CPU

bool hazirla(QTemporaryDir &dir)
{
    if (!benchVeritabaniKur(dir.path()))
        return false;
    Static::dilDosyasiYukle("tr");
    sqlite3 *db = QevSqlite::handle();
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt *st = nullptr;
    const char *sql = "INSERT INTO M_CLCARD (LOGICALREF, CODE, DEFINITION_, ACTIVE, ORDDAY, CLORDFREQ, CITY, TOWN, "
                      "SPECODE, CYPHCODE, ADDR1, DEBIT, CREDIT) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return false;
    const char *adlar[] = {"Ankara Gıda", "İzmir Bayi", "Bursa Şarküteri", "Çorum Market", "Ömer Ticaret",
                           "Güneş Gıda", "Elif Kırtasiye", "Deniz Büfe"};
    for (int i = 1; i <= kCari; ++i) {
        const std::string kod = "120." + std::to_string(i);
        const std::string ad = std::string(adlar[i % 8]) + " " + std::to_string(i) + " Ltd. Şti.";
        sqlite3_bind_int64(st, 1, i);
        sqlite3_bind_text(st, 2, kod.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, ad.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 4, i % 5 == 0 ? 1 : 0);
        sqlite3_bind_int(st, 5, i % 128);
        sqlite3_bind_int(st, 6, 7 * (i % 5));
        sqlite3_bind_text(st, 7, "İSTANBUL", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 8, "Kadıköy", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 9, "P01", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 10, "Y1", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 11, "Bağdat Caddesi No: 10", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 12, double(i % 1000) * 10.5);
        sqlite3_bind_double(st, 13, double(i % 700) * 3.25);
        if (sqlite3_step(st) != SQLITE_DONE)
            return false;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void siniriKoy(int n) { Static::ayarlarJson()["LIST_AMOUNT"] = n; }

double cpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Wall nanoseconds of `f`; its CPU nanoseconds on this thread are added to `cpu`.
double nsOlc(const std::function<void()> &f, double *cpu = nullptr)
{
    const double c0 = cpuNs();
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    if (cpu)
        *cpu += cpuNs() - c0;
    return ns;
}

void BM_Taban(benchmark::State &state)
{
    const std::string desen = std::string("%") + kMetinler[state.range(0)] + "%";
    siniriKoy(int(state.range(1)));
    const std::string sql = RotaDuzenlePage::listeSorgusu();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(QevSqlite::handle(), sql.c_str(), -1, &st, nullptr);
    double toplam = 0, cpu = 0;
    size_t satir = 0;
    for (auto _ : state)
        toplam += nsOlc([&] {
            sqlite3_bind_text(st, 1, desen.c_str(), -1, SQLITE_TRANSIENT);
            size_t okunan = 0;
            satir = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                okunan += hamSutunlariOku(st);
                ++satir;
            }
            sqlite3_reset(st);
            benchmark::DoNotOptimize(okunan);
        }, &cpu);
    sqlite3_finalize(st);
    const double ns = toplam / double(state.iterations());
    g_taban[{int(state.range(0)), int(state.range(1))}] = {ns, cpu / double(state.iterations())};
    state.counters["cpu_ms"] = cpu / double(state.iterations()) / 1e6;
    state.counters["ms"] = ns / 1e6;
    state.counters["satir"] = double(satir);
}

void BM_Sorgu(benchmark::State &state)
{
    siniriKoy(int(state.range(1)));
    const QString metin = QString::fromLatin1(kMetinler[state.range(0)]);
    double toplam = 0, cpu = 0;
    size_t satir = 0;
    for (auto _ : state)
        toplam += nsOlc([&] {
            auto r = RotaDuzenlePage::cariler(metin);
            satir = r ? r->satirSayisi() : 0;
            benchmark::DoNotOptimize(r);
        }, &cpu);
    const double ns = toplam / double(state.iterations());
    cpu /= double(state.iterations());
    state.counters["ms"] = ns / 1e6;
    state.counters["cpu_ms"] = cpu / 1e6;
    state.counters["satir"] = double(satir);
    const auto it = g_taban.find({int(state.range(0)), int(state.range(1))});
    if (it != g_taban.end()) {
        state.counters["oran"] = cpu / it->second.second;
        state.counters["oran_duvar"] = ns / it->second.first;
    }
    state.counters["hedef"] = 1.5;
}

void BM_IlkBoyama(benchmark::State &state)
{
    siniriKoy(1000);
    double ilk = 0, ilkCpu = 0, boyama = 0;
    size_t satir = 0;
    for (auto _ : state) {
        QWidget pencere;
        pencere.resize(1400, 900);
        pencere.show();
        QCoreApplication::processEvents();
        RotaDuzenlePage *p = nullptr;
        ilk += nsOlc([&] {
            p = new RotaDuzenlePage(&pencere);
            p->resize(pencere.size());
            p->show();
            QCoreApplication::processEvents();
            p->tablo()->viewport()->repaint();
        }, &ilkCpu);
        satir = p->satirSayisi();
        boyama += nsOlc([&] { p->tablo()->viewport()->repaint(); });
    }
    if (satir != 1000) {
        state.SkipWithError("the screen did not list 1,000 customers");
        return;
    }
    const double n = double(state.iterations());
    state.counters["ilk_boyama_ms"] = ilk / n / 1e6;
    state.counters["ilk_boyama_cpu_ms"] = ilkCpu / n / 1e6;
    state.counters["ilk_boyama_ms_siniri"] = 100;
    state.counters["boyama_ms"] = boyama / n / 1e6;
}

} // namespace

BENCHMARK(BM_Taban)->ArgsProduct({{0, 1}, {100, 1000}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sorgu)->ArgsProduct({{0, 1}, {100, 1000}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IlkBoyama)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, hazirla);
}
