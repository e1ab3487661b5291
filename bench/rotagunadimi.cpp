// A day step of the ERP route over 20,000 customers, 6,000 of them with visit weekdays
// (one to three days each) and 3,000 logged visits of the last four weeks.
//
// The setting ROTA_SIRALAMA_TURU orders the route by SPECODE2. `BM_Taban` is the floor
// measured in the same run: the day's route statement as the program runs it (the route
// row's columns of the cards in use whose weekday mask holds the day) run with raw sqlite3
// calls, every column of every row read. `BM_GunAdimi` is what the route screen computes
// on the window's thread for a day: the candidates, the route against the visits, and the
// order of the setting (SPECODE2 as text); `taban_orani` is it against the floor (goal 1.5
// at most).
//
// `BM_SayfaGunAdimi` steps the shown route screen one day forward while the server takes
// 300 ms to answer the visit log. `istek_durak_ms` is the longest gap between two ticks of
// a 10 ms timer while the request runs (goal 100 at most); `adim_durak_ms` the longest one
// from the step until the day's rows are drawn and painted, which holds the day's
// computation on the window's thread once the visits have come.
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "classes/qevdatetime.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "pages/rota/logorotapage.h"
#include "pages/rota/rotaback.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <sqlite3.h>

namespace {

constexpr int kCari = 20000;
constexpr int kGunlu = 6000;
constexpr int kZiyaret = 3000;

const QDateTime kGun(QDate(2026, 12, 16), QTime(15, 0)); // a Wednesday
Json g_loglar = Json::array();
double g_tabanNs = 0;

bool hazirla(QTemporaryDir &dir)
{
    if (!benchVeritabaniKur(dir.path()))
        return false;
    Static::ayarlarJsonSistem()["ROTA_SIRALAMA_TURU"] = "SPECODE2";
    sqlite3 *db = QevSqlite::handle();
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt *st = nullptr;
    const char *sql = "INSERT INTO M_CLCARD (LOGICALREF, CODE, DEFINITION_, SPECODE2, ACTIVE, ORDDAY, CLORDFREQ, CITY, "
                      "TOWN, ADDR1, DEBIT, CREDIT, PAYTOTAL) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return false;
    std::mt19937 rnd(11);
    const int siklik[] = {7, 14, 21, 28};
    for (int i = 1; i <= kCari; ++i) {
        const bool gunlu = i <= kGunlu;
        int maske = 0;
        if (gunlu)
            for (int g = 0, n = 1 + int(rnd() % 3); g < n; ++g)
                maske |= 1 << (rnd() % 7);
        const std::string kod = "120." + std::to_string(i);
        const std::string ad = "Müşteri " + std::to_string(rnd() % 100000) + " Gıda Ltd. Şti.";
        const std::string ozel = "BOLGE-" + std::to_string(rnd() % 40);
        sqlite3_bind_int64(st, 1, i);
        sqlite3_bind_text(st, 2, kod.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, ad.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, ozel.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 5, gunlu ? 0 : int(i % 2));
        sqlite3_bind_int(st, 6, maske);
        sqlite3_bind_int(st, 7, siklik[i % 4]);
        sqlite3_bind_text(st, 8, "İSTANBUL", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 9, "Kadıköy", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 10, "Bağdat Caddesi No: 10", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 11, double(i % 1000) * 10.5);
        sqlite3_bind_double(st, 12, double(i % 700) * 3.25);
        sqlite3_bind_double(st, 13, double(i % 90));
        if (sqlite3_step(st) != SQLITE_DONE)
            return false;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    for (int i = 0; i < kZiyaret; ++i) {
        const QDateTime t = kGun.addDays(-int(rnd() % 28)).addSecs(-3600 * int(rnd() % 6));
        g_loglar.push_back(Json{{"CARI_ID", 1 + int(rnd() % kGunlu)},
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
        while (sqlite3_step(st) == SQLITE_ROW)
            okunan += hamSutunlariOku(st);
        sqlite3_reset(st);
        benchmark::DoNotOptimize(okunan);
    }
    g_tabanNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - bas).count()
                / double(state.iterations());
    sqlite3_finalize(st);
}

void BM_GunAdimi(benchmark::State &state)
{
    RotaBack rota;
    size_t listelenen = 0;
    const auto bas = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto adaylar = rota.adaylar(kGun.date().dayOfWeek());
        Rows r = RotaBack::rotaHesapla(std::move(*adaylar), g_loglar, kGun);
        RotaBack::sutunaGoreSirala(r, RotaBack::siralamaSutunu());
        listelenen = r.size();
        benchmark::DoNotOptimize(listelenen);
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - bas).count()
                      / double(state.iterations());
    state.counters["listelenen"] = double(listelenen);
    if (g_tabanNs > 0)
        state.counters["taban_orani"] = ns / g_tabanNs;
    state.counters["hedef"] = 1.5;
}

void BM_SayfaGunAdimi(benchmark::State &state)
{
    RestReply log = RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", g_loglar}});
    log.delay = std::chrono::milliseconds(300);
    BenchSunucu sv([&](RestDouble &d) {
        d.setRecordLimit(4);
        d.setDefault(QStringLiteral("/api/belge/LogKayitGetir"), log);
    });
    QevLocalStorage depo;
    QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.adres())}}));
    QCoro::waitFor(depo.storagePersonelEkle(Json{{"ID", 7}, {"AUTH_ID", 1}, {"CLIENT_SLSMAN_REF", 703}}));
    LogoRotaPage sayfa;
    sayfa.resize(480, 800);
    sayfa.show();
    QElapsedTimer t;
    t.start();
    while (sayfa.yuklenen() < 1 && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    double istekte = 0, adimda = 0;
    size_t satir = 0;
    for (auto _ : state) {
        const int once = sayfa.yuklenen();
        BoslukOlcer adim;
        t.restart();
        while (t.elapsed() < 30) // the timer's ticks before the step
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        auto istek = std::make_unique<BoslukOlcer>();
        QTimer::singleShot(0, &sayfa, [&sayfa] { sayfa.tarihArttirAzalt(1); });
        t.restart();
        while (t.elapsed() < 250) // the request runs
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        istekte = std::max(istekte, istek->durdur());
        while (sayfa.yuklenen() == once && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        t.restart();
        while (t.elapsed() < 150) // the layout and the painting
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        adimda = std::max(adimda, adim.durdur());
        satir = sayfa.rows().size();
    }
    state.counters["satir"] = double(satir);
    state.counters["istek_durak_ms"] = istekte;
    state.counters["istek_durak_ms_siniri"] = 100;
    state.counters["adim_durak_ms"] = adimda;
}

BENCHMARK(BM_Taban)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GunAdimi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SayfaGunAdimi)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, hazirla);
}
