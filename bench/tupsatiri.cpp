// The 200th cylinder of a visit, over a company of real size (200,000 items, 20,000
// customers, 300,000 lines of earlier documents) with 3,000 lines of other working lists
// (other customers' editor lists and count lines under -98): the cylinder is checked,
// added with its gas line and the list is grouped again, as the cylinder document screen
// does after every scan.
//
// Floor `BM_TupTaban`: the same statements run raw with sqlite3 calls in the same run
// (the cylinder's item row, the two movement types, the equal-line search, the price row
// and the insert for the cylinder and for its gas, the gas usage and the gas item, then
// the customer's list read newest first and grouped by serial in a hash map).
// `BM_TupSatiri` (FaturaFisIslemleriTupBack::detayEkleTupGaz with the checks on, then
// getGrupluGirisCikisDetaylari) reports `taban_orani` against it; goal: 2 at most. That
// floor only reads the list, while the screen needs its totals: `BM_TupDurustTaban` does
// the same statements and totals the list with the built line listing, and
// `durust_taban_orani` is the ratio against it.
#include "benchcalistir.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "models/m_clcard.h"
#include "models/m_tup_kimlik_karti.h"
#include "pages/nivro/tup_belge/faturafisislemleritupback.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>
#include <unordered_map>

#include "gercekveri.h"

namespace {
constexpr int kTup = 200;
constexpr int kDiger = 3000;
constexpr qint64 kCari = 77;
constexpr int kTupStok = 2;
constexpr int kGazStok = 4;
double g_tabanNs = 0;
double g_durustNs = 0;
using Saat = std::chrono::steady_clock;

M_CLCARD cari()
{
    M_CLCARD c;
    c.set("LOGICALREF", kCari);
    return c;
}

Json kart(int i)
{
    return Json{{"ID", 10000 + i}, {"SERI_NO", "OX-" + std::to_string(i)}, {"TUP_STOK_ID", kTupStok},
                {"TUP_STOK_ADI", "Oksijen Tüpü"}, {"HAREKET_DURUM_ID", 5}, {"SON_DURUM_DEPO_ID", 3},
                {"SON_DURUM_MUSTERI_ID", -1}, {"TUP_SAHIBI_ID", kCari}, {"SERI_NO_URETICI", "MK-" + std::to_string(i)},
                {"GELECEK_TEST_TARIHI", "2099-01-01 00:00:00.000"}};
}

M_TUP_KIMLIK_KARTI kartKaydi(int i)
{
    auto k = M_TUP_KIMLIK_KARTI::fromJson(kart(i));
    return k ? *k : M_TUP_KIMLIK_KARTI();
}

bool yaz(const char *sql)
{
    return QevSqlite::exec(sql).ok();
}

bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    sqlite3 *db = nullptr;
    if (!QevSqlite::createAndOpenDatabase() || !(db = QevSqlite::handle()) || !gercek::urunlerVeCariler(db)
        || !gercek::gecmisBelgeler(db) || !QCoro::waitFor(BllViewStokKarti().createStokKartiView(false)))
        return false;
    const Json personel{{"ID", 7}, {"AUTH_ID", 1}, {"WAREHOUSE_REF", 3}};
    if (!QCoro::waitFor(QevLocalStorage().setLocalStorageString("personel", QString::fromStdString(personel.dump()))))
        return false;
    // The cylinder item and its gas carry their special codes.
    bool ok = yaz("UPDATE M_ITEMS SET SPECODE = 'TUP' WHERE LOGICALREF = 2")
              && yaz("UPDATE M_ITEMS SET SPECODE = 'GAZ' WHERE LOGICALREF = 4")
              && yaz("INSERT INTO M_SBT_TUP_HAREKET (ID, ADI, KISA_KOD, GIRIS_CIKIS, DOLULUK_DURUMU, MODUL_KODU, "
                  "SONRAKI_ASAMA_JSON) VALUES (5, 'Depoda dolu', 'DDT', 2, 1, 'DT', "
                  "'{\"MU\":[{\"oncelik\":1,\"id\":8,\"doluluk_durumu\":1,\"giris_cikis\":2}]}')")
              && yaz("INSERT INTO M_SBT_TUP_HAREKET (ID, ADI, KISA_KOD, GIRIS_CIKIS, DOLULUK_DURUMU, MODUL_KODU) "
                     "VALUES (8, 'Müşteride', 'MDC', 2, 1, 'MU')")
              && yaz("INSERT INTO M_TUP_GAZ_KULLANIM (ID, TUP_STOK_ID, GAZ_STOK_ID, GAZ_BIRIM_DETAY_ID, KULLANIM_MIKTARI) "
                     "VALUES (1, 2, 4, 1, 6.5)")
              && yaz("INSERT INTO M_ITEM_PRICE_LIST (LOGICALREF, CARDREF, PTYPE, ACTIVE, UOMREF, PAYPLANREF, PRICE, "
                     "CURRENCY, INCVAT, CLIENTCODE, CLSPECODE, UNITCONVERT) VALUES (1, 4, 2, 0, 1, 0, 12.5, 160, 0, '', '', 0)");
    // The other working lists.
    ok = ok && gercek::calistir(db, "BEGIN");
    for (int i = 0; ok && i < kDiger; ++i) {
        Json r{{"ORDFICHEREF", i % 2 ? -1 : -98}, {"CLIENTREF", i % 2 ? 1000 + i % 50 : -1}, {"STOCKREF", 100 + i},
               {"TRCODE", i % 2 ? 8 : 50}, {"AMOUNT", 1.0}, {"PRICE", 2.0}, {"UOMREF", 1}, {"SPECODE", ""}};
        ok = BaseRepository("M_ORDER_LINE").insertOrUpdate(r).ok();
    }
    ok = ok && gercek::calistir(db, "COMMIT");
    // The visit's first 199 cylinders.
    FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("MU"), cari());
    for (int i = 1; ok && i < kTup; ++i) {
        ok = BaseRepository("M_TUP_KIMLIK_KARTI").insertOrUpdate(kart(i)).ok();
        ok = ok && QCoro::waitFor(b.detayEkleTupGaz(kartKaydi(i), false)) == 0;
    }
    ok = ok && BaseRepository("M_TUP_KIMLIK_KARTI").insertOrUpdate(kart(kTup)).ok();
    return ok;
}

void sonuncuyuSil() { QevSqlite::exec("DELETE FROM M_ORDER_LINE WHERE SPECODE2 = ?", {Json("OX-" + std::to_string(kTup))}); }

void adimla(sqlite3_stmt *st)
{
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int n = sqlite3_column_count(st);
        for (int c = 0; c < n; ++c)
            if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    }
    sqlite3_reset(st);
}

// `durust`: the list is totalled by the built line listing (the totals the screen shows
// after every scan) instead of only being read: the honest floor.
void taban(benchmark::State &state, bool durust, double &sonucNs)
{
    sqlite3 *db = QevSqlite::handle();
    auto hazir = [db](const char *sql) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        return st;
    };
    sqlite3_stmt *urun = hazir("SELECT * FROM VW_ITEMS WHERE LOGICALREF = ? AND MAINUNIT = 1 LIMIT 100");
    sqlite3_stmt *hareket = hazir("SELECT * FROM M_SBT_TUP_HAREKET WHERE ID = ? LIMIT 100");
    sqlite3_stmt *esit = hazir("SELECT * FROM M_ORDER_LINE WHERE STOCKREF = ? AND CLIENTREF = ? AND UOMREF = ? AND "
                               "ORDFICHEREF = ? AND ARA_SATIS_ID = ? AND SPECODE = ? AND SPECODE2 = ?");
    sqlite3_stmt *fiyat = hazir("SELECT * FROM M_ITEM_PRICE_LIST WHERE CARDREF = ? AND PTYPE = ? AND UOMREF = ?");
    sqlite3_stmt *kullanim = hazir("SELECT * FROM M_TUP_GAZ_KULLANIM WHERE TUP_STOK_ID = ? LIMIT 100");
    sqlite3_stmt *gaz = hazir("SELECT * FROM VW_ITEMS WHERE LOGICALREF = ? AND UNITLINEREF = ? LIMIT 100");
    sqlite3_stmt *ekle = hazir("INSERT INTO M_ORDER_LINE (ORDFICHEREF, CLIENTREF, STOCKREF, UOMREF, TRCODE, AMOUNT, "
                               "PRICE, SPECODE, SPECODE2, TKK_ID, TUP_HAREKET_TUR_ID, TH_KISA_KOD, STOCK_NAME, "
                               "SERI_NO_URETICI, ARA_SATIS_ID) VALUES (-1, ?, ?, 1, 8, ?, ?, ?, ?, ?, 8, 'MDC', ?, ?, -1)");
    sqlite3_stmt *liste = hazir("SELECT * FROM M_ORDER_LINE WHERE CLIENTREF = ? AND ORDFICHEREF = -1 ORDER BY PK_ID DESC");
    const std::string seri = "OX-" + std::to_string(kTup);
    double toplamNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sonuncuyuSil();
        state.ResumeTiming();
        const auto t0 = Saat::now();
        sqlite3_bind_int(urun, 1, kTupStok);
        adimla(urun);
        for (int id : {5, 8}) {
            sqlite3_bind_int(hareket, 1, id);
            adimla(hareket);
        }
        for (int stok : {kTupStok, kGazStok}) {
            sqlite3_bind_int(esit, 1, stok);
            sqlite3_bind_int64(esit, 2, kCari);
            sqlite3_bind_int(esit, 3, 1);
            sqlite3_bind_int(esit, 4, -1);
            sqlite3_bind_int(esit, 5, -1);
            sqlite3_bind_text(esit, 6, stok == kTupStok ? "TUP" : "GAZ", -1, SQLITE_STATIC);
            sqlite3_bind_text(esit, 7, seri.c_str(), -1, SQLITE_STATIC);
            adimla(esit);
            sqlite3_bind_int(fiyat, 1, stok);
            sqlite3_bind_int(fiyat, 2, 2);
            sqlite3_bind_int(fiyat, 3, 1);
            adimla(fiyat);
            if (stok == kTupStok) {
                sqlite3_bind_int(kullanim, 1, kTupStok);
                adimla(kullanim);
                sqlite3_bind_int(gaz, 1, kGazStok);
                sqlite3_bind_int(gaz, 2, 1);
                adimla(gaz);
            }
            sqlite3_bind_int64(ekle, 1, kCari);
            sqlite3_bind_int(ekle, 2, stok);
            sqlite3_bind_double(ekle, 3, stok == kTupStok ? 1.0 : 6.5);
            sqlite3_bind_double(ekle, 4, stok == kTupStok ? 0.0 : 12.5);
            sqlite3_bind_text(ekle, 5, stok == kTupStok ? "TUP" : "GAZ", -1, SQLITE_STATIC);
            sqlite3_bind_text(ekle, 6, seri.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(ekle, 7, 10000 + kTup);
            sqlite3_bind_text(ekle, 8, "Oksijen Tüpü", -1, SQLITE_STATIC);
            sqlite3_bind_text(ekle, 9, "MK-200", -1, SQLITE_STATIC);
            sqlite3_step(ekle);
            sqlite3_reset(ekle);
        }
        if (durust) {
            auto sar = []() -> QCoro::Task<int> {
                M_CLCARD c = cari();
                auto d = co_await FaturaFisIslemleriBack().detayListeleGirisCikis(c, 8, -1);
                co_return d ? int(d->DETAYLAR.size()) : -1;
            };
            if (QCoro::waitFor(sar()) != 2 * kTup) {
                state.SkipWithError("the honest floor's list is not the visit's");
                return;
            }
            toplamNs += std::chrono::duration<double, std::nano>(Saat::now() - t0).count();
            continue;
        }
        // The list, newest first, grouped by serial.
        sqlite3_bind_int64(liste, 1, kCari);
        std::unordered_map<std::string, size_t> gruplar;
        const int seriSutunu = [&] {
            for (int c = 0; c < sqlite3_column_count(liste); ++c)
                if (std::string(sqlite3_column_name(liste, c)) == "SPECODE2")
                    return c;
            return 0;
        }();
        double toplam = 0;
        while (sqlite3_step(liste) == SQLITE_ROW) {
            const int n = sqlite3_column_count(liste);
            for (int c = 0; c < n; ++c)
                if (sqlite3_column_type(liste, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(liste, c));
            const auto *s = reinterpret_cast<const char *>(sqlite3_column_text(liste, seriSutunu));
            gruplar.try_emplace(s ? s : "", gruplar.size());
            toplam += sqlite3_column_double(liste, 0);
        }
        sqlite3_reset(liste);
        benchmark::DoNotOptimize(toplam);
        if (gruplar.size() != kTup) {
            state.SkipWithError("the floor's list is not the visit's");
            return;
        }
        toplamNs += std::chrono::duration<double, std::nano>(Saat::now() - t0).count();
    }
    for (sqlite3_stmt *st : {urun, hareket, esit, fiyat, kullanim, gaz, ekle, liste})
        sqlite3_finalize(st);
    sonucNs = toplamNs / double(state.iterations());
}
void BM_TupTaban(benchmark::State &state) { taban(state, false, g_tabanNs); }
BENCHMARK(BM_TupTaban)->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_TupDurustTaban(benchmark::State &state) { taban(state, true, g_durustNs); }
BENCHMARK(BM_TupDurustTaban)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TupSatiri(benchmark::State &state)
{
    FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("MU"), cari());
    double toplamNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sonuncuyuSil();
        state.ResumeTiming();
        const auto t0 = Saat::now();
        const int kod = QCoro::waitFor(b.detayEkleTupGaz(kartKaydi(kTup), false));
        auto sar = [](FaturaFisIslemleriTupBack &bb) -> QCoro::Task<int> {
            auto g = co_await bb.getGrupluGirisCikisDetaylari(8);
            co_return g ? int(g->gruplar.size()) : -1;
        };
        const int grup = QCoro::waitFor(sar(b));
        if (kod != 0 || grup != kTup) {
            state.SkipWithError("the 200th cylinder was not added");
            return;
        }
        toplamNs += std::chrono::duration<double, std::nano>(Saat::now() - t0).count();
    }
    const double ns = toplamNs / double(state.iterations());
    if (g_tabanNs > 0)
        state.counters["taban_orani"] = ns / g_tabanNs;
    if (g_durustNs > 0)
        state.counters["durust_taban_orani"] = ns / g_durustNs;
    state.counters["hedef"] = 2.0;
}
BENCHMARK(BM_TupSatiri)->Unit(benchmark::kMillisecond)->Iterations(20);
// The regrouping alone (the list read, totalled and grouped), for the reading of the figures.
void BM_TupGrupla(benchmark::State &state)
{
    FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("MU"), cari());
    for (auto _ : state) {
        auto sar = [](FaturaFisIslemleriTupBack &bb) -> QCoro::Task<int> {
            auto g = co_await bb.getGrupluGirisCikisDetaylari(8);
            co_return g ? int(g->gruplar.size()) : -1;
        };
        benchmark::DoNotOptimize(QCoro::waitFor(sar(b)));
    }
}
BENCHMARK(BM_TupGrupla)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace

int main(int argc, char **argv) { return benchCalistir(argc, argv, hazirla); }
