// The collection entry over a company of real size: 20,000 customers and 50,000 stored
// collections (all numbered in one series, so the slip number has many used numbers to
// check the candidate against). The series stands ahead of them, as a device that numbers
// its own collections has it.
//
//   - `BM_KayitTaban` is the floor: one collection row inserted with the same columns and
//     the customer's balance updated, raw sqlite3 calls in one transaction.
//   - `BM_EkranAcilis` opens the screen and lets it start (kinds, project codes, cash
//     boxes) while a 10 ms timer runs: `en_uzun_bosluk_ms` is the longest gap between its
//     ticks (goal: under 100 ms).
//   - `BM_Kaydet` taps the cash tile (the slip number is fetched: `numara_ms` and
//     `numara_en_uzun_bosluk_ms`), then types the amount and saves, up to the closed
//     screen: `en_uzun_bosluk_ms` as above and `taban_orani` against the floor of the
//     same run.
#include "benchcalistir.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "pages/musteri/tahsilat/musteritahsilatodemepage.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"
#include "ui/qwinputfield.h"
#include "ui/qwtextcontroller.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

#include "gercekveri.h"

namespace {

constexpr int kTahsilat = 50000;
constexpr qint64 kCari = 77;
double g_tabanNs = 0;

using Saat = std::chrono::steady_clock;
double gecen(Saat::time_point t0) { return std::chrono::duration<double, std::nano>(Saat::now() - t0).count(); }

const char *kEkle = "INSERT INTO M_COLLECTION_PAYMENT (CP_TYPE, FICHE_NO, CLCARD_ID, STATUS, CSCARD_ID, TOTAL, M_TYPE, "
                    "TITLE, DESCR, BANKACC_REF, BANK_REF, EXPIRY_DATE, SALESMAN_REF, INVOICE_FICHE_NO, BRANCH, "
                    "DEPARTMENT, EK_BILGI_JSON, IS_SYNC, CREATED_DATE, LAST_MODIFIED_DATE, CREATED_USER, SPEC_FIELD1) "
                    "VALUES (1, ?, ?, 1, 3, 100.0, 1, 'ÖZTÜRK GIDA', 'Tahsilat', -1, -1, '2026-01-05 10:00:00.000', 9, '', "
                    "0, 0, '{}', ?, '2026-01-05 10:00:00.000', '2026-01-05 10:00:00.000', 4, '')";

bool tahsilatlar(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, kEkle, -1, &st, nullptr);
    bool ok = st && gercek::calistir(db, "BEGIN");
    char no[32];
    for (int i = 1; ok && i <= kTahsilat; ++i) {
        std::snprintf(no, sizeof no, "TH%06d", i);
        gercek::metin(st, 1, no);
        sqlite3_bind_int(st, 2, 1 + i % gercek::kCari);
        sqlite3_bind_int(st, 3, i % 10 ? 1 : 0);
        ok = gercek::adim(st);
    }
    sqlite3_finalize(st);
    return ok && gercek::calistir(db, "COMMIT")
           && gercek::calistir(db, "INSERT INTO M_DOC_NUMBER (DOC_TYPE, OP_TYPE, DOC_SERI, DOC_NUMBER, NUMBER_OF_CHAR) "
                                   "VALUES (4, 1, 'TH', 50001, 8)");
}

bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    Static::dilDosyasiYukle(QStringLiteral("tr"));
    return QevSqlite::createAndOpenDatabase() && gercek::urunlerVeCariler(QevSqlite::handle())
           && tahsilatlar(QevSqlite::handle());
}

Json kart()
{
    auto r = QevSqlite::query("SELECT * FROM M_CLCARD WHERE LOGICALREF = ?", {Json(kCari)});
    return r && !r->empty() ? r->front() : Json();
}

MusteriTahsilatOdemeArgs argumanlar()
{
    std::optional<MusteriTahsilatOdemeArgs> a =
        MusteriTahsilatOdemeArgs::argumanlardan(Json{{"cari", kart()}, {"tur", 1}, {"mod", 0}});
    return a ? *a : MusteriTahsilatOdemeArgs();
}

// Runs the events until the screen has its kinds (or a second has passed).
bool basladi(MusteriTahsilatOdemePage *p)
{
    const auto son = Saat::now() + std::chrono::seconds(1);
    while (p->turKartlari().isEmpty() && Saat::now() < son)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return !p->turKartlari().isEmpty();
}

void BM_KayitTaban(benchmark::State &state)
{
    sqlite3 *db = QevSqlite::handle();
    sqlite3_stmt *ekle = nullptr, *kart = nullptr;
    sqlite3_prepare_v2(db, kEkle, -1, &ekle, nullptr);
    sqlite3_prepare_v2(db, "UPDATE M_CLCARD SET CREDIT = IFNULL(CREDIT, 0) + 100.0 WHERE LOGICALREF = ?", -1, &kart,
                       nullptr);
    if (!ekle || !kart) {
        state.SkipWithError("the floor statements could not be prepared");
        return;
    }
    double toplamNs = 0;
    int i = 0;
    for (auto _ : state) {
        const auto t0 = Saat::now();
        char no[32];
        std::snprintf(no, sizeof no, "TB%06d", ++i);
        bool ok = gercek::calistir(db, "BEGIN");
        gercek::metin(ekle, 1, no);
        sqlite3_bind_int(ekle, 2, int(kCari));
        sqlite3_bind_int(ekle, 3, 0);
        ok = ok && gercek::adim(ekle);
        sqlite3_bind_int(kart, 1, int(kCari));
        ok = ok && gercek::adim(kart) && gercek::calistir(db, "COMMIT");
        toplamNs += gecen(t0);
        if (!ok) {
            state.SkipWithError("the floor insert failed");
            break;
        }
    }
    sqlite3_finalize(ekle);
    sqlite3_finalize(kart);
    if (state.iterations() > 0)
        g_tabanNs = toplamNs / double(state.iterations());
    state.counters["gecis_ms"] = g_tabanNs / 1e6;
}
BENCHMARK(BM_KayitTaban)->Unit(benchmark::kMillisecond);

void BM_EkranAcilis(benchmark::State &state)
{
    double enUzunMs = 0, toplamNs = 0;
    for (auto _ : state) {
        BoslukOlcer olcer;
        const auto t0 = Saat::now();
        auto *p = new MusteriTahsilatOdemePage(argumanlar());
        p->resize(480, 800);
        p->show();
        const bool ok = basladi(p);
        toplamNs += gecen(t0);
        enUzunMs = std::max(enUzunMs, olcer.durdur());
        state.PauseTiming();
        delete p;
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the screen offered no kind");
            break;
        }
    }
    state.counters["en_uzun_bosluk_ms"] = enUzunMs;
    if (state.iterations() > 0)
        state.counters["gecis_ms"] = toplamNs / double(state.iterations()) / 1e6;
}
BENCHMARK(BM_EkranAcilis)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Kaydet(benchmark::State &state)
{
    double enUzunMs = 0, toplamNs = 0, numaraMs = 0, numaraNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto *p = new MusteriTahsilatOdemePage(argumanlar());
        p->resize(480, 800);
        p->show();
        const bool ok = basladi(p);
        qint64 kayitli = -1;
        QObject::connect(p, &MusteriTahsilatOdemePage::kaydedildi, p, [&kayitli](qint64 id) { kayitli = id; });
        {
            BoslukOlcer numaraOlcer;
            const auto tn = Saat::now();
            QCoro::waitFor(p->tahsilatOdemeKaydet(1));
            QCoreApplication::processEvents();
            numaraNs += gecen(tn);
            numaraMs = std::max(numaraMs, numaraOlcer.durdur());
        }
        state.ResumeTiming();

        BoslukOlcer olcer;
        const auto t0 = Saat::now();
        p->alan(QStringLiteral("tutar"))->controller()->setText(QStringLiteral("100"));
        QCoro::waitFor(p->kayit(1));
        QCoreApplication::processEvents();
        toplamNs += gecen(t0);
        enUzunMs = std::max(enUzunMs, olcer.durdur());

        state.PauseTiming();
        delete p;
        state.ResumeTiming();
        if (!ok || kayitli < 0) {
            state.SkipWithError("the collection was not stored");
            break;
        }
    }
    state.counters["en_uzun_bosluk_ms"] = enUzunMs;
    state.counters["numara_en_uzun_bosluk_ms"] = numaraMs;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
    if (state.iterations() > 0) {
        state.counters["numara_ms"] = numaraNs / double(state.iterations()) / 1e6;
        state.counters["gecis_ms"] = toplamNs / double(state.iterations()) / 1e6;
        if (g_tabanNs > 0)
            state.counters["taban_orani"] = toplamNs / double(state.iterations()) / g_tabanNs;
    }
}
BENCHMARK(BM_Kaydet)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, hazirla);
}
