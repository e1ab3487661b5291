// The filling screen's scan over a company of real size (200,000 items, 20,000 customers,
// 300,000 lines of earlier documents) with 3,000 count lines of the stock count under the
// same working list -98, and the post body of a batch of 200 cylinders.
//
// The scan, with 100, 5,000 and 20,000 lines on the filling's list (the argument: the
// lines there with the scanned cylinder's two):
//   - `BM_DolumTarama`: the screen's add (DolumOperasyonuPage::detayEkle: the item row, the
//     test date, the gas usage, the batch's gas, the ramp's gases, the "DLM" check, the
//     cylinder and gas lines, the shown list brought up to date, the rows laid out and
//     drawn); `oran` against `BM_DolumTaramaTaban` (goal 2), `eski_oran` against
//     `BM_DolumTaramaEskiTaban`, `en_uzun_bosluk_ms` (goal 100) and at 20,000 lines
//     `buyume`, its time over the time at 100 lines (goal 1.3).
//   - `BM_DolumTaramaTaban`: the same statements run raw with sqlite3 calls in the same
//     run (the item row, the usage, the batch's first gas line, the movement types, the
//     equal-line search and the insert for the cylinder and for its gas), then the two new
//     lines read back whole: what the shown list needs of the scan.
//   - `BM_DolumTaramaEskiTaban`: the floor this benchmark had before: the same statements,
//     then the filling's whole list read newest first and grouped by serial.
// `BM_DolumGovdesi`: the batch's lines read and its form made (DolumBack::dolumSatirlari,
// dolumFormu) against `BM_DolumGovdeTaban` (the same lines selected whole, raw, and the
// same texts built by hand): `taban_orani`, goal 2 at most; and against
// `BM_DolumGovdeDarTaban` (the same with only the columns the post reads, as it reads
// them): `oran_dar`.
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "models/m_tup_kimlik_karti.h"
#include "pages/nivro/dolum/dolumback.h"
#include "pages/nivro/dolum/dolumoperasyonupage.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>
#include <map>
#include <unordered_map>

#include "gercekveri.h"

namespace {
constexpr int kTup = 200;
constexpr int kSayim = 3000;
constexpr int kTupStok = 2;
constexpr int kGazStok = 4;
double g_govdeTabanNs = 0;
double g_govdeDarTabanNs = 0;
using Saat = std::chrono::steady_clock;
std::unique_ptr<BenchSunucu> g_sunucu;
std::unique_ptr<DolumOperasyonuPage> g_ekran;

const Json &rampa()
{
    static const Json r{{"ID", 5},       {"RAMPA_ADI", "Oksijen"}, {"RAMPA_TUP_ADETI", 200}, {"DEPO_NR", 3},
                        {"SERI_NO", "R-01"}, {"TGK_KONTROLU", 1}, {"DOLDURULAN_GAZ_ID_ARRAY", "4"}};
    return r;
}

Json kart(int i)
{
    return Json{{"ID", 10000 + i}, {"SERI_NO", "OX-" + std::to_string(i)}, {"TUP_STOK_ID", kTupStok},
                {"TUP_STOK_ADI", "Oksijen Tüpü"}, {"HAREKET_DURUM_ID", 6}, {"SON_DURUM_DEPO_ID", 3},
                {"SON_DURUM_MUSTERI_ID", -1}, {"SERI_NO_URETICI", "MK-" + std::to_string(i)},
                {"GELECEK_TEST_TARIHI", "2099-01-01 00:00:00.000"}};
}

M_TUP_KIMLIK_KARTI kartKaydi(int i)
{
    auto k = M_TUP_KIMLIK_KARTI::fromJson(kart(i));
    return k ? *k : M_TUP_KIMLIK_KARTI();
}

bool yaz(const char *sql) { return QevSqlite::exec(sql).ok(); }

int dolumSatiri() { return int(DolumBack().dolumSatirlari().size()); }

bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    sqlite3 *db = nullptr;
    if (!QevSqlite::createAndOpenDatabase() || !(db = QevSqlite::handle()) || !gercek::urunlerVeCariler(db)
        || !gercek::gecmisBelgeler(db) || !QCoro::waitFor(BllViewStokKarti().createStokKartiView(false)))
        return false;
    g_sunucu = std::make_unique<BenchSunucu>([](RestDouble &sv) {
        sv.setDefault(QStringLiteral("/api/NivroDolum/DolumRampaListele"),
                      RestReply::json(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", Json::array({rampa()})}}));
    });
    QevLocalStorage depo;
    const Json personel{{"ID", 7}, {"AUTH_ID", 1}, {"WAREHOUSE_REF", 3}};
    if (!QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(g_sunucu->adres())}}))
        || !QCoro::waitFor(depo.setLocalStorageString("token", QStringLiteral("gecerli")))
        || !QCoro::waitFor(depo.setLocalStorageString("personel", QString::fromStdString(personel.dump()))))
        return false;
    bool ok = yaz("UPDATE M_ITEMS SET SPECODE = 'TUP' WHERE LOGICALREF = 2")
              && yaz("UPDATE M_ITEMS SET SPECODE = 'GAZ' WHERE LOGICALREF = 4")
              && yaz("INSERT INTO M_SBT_TUP_HAREKET (ID, ADI, KISA_KOD, GIRIS_CIKIS, DOLULUK_DURUMU, MODUL_KODU) "
                     "VALUES (6, 'Depoda boş', 'DB', 1, 0, 'DT')")
              && yaz("INSERT INTO M_SBT_TUP_HAREKET (ID, ADI, KISA_KOD, GIRIS_CIKIS, DOLULUK_DURUMU, MODUL_KODU) "
                     "VALUES (12, 'Dolum', 'DL', 0, 1, 'DLM')")
              && yaz("INSERT INTO M_TUP_GAZ_KULLANIM (ID, TUP_STOK_ID, GAZ_STOK_ID, GAZ_BIRIM_DETAY_ID, KULLANIM_MIKTARI, "
                     "TUP_STOK_ADI, GAZ_STOK_ADI) VALUES (1, 2, 4, 1, 6.5, 'Oksijen Tüpü', 'Oksijen Gazı')");
    // The stock count's lines under the same list.
    ok = ok && gercek::calistir(db, "BEGIN");
    for (int i = 0; ok && i < kSayim; ++i) {
        Json r{{"ORDFICHEREF", -98}, {"CLIENTREF", -1}, {"STOCKREF", 100 + i}, {"TRCODE", 50},
               {"AMOUNT", 1.0}, {"PRICE", 2.0}, {"UOMREF", 1}, {"SPECODE", ""}};
        ok = BaseRepository("M_ORDER_LINE").insertOrUpdate(r).ok();
    }
    for (int i = 1; ok && i <= kTup; ++i)
        ok = BaseRepository("M_TUP_KIMLIK_KARTI").insertOrUpdate(kart(i)).ok();
    ok = ok && BaseRepository("M_TUP_KIMLIK_KARTI").insertOrUpdate(kart(50000)).ok();
    ok = ok && gercek::calistir(db, "COMMIT");
    if (!ok)
        return false;
    // The screen with the ramp chosen and the batch's 200 cylinders.
    g_ekran = std::make_unique<DolumOperasyonuPage>();
    g_ekran->resize(480, 900);
    g_ekran->show();
    for (int i = 0; i < 500 && g_ekran->rampalar().empty(); ++i)
        QTest::qWait(10);
    g_ekran->rampaSec(5);
    if (g_ekran->rampalar().empty() || !DolumBack::rampaSecili(g_ekran->rampa()))
        return false;
    for (int i = 1; i <= kTup; ++i)
        QCoro::waitFor(g_ekran->detayEkle(kartKaydi(i)));
    return dolumSatiri() == 2 * kTup;
}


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

sqlite3_stmt *hazir(const char *sql)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(QevSqlite::handle(), sql, -1, &st, nullptr);
    return st;
}

// The batch's lines read raw with `sql` and the body's texts built by hand.
double govdeTabani(benchmark::State &state, const char *sql)
{
    sqlite3_stmt *st = hazir(sql);
    double toplamNs = 0;
    for (auto _ : state) {
        const auto t0 = Saat::now();
        std::string tkk, gazlar = "[";
        int kod = -1, tk = -1, amount = -1, stock = -1, uom = -1, ulc = -1, u1 = -1, u2 = -1;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const std::string a = sqlite3_column_name(st, c);
            (a == "SPECODE" ? kod : a == "TKK_ID" ? tk : a == "AMOUNT" ? amount : a == "STOCKREF" ? stock
             : a == "UOMREF" ? uom : a == "UNITLINE_CODE" ? ulc : a == "UINFO1" ? u1 : a == "UINFO2" ? u2 : c) = c;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c)
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            const auto *k = reinterpret_cast<const char *>(sqlite3_column_text(st, kod));
            if (k && std::string(k) == "TUP") {
                if (!tkk.empty())
                    tkk += ',';
                tkk += std::to_string(sqlite3_column_int64(st, tk));
            } else if (k && std::string(k) == "GAZ") {
                if (gazlar.size() > 1)
                    gazlar += ',';
                const auto *ul = reinterpret_cast<const char *>(sqlite3_column_text(st, ulc));
                gazlar += "{\"AMOUNT\":" + std::to_string(sqlite3_column_double(st, amount))
                          + ",\"STOCKREF\":" + std::to_string(sqlite3_column_int64(st, stock))
                          + ",\"UOMREF\":" + std::to_string(sqlite3_column_int64(st, uom)) + ",\"UNITLINE_CODE\":\""
                          + (ul ? ul : "") + "\",\"CONVFACT1\":" + std::to_string(sqlite3_column_int64(st, u1))
                          + ",\"CONVFACT2\":" + std::to_string(sqlite3_column_int64(st, u2)) + "}";
            }
        }
        sqlite3_reset(st);
        gazlar += ']';
        benchmark::DoNotOptimize(tkk);
        benchmark::DoNotOptimize(gazlar);
        toplamNs += std::chrono::duration<double, std::nano>(Saat::now() - t0).count();
    }
    sqlite3_finalize(st);
    return toplamNs / double(state.iterations());
}

void BM_DolumGovdeTaban(benchmark::State &state)
{
    g_govdeTabanNs = govdeTabani(state, "SELECT * FROM M_ORDER_LINE WHERE ORDFICHEREF = -98 AND TRCODE = 25 ORDER BY PK_ID");
}
BENCHMARK(BM_DolumGovdeTaban)->Unit(benchmark::kMillisecond)->Iterations(50);

// The same with only the columns the body is made of, as the post reads them.
void BM_DolumGovdeDarTaban(benchmark::State &state)
{
    g_govdeDarTabanNs = govdeTabani(state, "SELECT PK_ID, SPECODE, SPECODE2, TKK_ID, STOCKREF, AMOUNT, UOMREF, "
                                           "UNITLINE_CODE, UINFO1, UINFO2 FROM M_ORDER_LINE WHERE ORDFICHEREF = -98 "
                                           "AND TRCODE = 25 ORDER BY PK_ID");
}
BENCHMARK(BM_DolumGovdeDarTaban)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_DolumGovdesi(benchmark::State &state)
{
    DolumBack b;
    double toplamNs = 0;
    for (auto _ : state) {
        const auto t0 = Saat::now();
        const std::vector<Json> satirlar = b.dolumSatirlari();
        const Json form = DolumBack::dolumFormu(rampa(), satirlar, QStringLiteral("P-1"), QevDateTime::now(),
                                                QevDateTime::now());
        if (satirlar.size() != size_t(2 * kTup)) {
            state.SkipWithError("the batch is not whole");
            return;
        }
        benchmark::DoNotOptimize(form);
        toplamNs += std::chrono::duration<double, std::nano>(Saat::now() - t0).count();
    }
    const double ns = toplamNs / double(state.iterations());
    if (g_govdeTabanNs > 0)
        state.counters["taban_orani"] = ns / g_govdeTabanNs;
    if (g_govdeDarTabanNs > 0)
        state.counters["oran_dar"] = ns / g_govdeDarTabanNs;
    state.counters["hedef"] = 2.0;
}
BENCHMARK(BM_DolumGovdesi)->Unit(benchmark::kMillisecond)->Iterations(50);
// The filling's list holds `n` - 2 lines (cylinders with their gas, copies of the
// program's own pair of the batch's first cylinder) before the scan of card `kTarama`
// (set once for each argument); the page reads it whole again.
constexpr int kTarama = 50000;
const std::string kTaramaSeri = "OX-" + std::to_string(kTarama);

void dolumListesiniKur(int n)
{
    static int kurulu = -1;
    if (kurulu == n)
        return;
    kurulu = n;
    sqlite3 *db = QevSqlite::handle();
    std::string sutunlar, secim;
    {
        sqlite3_stmt *st = hazir("PRAGMA table_info(M_ORDER_LINE)");
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string ad = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
            if (ad == "PK_ID")
                continue;
            sutunlar += (sutunlar.empty() ? "" : ", ") + ad;
            secim += (secim.empty() ? "" : ", ") + (ad == "SPECODE2" ? std::string("?1") : ad == "TKK_ID" ? "?2" : ad);
        }
        sqlite3_finalize(st);
    }
    gercek::calistir(db, "BEGIN");
    gercek::calistir(db, "CREATE TEMP TABLE IF NOT EXISTS dolum_ornek AS SELECT * FROM M_ORDER_LINE WHERE ORDFICHEREF = -98 "
                         "AND TRCODE = 25 AND SPECODE2 = 'OX-1'");
    gercek::calistir(db, "DELETE FROM M_ORDER_LINE WHERE ORDFICHEREF = -98 AND TRCODE = 25");
    const std::string sql = "INSERT INTO M_ORDER_LINE (" + sutunlar + ") SELECT " + secim + " FROM temp.dolum_ornek ORDER BY PK_ID";
    sqlite3_stmt *kopya = hazir(sql.c_str());
    for (int i = 1; i <= (n - 2) / 2; ++i) {
        const std::string s = "DL-" + std::to_string(i);
        sqlite3_bind_text(kopya, 1, s.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(kopya, 2, 20000 + i);
        sqlite3_step(kopya);
        sqlite3_reset(kopya);
    }
    sqlite3_finalize(kopya);
    gercek::calistir(db, "COMMIT");
}

void taramaSil() { QevSqlite::exec("DELETE FROM M_ORDER_LINE WHERE SPECODE2 = ?", {Json(kTaramaSeri)}); }

std::map<int64_t, double> g_taramaTaban, g_eskiTaban, g_taramaMs;

// The floor of the scan into a list of `n` lines: the statements of the add run raw (the
// item row, the usage, the batch's first gas line, the movement types, the equal-line
// search and the insert for the cylinder and for its gas), then what the shown list needs:
// the two new lines read back whole (`eski`: every line of the filling read again, newest
// first, and grouped by serial, the floor of the screen that read its list after each scan).
double dolumTabani(benchmark::State &state, int n, bool eski)
{
    dolumListesiniKur(n);
    sqlite3 *db = QevSqlite::handle();
    sqlite3_stmt *urun = hazir("SELECT * FROM VW_ITEMS WHERE LOGICALREF = ? AND MAINUNIT = 1 LIMIT 100");
    sqlite3_stmt *kullanim = hazir("SELECT * FROM M_TUP_GAZ_KULLANIM WHERE TUP_STOK_ID = ? LIMIT 100");
    sqlite3_stmt *ilkGaz = hazir("SELECT * FROM M_ORDER_LINE WHERE ORDFICHEREF = -98 AND TRCODE = 25 AND "
                                 "SPECODE = 'GAZ' ORDER BY PK_ID LIMIT 1");
    sqlite3_stmt *hareket = hazir("SELECT * FROM M_SBT_TUP_HAREKET WHERE ID = ? LIMIT 100");
    sqlite3_stmt *gaz = hazir("SELECT * FROM VW_ITEMS WHERE LOGICALREF = ? AND UNITLINEREF = ? LIMIT 100");
    sqlite3_stmt *esit = hazir("SELECT * FROM M_ORDER_LINE WHERE STOCKREF = ? AND CLIENTREF = -1 AND UOMREF = 1 AND "
                               "ORDFICHEREF = -98 AND ARA_SATIS_ID = -1 AND SITEID = 0 AND SPECODE = ? AND SPECODE2 = ?");
    sqlite3_stmt *ekle = hazir("INSERT INTO M_ORDER_LINE (ORDFICHEREF, CLIENTREF, STOCKREF, UOMREF, TRCODE, AMOUNT, "
                               "PRICE, SPECODE, SPECODE2, TKK_ID, TUP_HAREKET_TUR_ID, STOCK_NAME, SERI_NO_URETICI, "
                               "ARA_SATIS_ID) VALUES (-98, -1, ?, 1, 25, ?, 0, ?, ?, ?, 12, ?, ?, -1)");
    sqlite3_stmt *liste = hazir(eski ? "SELECT * FROM M_ORDER_LINE WHERE CLIENTREF = -1 AND ORDFICHEREF = -98 AND "
                                       "TRCODE = 25 ORDER BY PK_ID DESC"
                                     : "SELECT * FROM M_ORDER_LINE WHERE PK_ID IN (?, ?)");
    double toplam = 0;
    int adet = 0;
    for (auto _ : state) {
        const auto t0 = Saat::now();
        sqlite3_bind_int(urun, 1, kTupStok);
        adimla(urun);
        sqlite3_bind_int(kullanim, 1, kTupStok);
        adimla(kullanim);
        adimla(ilkGaz);
        for (int id : {6, 12}) {
            sqlite3_bind_int(hareket, 1, id);
            adimla(hareket);
        }
        sqlite3_bind_int(urun, 1, kTupStok);
        adimla(urun);
        int yeri = 1;
        for (int stok : {kTupStok, kGazStok}) {
            if (stok == kGazStok) {
                sqlite3_bind_int(gaz, 1, kGazStok);
                sqlite3_bind_int(gaz, 2, 1);
                adimla(gaz);
            }
            sqlite3_bind_int(esit, 1, stok);
            sqlite3_bind_text(esit, 2, stok == kTupStok ? "TUP" : "GAZ", -1, SQLITE_STATIC);
            sqlite3_bind_text(esit, 3, kTaramaSeri.c_str(), -1, SQLITE_STATIC);
            adimla(esit);
            sqlite3_bind_int(ekle, 1, stok);
            sqlite3_bind_double(ekle, 2, stok == kTupStok ? 1.0 : 6.5);
            sqlite3_bind_text(ekle, 3, stok == kTupStok ? "TUP" : "GAZ", -1, SQLITE_STATIC);
            sqlite3_bind_text(ekle, 4, kTaramaSeri.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(ekle, 5, kTarama);
            sqlite3_bind_text(ekle, 6, "Oksijen Tüpü", -1, SQLITE_STATIC);
            sqlite3_bind_text(ekle, 7, "MK-200", -1, SQLITE_STATIC);
            sqlite3_step(ekle);
            sqlite3_reset(ekle);
            if (!eski)
                sqlite3_bind_int64(liste, yeri++, sqlite3_last_insert_rowid(db));
        }
        std::unordered_map<std::string, size_t> gruplar;
        const int seriSutunu = [&] {
            for (int c = 0; c < sqlite3_column_count(liste); ++c)
                if (std::string(sqlite3_column_name(liste, c)) == "SPECODE2")
                    return c;
            return 0;
        }();
        size_t bayt = 0;
        while (sqlite3_step(liste) == SQLITE_ROW) {
            bayt += hamSutunlariOku(liste);
            if (eski) {
                const auto *s = reinterpret_cast<const char *>(sqlite3_column_text(liste, seriSutunu));
                gruplar.try_emplace(s ? s : "", gruplar.size());
            }
        }
        sqlite3_reset(liste);
        benchmark::DoNotOptimize(bayt);
        toplam += msArasi(t0, Saat::now());
        ++adet;
        if (eski && gruplar.size() != size_t(n / 2)) {
            state.SkipWithError("the floor's list is not the batch's");
            break;
        }
        state.PauseTiming();
        taramaSil();
        state.ResumeTiming();
    }
    for (sqlite3_stmt *st : {urun, kullanim, ilkGaz, hareket, gaz, esit, ekle, liste})
        sqlite3_finalize(st);
    return toplam / std::max(1, adet);
}

void BM_DolumTaramaTaban(benchmark::State &state)
{
    const int n = int(state.range(0));
    g_taramaTaban[n] = dolumTabani(state, n, false);
    state.counters["satir"] = n;
}

void BM_DolumTaramaEskiTaban(benchmark::State &state)
{
    const int n = int(state.range(0));
    g_eskiTaban[n] = dolumTabani(state, n, true);
    state.counters["satir"] = n;
}

// The screen laid out and drawn, its deferred deletions done, before a scan is timed.
void sakinlestir()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The scan of card `kTarama` through the screen's add into a list of `n` - 2 lines, the
// rows laid out and drawn (one turn of the loop after the add).
void BM_DolumTarama(benchmark::State &state)
{
    const int n = int(state.range(0));
    dolumListesiniKur(n);
    QCoro::waitFor(g_ekran->detayListele());
    sakinlestir();
    const M_TUP_KIMLIK_KARTI k = kartKaydi(kTarama);
    double toplam = 0, bosluk = 0;
    int adet = 0;
    size_t gosterilen = 0;
    for (auto _ : state) {
        BoslukOlcer olcer;
        const auto t0 = Saat::now();
        QCoro::waitFor(g_ekran->detayEkle(k));
        QCoreApplication::processEvents();
        toplam += msArasi(t0, Saat::now());
        bosluk = std::max(bosluk, olcer.durdur());
        gosterilen = g_ekran->detaylar().DETAYLAR.size();
        ++adet;
        state.PauseTiming();
        taramaSil();
        QCoro::waitFor(g_ekran->detayListele());
        sakinlestir();
        state.ResumeTiming();
    }
    if (gosterilen != size_t(n))
        state.SkipWithError("the scan did not show its lines");
    const double ort = toplam / std::max(1, adet);
    g_taramaMs[n] = ort;
    const double taban = g_taramaTaban[n], eski = g_eskiTaban[n];
    state.counters["satir"] = double(gosterilen);
    state.counters["ms"] = ort;
    state.counters["taban_ms"] = taban;
    state.counters["oran"] = taban > 0 ? ort / taban : 0;
    state.counters["hedef"] = 2;
    state.counters["eski_taban_ms"] = eski;
    state.counters["eski_oran"] = eski > 0 ? ort / eski : 0;
    state.counters["en_uzun_bosluk_ms"] = bosluk;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
    if (n == 20000 && g_taramaMs.count(100)) {
        state.counters["buyume"] = ort / g_taramaMs[100];
        state.counters["buyume_siniri"] = 1.3;
    }
}

// Each size: its floors first, then the scan, so the ratios of one size read that size's floors.
BENCHMARK(BM_DolumTaramaTaban)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_DolumTaramaEskiTaban)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_DolumTarama)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_DolumTaramaTaban)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_DolumTaramaEskiTaban)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_DolumTarama)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_DolumTaramaTaban)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_DolumTaramaEskiTaban)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_DolumTarama)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    // The screen and the server go while the application still stands: a widget destroyed
    // after it ended takes the program down after its figures.
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        qAddPostRoutine([] {
            g_ekran.reset();
            g_sunucu.reset();
        });
        return hazirla(dir);
    });
}
