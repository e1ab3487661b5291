// The day's ERP route over a company of real size: 20,000 customers, 12,000 of them in
// use with visit weekdays (each a mask of one to three days, frequencies of 7, 14, 21
// and 28 days) and 8,000 logged visits of the last four weeks.
//
// `BM_Rota` is the route of a Wednesday as the route screen gets it once the visits have
// come (RotaBack::adaylar and RotaBack::rotaHesapla). `BM_Taban` is the floor measured in
// the same run: the day's candidate statement as the program runs it (the route row's
// columns of the cards in use whose weekday mask holds the day, every column of every row
// read) run with raw sqlite3 calls, plus one pass over the visits reading each one's
// customer and date. `taban_orani` is the route against the floor (goal 2 at most).
//
// `BM_RotaSifreli` is the step the route adds when the customer fields are stored
// enciphered (SIFRELEME_KULLAN): the day's route rows, with their shown fields as the server
// enciphers them, deciphered on the window's thread as the route screen gets them
// (OrtakNative::kartSifreCoz). `cozme_ms` is that step for the whole day (bound 50, a
// fraction of a frame budget's gap meter of 100), `satir` the rows.
//
// `BM_Liste100` draws the customer list's 100 rows (the row limit) over the same table,
// as the list does after each search, in a shown window of the offscreen platform:
// `en_uzun_durak_ms` is the longest gap between two ticks of a 10 ms timer while the rows
// are loaded, drawn and painted (goal 100 at most).
#include "benchcalistir.h"
#include "pages/musteri/musterilistepage.h"
#include "classes/qevdeployment.h"
#include "classes/qevdatetime.h"
#include "classes/qevsqlite.h"
#include "pages/rota/rotaback.h"
#include "classes/ortaknative.h"
#include "classes/qevalansifreleyici.h"
#include "classes/static.h"
#include "platform/platform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <sqlite3.h>
#include <string>
#include <unordered_map>

namespace {

constexpr int kCari = 20000;
constexpr int kAday = 12000;
constexpr int kZiyaret = 8000;

const QDateTime kGun(QDate(2026, 12, 16), QTime(15, 0)); // a Wednesday
Json g_loglar = Json::array();
double g_tabanNs = 0;

bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    if (!benchDagitimiYaz())
        return false;
    if (!QevSqlite::createAndOpenDatabase())
        return false;
    sqlite3 *db = QevSqlite::handle();
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt *st = nullptr;
    const char *sql = "INSERT INTO M_CLCARD (LOGICALREF, CODE, DEFINITION_, ACTIVE, ORDDAY, CLORDFREQ, CITY, TOWN, "
                      "ADDR1, DEBIT, CREDIT, CLCARD_LOCATION) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return false;
    std::mt19937 rnd(7);
    const int siklik[] = {7, 14, 21, 28};
    for (int i = 1; i <= kCari; ++i) {
        const bool aday = i <= kAday;
        int maske = 0;
        if (aday)
            for (int g = 0, n = 1 + int(rnd() % 3); g < n; ++g)
                maske |= 1 << (rnd() % 7);
        const std::string kod = "120." + std::to_string(i);
        const std::string ad = "Müşteri " + std::to_string(i) + " Gıda Ltd. Şti.";
        sqlite3_bind_int64(st, 1, i);
        sqlite3_bind_text(st, 2, kod.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, ad.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 4, aday ? 0 : int(i % 2));
        sqlite3_bind_int(st, 5, aday ? maske : 0);
        sqlite3_bind_int(st, 6, siklik[i % 4]);
        sqlite3_bind_text(st, 7, "İSTANBUL", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 8, "Kadıköy", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 9, "Bağdat Caddesi No: 10", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 10, double(i % 1000) * 10.5);
        sqlite3_bind_double(st, 11, double(i % 700) * 3.25);
        sqlite3_bind_text(st, 12, "40.99#29.02", -1, SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE)
            return false;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    for (int i = 0; i < kZiyaret; ++i) {
        const QDateTime t = kGun.addDays(-int(rnd() % 28)).addSecs(-3600 * int(rnd() % 6));
        g_loglar.push_back(Json{{"CARI_ID", 1 + int(rnd() % kAday)},
                                {"TARIH", QevDateTime::fromQDateTime(t).toSqlText()},
                                {"LOG_TURU", 2}});
    }
    return true;
}

void BM_Taban(benchmark::State &state)
{
    sqlite3 *db = QevSqlite::handle();
    sqlite3_stmt *st = nullptr;
    const std::string sql = RotaBack::adaySorgusu(RotaBack::siralamaSutunu());
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, qint64(1) << (kGun.date().dayOfWeek() - 1));
    const auto bas = std::chrono::steady_clock::now();
    for (auto _ : state) {
        size_t okunan = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c)
                okunan += size_t(sqlite3_column_bytes(st, c)) + size_t(sqlite3_column_type(st, c));
        }
        sqlite3_reset(st);
        std::unordered_map<qint64, std::string> son;
        for (const Json &k : g_loglar)
            son[k["CARI_ID"].get<qint64>()] = k["TARIH"].get<std::string>();
        benchmark::DoNotOptimize(okunan);
        benchmark::DoNotOptimize(son.size());
    }
    g_tabanNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - bas).count()
                / double(state.iterations());
    sqlite3_finalize(st);
}

void BM_Rota(benchmark::State &state)
{
    RotaBack rota;
    size_t listelenen = 0;
    const auto bas = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto adaylar = rota.adaylar(kGun.date().dayOfWeek());
        const Rows r = RotaBack::rotaHesapla(std::move(*adaylar), g_loglar, kGun);
        listelenen = r.size();
        benchmark::DoNotOptimize(listelenen);
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - bas).count()
                      / double(state.iterations());
    state.counters["listelenen"] = double(listelenen);
    if (g_tabanNs > 0)
        state.counters["taban_orani"] = ns / g_tabanNs;
    state.counters["hedef"] = 2;
}

void BM_RotaSifreli(benchmark::State &state)
{
    RotaBack rota;
    auto adaylar = rota.adaylar(kGun.date().dayOfWeek());
    Rows sifreli = RotaBack::rotaHesapla(std::move(*adaylar), g_loglar, kGun);
    const QevAlanSifreleyici s = QevAlanSifreleyici::cihazSifreleyici();
    for (Json &k : sifreli)
        for (const char *alan : OrtakNative::sifreliMusteriAlanlari())
            if (auto it = k.find(alan); it != k.end() && it->is_string() && !it->get_ref<const std::string &>().empty())
                *it = s.sifrele(QString::fromStdString(it->get<std::string>())).toStdString();
    Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
    double ms = 0;
    for (auto _ : state) {
        Rows r = sifreli;
        const auto bas = std::chrono::steady_clock::now();
        OrtakNative::kartSifreCoz(r);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bas).count();
        benchmark::DoNotOptimize(r.data());
    }
    Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false;
    state.counters["satir"] = double(sifreli.size());
    state.counters["cozme_ms"] = ms / double(state.iterations());
    state.counters["cozme_ms_siniri"] = 50;
}

void BM_Liste100(benchmark::State &state)
{
    MusteriListePage sayfa(0);
    sayfa.resize(480, 800);
    sayfa.show();
    QCoreApplication::processEvents();
    double enUzun = 0;
    for (auto _ : state) {
        BoslukOlcer olcer;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30) // the timer's ticks before the load
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTimer::singleShot(0, &sayfa, [&sayfa] { sayfa.getMusteriler(); });
        t.restart();
        while (t.elapsed() < 150) // the load, the layout and the painting
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double g = olcer.durdur();
        enUzun = std::max(enUzun, g);
    }
    state.counters["satir"] = double(sayfa.rows().size());
    state.counters["en_uzun_durak_ms"] = enUzun;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}

BENCHMARK(BM_Taban)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rota)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotaSifreli)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Liste100)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !hazirla(dir)) {
        std::fprintf(stderr, "the benchmark database could not be prepared\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QevSqlite::closeDatabase();
    return 0;
}
