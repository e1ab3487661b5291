// The local document lists over a company of real size: 40,000 stored document headers
// (orders, invoices and dispatch notes of a year, every send state, one in ten in a
// foreign currency) and 20,000 customers.
//
// Each list is measured beside its floor in the same run: the same statement over the
// header view run with raw sqlite3 calls, every column of every row read. The list
// includes the currency pass (a symbol looked up for each row in a foreign currency).
// `taban_orani` is the list against its floor (goal 1.3 at most).
//   - Ay: the orders of one month whose customer, code or number holds "ak";
//   - Hicbiri: the orders of every date with a text that nothing matches (the whole
//     module is read);
//   - Hatali: the refused documents of every kind and date.
//
// `BM_Detay300` pushes the detail of a document of 300 lines on the navigator of a shown
// window of the offscreen platform: `en_uzun_durak_ms` is the longest gap between two ticks of a 10 ms
// timer while its lines are read, totalled and drawn (goal 100 at most).
#include "benchcalistir.h"
#include "business/view/bllviewsiparisbaslik.h"
#include "pages/belge_islemleri/belge_detay/belgedetaypage.h"
#include "pages/belge_islemleri/belge_listesi/belgelistesiback.h"
#include "ui/qwnavigator.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QPointer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <random>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int kCari = 20000;
constexpr int kBelge = 40000;
constexpr int kDetaySatiri = 300;
const QDate kBugun(2026, 12, 16);

std::map<std::string, double> g_taban;
qint64 g_detayBelgesi = 0;

bool calistir(sqlite3 *db, const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool hazirla(QTemporaryDir &dir)
{
    if (!benchVeritabaniKur(dir.path()))
        return false;
    if (!QCoro::waitFor(BllViewSiparisBaslik().createOrderFicheView(true)))
        return false;
    sqlite3 *db = QevSqlite::handle();
    if (!calistir(db, "BEGIN"))
        return false;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO M_CLCARD (LOGICALREF, CODE, DEFINITION_, DEBIT, CREDIT) VALUES (?,?,?,?,?)",
                           -1, &st, nullptr) != SQLITE_OK)
        return false;
    for (int i = 1; i <= kCari; ++i) {
        const std::string kod = "120." + std::to_string(i);
        const std::string ad = (i % 5 == 0 ? "Akdeniz Gıda " : "Müşteri Market ") + std::to_string(i);
        sqlite3_bind_int64(st, 1, i);
        sqlite3_bind_text(st, 2, kod.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, ad.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 4, i * 1.5);
        sqlite3_bind_double(st, 5, i * 0.5);
        if (sqlite3_step(st) != SQLITE_DONE)
            return false;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    const char *sql = "INSERT INTO M_ORDER_FICHE (M_TYPE, TRCODE, IS_SYNC, FICHENO, DATE_, CLIENTREF, NETTOTAL, "
                      "TOTALVAT, GROSSTOTAL, TRCURR, TRNET, GUID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return false;
    std::mt19937 rnd(11);
    for (int i = 1; i <= kBelge; ++i) {
        const int modul = 1 + int(rnd() % 3);
        const int durum = int(rnd() % 20) == 0 ? 2 + int(rnd() % 2) : int(rnd() % 2);
        const std::string no = "B" + std::to_string(100000 + i);
        const std::string tarih =
            kBugun.addDays(-int(rnd() % 365)).toString(QStringLiteral("yyyy-MM-dd")).toStdString() + "T10:00:00.000";
        const std::string guid = "G" + std::to_string(i);
        sqlite3_bind_int(st, 1, modul);
        sqlite3_bind_int(st, 2, modul == 2 ? 8 : 1);
        sqlite3_bind_int(st, 3, durum);
        sqlite3_bind_text(st, 4, no.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, tarih.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 6, 1 + int(rnd() % kCari));
        sqlite3_bind_double(st, 7, 118.0 + i);
        sqlite3_bind_double(st, 8, 18.0);
        sqlite3_bind_double(st, 9, 100.0 + i);
        sqlite3_bind_int(st, 10, i % 10 == 0 ? 1 + int(rnd() % 2) : 0);
        sqlite3_bind_double(st, 11, 3.5);
        sqlite3_bind_text(st, 12, guid.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE)
            return false;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (!calistir(db, "INSERT INTO M_CURRENCY_TYPE (DovizTipi, DovizSimge) VALUES (1, '$')") ||
        !calistir(db, "INSERT INTO M_CURRENCY_TYPE (DovizTipi, DovizSimge) VALUES (2, '€')"))
        return false;
    // The document of 300 lines.
    g_detayBelgesi = kBelge;
    if (sqlite3_prepare_v2(db, "INSERT INTO M_ORDER_LINE (ORDFICHEREF, CLIENTREF, STOCKREF, UOMREF, USREF, AMOUNT, "
                               "PRICE, TPRICE, VAT, VATINC, TRCODE, LINETYPE) VALUES (?,?,?,5,3,?,?,?,18,0,8,0)",
                           -1, &st, nullptr) != SQLITE_OK)
        return false;
    for (int i = 0; i < kDetaySatiri; ++i) {
        sqlite3_bind_int64(st, 1, g_detayBelgesi);
        sqlite3_bind_int(st, 2, 7);
        sqlite3_bind_int(st, 3, 1000 + i);
        sqlite3_bind_double(st, 4, 1 + i % 7);
        sqlite3_bind_double(st, 5, 10.0 + i);
        sqlite3_bind_double(st, 6, 10.0 + i);
        if (sqlite3_step(st) != SQLITE_DONE)
            return false;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return calistir(db, "COMMIT");
}

// The list's statement with raw calls: every column of every row read.
void taban(benchmark::State &state, const std::string &ad, const std::string &where, std::vector<std::string> degerler)
{
    sqlite3 *db = QevSqlite::handle();
    sqlite3_stmt *st = nullptr;
    const std::string sql = "select * from VW_ORDER_FICHE where " + where + " LIMIT 100";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError("the floor's statement does not prepare");
        return;
    }
    size_t satir = 0;
    const auto bas = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (size_t i = 0; i < degerler.size(); ++i)
            sqlite3_bind_text(st, int(i + 1), degerler[i].c_str(), -1, SQLITE_STATIC);
        size_t okunan = 0;
        satir = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            okunan += hamSutunlariOku(st);
            ++satir;
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(okunan);
    }
    g_taban[ad] = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - bas).count() /
                  double(state.iterations());
    sqlite3_finalize(st);
    state.counters["satir"] = double(satir);
}

template <class F>
void liste(benchmark::State &state, const std::string &ad, F oku)
{
    size_t satir = 0;
    const auto bas = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto rows = oku();
        BelgeListesiBack::dovizBilgileriniGetir(*rows);
        satir = rows->size();
        benchmark::DoNotOptimize(satir);
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - bas).count() /
                      double(state.iterations());
    state.counters["satir"] = double(satir);
    if (g_taban[ad] > 0)
        state.counters["taban_orani"] = ns / g_taban[ad];
    state.counters["hedef"] = 1.3;
}

const std::string kAyKosulu = "M_TYPE = 1 AND strftime('%Y-%m-%d',DATE_) >= ? AND strftime('%Y-%m-%d',DATE_) <= ?";
const std::string kArama = " AND (CARI_KODU LIKE ? OR CLCARD_DEFINITION LIKE ? OR FICHENO LIKE ?)";

void BM_TabanAy(benchmark::State &state)
{
    taban(state, "ay", kAyKosulu + kArama, {"2026-11-16", "2026-12-16", "%ak%", "%ak%", "%ak%"});
}
void BM_ListeAy(benchmark::State &state)
{
    BelgeListesiBack back;
    BelgeFiltresi f;
    f.tarih1 = QDateTime(QDate(2026, 11, 16), QTime(0, 0));
    f.tarih2 = QDateTime(kBugun, QTime(0, 0));
    liste(state, "ay", [&] { return back.belgeListesi(1, f, QStringLiteral("ak")); });
}
void BM_TabanHicbiri(benchmark::State &state)
{
    taban(state, "hicbiri", kAyKosulu + kArama, {"1970-01-01", "2100-01-01", "%zzqq%", "%zzqq%", "%zzqq%"});
}
void BM_ListeHicbiri(benchmark::State &state)
{
    BelgeListesiBack back;
    BelgeFiltresi f;
    f.tarih1 = QDateTime(QDate(1970, 1, 1), QTime(0, 0));
    f.tarih2 = QDateTime(QDate(2100, 1, 1), QTime(0, 0));
    liste(state, "hicbiri", [&] { return back.belgeListesi(1, f, QStringLiteral("zzqq")); });
}
void BM_TabanHatali(benchmark::State &state)
{
    taban(state, "hatali", "IS_SYNC != 1 AND IS_SYNC != 0 AND IS_SYNC != ''", {});
}
void BM_ListeHatali(benchmark::State &state)
{
    BelgeListesiBack back;
    liste(state, "hatali", [&] { return back.hataliFisListesi(QString()); });
}

void BM_Detay300(benchmark::State &state)
{
    // The detail is pushed on the window's navigator, as the lists open it.
    QwNavigator nav;
    nav.setRootPage(new QWidget);
    nav.resize(480, 800);
    nav.show();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    double enUzun = 0;
    size_t satir = 0;
    for (auto _ : state) {
        BoslukOlcer olcer;
        t.restart();
        while (t.elapsed() < 30)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QPointer<BelgeDetayPage> sayfa;
        QTimer::singleShot(0, &nav, [&sayfa, &nav] {
            sayfa = new BelgeDetayPage(0, Json{{"PK_ID", g_detayBelgesi}, {"IS_SYNC", 0}, {"CLIENTREF", 7}, {"M_TYPE", 2}});
            [[maybe_unused]] auto acilis = nav.push(sayfa);
        });
        t.restart();
        while (t.elapsed() < 600)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        enUzun = std::max(enUzun, olcer.durdur());
        satir = sayfa ? sayfa->detaylar().DETAYLAR.size() : 0;
        nav.pop();
        t.restart();
        while (t.elapsed() < 400)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    state.counters["satir"] = double(satir);
    state.counters["en_uzun_durak_ms"] = enUzun;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}

BENCHMARK(BM_TabanAy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListeAy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabanHicbiri)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListeHicbiri)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabanHatali)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListeHatali)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Detay300)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, hazirla);
}
