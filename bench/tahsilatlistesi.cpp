// The collection list over a salesman's history of real size: 60,000 collections and
// payments of 20,000 customers over a year, the titles written in Turkish capitals
// (every tenth customer an "IŞIK ..." one).
//
// `BM_AyAranan` is a month searched for "ışık" and `BM_Hepsi` every date unsearched,
// as the list's logic reads them (BelgeListesiTahsilatBack::tahsilatlariGetir, at most
// the row limit, on its worker). `BM_TabanAyAranan` and `BM_TabanHepsi` are their floors
// measured in the same run: the same statement over the collection view with raw sqlite3
// calls, every column of every row read. `taban_orani` is the list against its floor
// (goal 1.2 at most). The list reads on a worker so that the window never waits for it;
// the honest floors `BM_TabanAyArananIscide` and `BM_TabanHepsiIscide` read the same on a
// worker of the pool and await it as the screen does (`durust_oran`, goal 1.2).
//
// `BM_EkranEslesmeyen` reloads the shown list for a text that no row matches (the query
// then walks every row) in a shown window of the offscreen platform: `en_uzun_durak_ms`
// is the longest gap between two ticks of a 10 ms timer meanwhile (goal 100 at most).
#include "benchcalistir.h"
#include "business/view/bllviewtahsilat.h"
#include "classes/baserepository.h"
#include "classes/qevdatetime.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsqlite.h"
#include "pages/musteri/tahsilat/tahsilat_listesi/belgelistesitahsilatback.h"
#include "pages/musteri/tahsilat/tahsilat_listesi/belgelistesitahsilatpage.h"
#include "ui/qwtextcontroller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int kCari = 20000;
constexpr int kTahsilat = 60000;
const QDate kBugun(2026, 12, 16);
double g_taban[2] = {0, 0};

bool hazirla(QTemporaryDir &dir)
{
    if (!benchVeritabaniKur(dir.path()))
        return false;
    sqlite3 *db = QevSqlite::handle();
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO M_CLCARD (LOGICALREF, CODE, DEFINITION_) VALUES (?,?,?)", -1, &st, nullptr)
        != SQLITE_OK)
        return false;
    const char *adlar[] = {"IŞIK GIDA", "ÖZGÜR ÇİFTÇİ", "ŞAHİN TİCARET", "DOĞU İNŞAAT", "GÜNEŞ ÜRÜN", "KAYA MARKET",
                           "ÇAĞRI DAĞITIM", "İLKER ÖZTÜRK", "UĞUR GIDA", "AYDIN ŞEKER"};
    for (int i = 1; i <= kCari; ++i) {
        const std::string kod = "120." + std::to_string(i);
        const std::string ad = std::string(adlar[i % 10]) + " " + std::to_string(i) + " LTD. ŞTİ.";
        sqlite3_bind_int64(st, 1, i);
        sqlite3_bind_text(st, 2, kod.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, ad.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE)
            return false;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO M_COLLECTION_PAYMENT (CP_TYPE, FICHE_NO, CLCARD_ID, TOTAL, M_TYPE, STATUS, "
                           "IS_SYNC, SPEC_FIELD3, CREATED_DATE, EXPIRY_DATE) VALUES (?,?,?,?,?,1,?,?,?,?)",
                           -1, &st, nullptr)
        != SQLITE_OK)
        return false;
    std::mt19937 rnd(11);
    for (int i = 0; i < kTahsilat; ++i) {
        const QDateTime t(kBugun.addDays(-int(rnd() % 365)), QTime(8 + int(rnd() % 10), int(rnd() % 60)));
        const std::string tarih = toStd(t.toString(Qt::ISODate));
        const std::string no = "TAH" + std::to_string(100000 + i);
        const std::string guid = "guid-" + std::to_string(i);
        sqlite3_bind_int(st, 1, 1 + int(rnd() % 2));
        sqlite3_bind_text(st, 2, no.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, 1 + int(rnd() % kCari));
        sqlite3_bind_double(st, 4, double(rnd() % 100000) / 10.0);
        sqlite3_bind_int(st, 5, 1 + int(rnd() % 4));
        sqlite3_bind_int(st, 6, int(rnd() % 2));
        sqlite3_bind_text(st, 7, guid.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 8, tarih.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 9, tarih.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE)
            return false;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK
           && QCoro::waitFor(BllViewTahsilat().createTahsilatView(false))
           && sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

Json filtre(int durum)
{
    Json f = BelgeListesiTahsilatBack::ilkFiltre(QevDateTime::fromQDateTime(QDateTime(kBugun, QTime(12, 0))));
    if (durum == 0) {
        f["TARIH"] = QevDateTime::fromQDateTime(QDateTime(kBugun.addMonths(-1), QTime(0, 0))).toIso();
        f["ARANAN"] = "ışık";
    } else {
        f["TARIH"] = QevDateTime::fromQDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0))).toIso();
    }
    return f;
}

void bagla(sqlite3_stmt *st, const DbParams &p)
{
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i].is_number_integer())
            sqlite3_bind_int64(st, int(i + 1), p[i].get<qint64>());
        else
            sqlite3_bind_text(st, int(i + 1), p[i].get<std::string>().c_str(), -1, SQLITE_TRANSIENT);
    }
}

// The list's statement for the filter, prepared raw and bound.
sqlite3_stmt *tabanDeyimi(int durum)
{
    const auto [kosul, p] = BelgeListesiTahsilatBack::kosul(filtre(durum));
    const std::string sql = "SELECT * FROM VW_COLLECTION WHERE " + kosul + " LIMIT "
                            + std::to_string(BaseRepository::listAmountSetting());
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(QevSqlite::handle(), sql.c_str(), -1, &st, nullptr);
    bagla(st, p);
    return st;
}

void taban(benchmark::State &state, int durum)
{
    sqlite3_stmt *st = tabanDeyimi(durum);
    size_t satir = 0;
    const auto bas = std::chrono::steady_clock::now();
    for (auto _ : state) {
        satir = 0;
        size_t okunan = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            okunan += hamSutunlariOku(st);
            ++satir;
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(okunan);
    }
    g_taban[durum] = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - bas).count()
                     / double(state.iterations());
    sqlite3_finalize(st);
    state.counters["satir"] = double(satir);
}

double g_durustTaban[2] = {0, 0};

// The floor read on a worker of the pool and awaited through the event loop, as the list
// must to keep the window free: the statement prepared once, as the list keeps its own.
void tabanIscide(benchmark::State &state, int durum)
{
    sqlite3_stmt *st = tabanDeyimi(durum);
    size_t satir = 0;
    const auto bas = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto oku = [st]() -> QCoro::Task<size_t> {
            QFuture<size_t> is = QtConcurrent::run([st] {
                size_t n = 0, okunan = 0;
                while (sqlite3_step(st) == SQLITE_ROW) {
                    okunan += hamSutunlariOku(st);
                    ++n;
                }
                sqlite3_reset(st);
                benchmark::DoNotOptimize(okunan);
                return n;
            });
            co_return co_await is;
        };
        satir = QCoro::waitFor(oku());
    }
    g_durustTaban[durum] = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - bas).count()
                           / double(state.iterations());
    sqlite3_finalize(st);
    state.counters["satir"] = double(satir);
}

void liste(benchmark::State &state, int durum)
{
    BelgeListesiTahsilatBack back;
    const Json f = filtre(durum);
    size_t satir = 0;
    const auto bas = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto oku = [&back, &f]() -> QCoro::Task<size_t> {
            auto r = co_await back.tahsilatlariGetir(f);
            co_return r ? (*r)->satirSayisi() : 0;
        };
        satir = QCoro::waitFor(oku());
        benchmark::DoNotOptimize(satir);
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - bas).count()
                      / double(state.iterations());
    state.counters["satir"] = double(satir);
    if (g_taban[durum] > 0)
        state.counters["taban_orani"] = ns / g_taban[durum];
    if (g_durustTaban[durum] > 0)
        state.counters["durust_oran"] = ns / g_durustTaban[durum];
    state.counters["hedef"] = 1.2;
}

void BM_TabanAyAranan(benchmark::State &s) { taban(s, 0); }
void BM_AyAranan(benchmark::State &s) { liste(s, 0); }
void BM_TabanHepsi(benchmark::State &s) { taban(s, 1); }
void BM_TabanAyArananIscide(benchmark::State &s) { tabanIscide(s, 0); }
void BM_TabanHepsiIscide(benchmark::State &s) { tabanIscide(s, 1); }
void BM_Hepsi(benchmark::State &s) { liste(s, 1); }

void BM_EkranEslesmeyen(benchmark::State &state)
{
    BelgeListesiTahsilatPage sayfa([] { return QevDateTime::fromQDateTime(QDateTime(kBugun, QTime(12, 0))); });
    sayfa.filtre()["TARIH"] = QevDateTime::fromQDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0))).toIso();
    sayfa.resize(480, 800);
    sayfa.show();
    BelgeListesiTahsilatPage::txtBelgeAra()->setText(QStringLiteral("hiçbir kayıtta yok"));
    QCoreApplication::processEvents();
    double enUzun = 0;
    for (auto _ : state) {
        BoslukOlcer olcer;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTimer::singleShot(0, &sayfa, [&sayfa] { sayfa.tahsilatListesiGetir(); });
        t.restart();
        while (t.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        enUzun = std::max(enUzun, olcer.durdur());
    }
    state.counters["satir"] = double(sayfa.liste().satirSayisi());
    state.counters["en_uzun_durak_ms"] = enUzun;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}

BENCHMARK(BM_TabanAyAranan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabanAyArananIscide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AyAranan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabanHepsi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabanHepsiIscide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hepsi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EkranEslesmeyen)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, hazirla);
}
