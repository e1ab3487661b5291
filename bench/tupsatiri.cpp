// A cylinder scanned into a visit's list, over a company of real size (200,000 items,
// 20,000 customers, 300,000 lines of earlier documents) with 3,000 lines of other working
// lists (other customers' editor lists and count lines under -98), with 100, 5,000 and
// 20,000 lines on the visit's list (the argument: the lines there with the scanned
// cylinder's two):
//   - `BM_TupSatiri`: FaturaFisIslemleriTupBack::detayEkleTupGaz with the checks on, then
//     the grouped list brought up to date from the lines the add stored (as the cylinder
//     document screen does after every scan); `oran` against `BM_TupTaban` (goal 2),
//     `eski_oran` against `BM_TupEskiTaban`, `durust_eski_oran` against
//     `BM_TupDurustEskiTaban`, and at 20,000 lines `buyume`, its time over the time at 100
//     lines (goal 1.3).
//   - `BM_TupTaban`: the same statements run raw with sqlite3 calls in the same run (the
//     cylinder's item row, the two movement types, the equal-line search, the price row
//     and the insert for the cylinder and for its gas, the gas usage and the gas item),
//     then the two new lines read back whole: what the shown list needs of the scan.
//   - `BM_TupEskiTaban`: the floor this benchmark had before: the same statements, then
//     the customer's whole list read newest first and grouped by serial in a hash map;
//     `BM_TupDurustEskiTaban` the same with the list totalled by the built line listing.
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
#include <map>
#include <unordered_map>

#include "gercekveri.h"

namespace {
// Card numbers 1 to 199 go on the visit's list in `hazirla`, since its loop stops below this
// value; card 200 is stored without being added to the list.
constexpr int kTup = 200;
constexpr int kDiger = 3000;
// Has to stay outside 1000 to 1049, the CLIENTREF values `hazirla` gives the other customers'
// lines; otherwise those would count as lines of the visit and the size checks would fail.
constexpr qint64 kCari = 77;
constexpr int kTupStok = 2;
constexpr int kGazStok = 4;
// Far from the other cylinders, so the scan starts a group of its own: serial OX-50000 against
// OX-1 to OX-200 and the ZY- copies, card ID 60000 against 10001 to 10200 and the copies' 20001 to
// 29999.
constexpr int kTarama = 50000;
const std::string kTaramaSeri = "OX-" + std::to_string(kTarama);
// Mean milliseconds keyed by list size. The floors fill the first three and `BM_TupSatiri` reads
// them with [], which yields 0 for a floor that did not run; hence its checks for > 0 before
// dividing.
std::map<int64_t, double> g_taban, g_eskiTaban, g_durustTaban, g_tarama;
using Saat = std::chrono::steady_clock;

M_CLCARD cari()
{
    M_CLCARD c;
    c.set("LOGICALREF", kCari);
    return c;
}

// The ID is offset by 10000, so card 1 is ID 10001 and the scanned card 50000 is ID 60000. The raw
// insert in `taban` binds the same sum as TKK_ID, so the two must change together.
Json kart(int i)
{
    return Json{{"ID", 10000 + i}, {"SERI_NO", "OX-" + std::to_string(i)}, {"TUP_STOK_ID", kTupStok},
                {"TUP_STOK_ADI", "Oksijen Tüpü"}, {"HAREKET_DURUM_ID", 5}, {"SON_DURUM_DEPO_ID", 3},
                {"SON_DURUM_MUSTERI_ID", -1}, {"TUP_SAHIBI_ID", kCari}, {"SERI_NO_URETICI", "MK-" + std::to_string(i)},
                {"GELECEK_TEST_TARIHI", "2099-01-01 00:00:00.000"}};
}

// Goes through the JSON form, so the record passed to the add has the same fields as the row
// stored from `kart`. If the conversion gives nothing, an empty record is returned.
M_TUP_KIMLIK_KARTI kartKaydi(int i)
{
    auto k = M_TUP_KIMLIK_KARTI::fromJson(kart(i));
    return k ? *k : M_TUP_KIMLIK_KARTI();
}

bool yaz(const char *sql)
{
    return QevSqlite::exec(sql).ok();
}

// Seeds the data in dependency order: database, items and customers, the item view, then the rows
// a scan looks up, the other lists and the visit's first cylinders. From the special codes on,
// `ok` is carried through every step, so the first failure skips the rest and is returned.
bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    sqlite3 *db = nullptr;
    // The handle is fetched in the middle of the chain because it is read after the database is
    // opened and is needed by the seeding calls that follow it.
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
    // Odd and even rows go to different lists: i = 3 gives list -1, customer 1003, item 103,
    // TRCODE 8; i = 4 gives list -98, customer -1, item 104, TRCODE 50. One transaction around the
    // loop saves a commit for every row.
    for (int i = 0; ok && i < kDiger; ++i) {
        Json r{{"ORDFICHEREF", i % 2 ? -1 : -98}, {"CLIENTREF", i % 2 ? 1000 + i % 50 : -1}, {"STOCKREF", 100 + i},
               {"TRCODE", i % 2 ? 8 : 50}, {"AMOUNT", 1.0}, {"PRICE", 2.0}, {"UOMREF", 1}, {"SPECODE", ""}};
        ok = BaseRepository("M_ORDER_LINE").insertOrUpdate(r).ok();
    }
    ok = ok && gercek::calistir(db, "COMMIT");
    // The visit's first 199 cylinders.
    FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("MU"), cari());
    // These go through the program's own add, where 0 means success, so the lines have the shape
    // the program writes. `ziyaretListesiniKur` later takes the lines of OX-1 as its sample, so at
    // least that cylinder must be added here.
    for (int i = 1; ok && i < kTup; ++i) {
        ok = BaseRepository("M_TUP_KIMLIK_KARTI").insertOrUpdate(kart(i)).ok();
        ok = ok && QCoro::waitFor(b.detayEkleTupGaz(kartKaydi(i), false)) == 0;
    }
    ok = ok && BaseRepository("M_TUP_KIMLIK_KARTI").insertOrUpdate(kart(kTup)).ok();
    // The card of the scan is stored but not added to the list; adding it is what `BM_TupSatiri`
    // measures.
    ok = ok && BaseRepository("M_TUP_KIMLIK_KARTI").insertOrUpdate(kart(kTarama)).ok();
    return ok;
}

// Takes away both lines of a scan, as the cylinder's and its gas's carry the same serial in
// SPECODE2. Run before every measured pass, it brings the list back to n - 2 lines.
void taramaSil() { QevSqlite::exec("DELETE FROM M_ORDER_LINE WHERE SPECODE2 = ?", {Json(kTaramaSeri)}); }

// The caller owns the statement and must finalize it.
sqlite3_stmt *hazir(const char *sql)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(QevSqlite::handle(), sql, -1, &st, nullptr);
    return st;
}

// The visit's list holds `n` - 2 lines (cylinders with their gas, copies of the program's
// own pair of the visit's first cylinder), set once for each argument.
void ziyaretListesiniKur(int n)
{
    // The benchmarks of one size run one after another and share the list, so it is rebuilt when
    // the size changes and not for every benchmark. They call this before their loops, which keeps
    // the rebuild out of the measured time.
    static int kurulu = -1;
    if (kurulu == n)
        return;
    kurulu = n;
    sqlite3 *db = QevSqlite::handle();
    std::string sutunlar, secim;
    {
        // The column names are read from the table, so the copies carry every column without a
        // list to maintain here. PK_ID is left out so that new rows get their own keys.
        sqlite3_stmt *st = hazir("PRAGMA table_info(M_ORDER_LINE)");
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string ad = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
            if (ad == "PK_ID")
                continue;
            sutunlar += (sutunlar.empty() ? "" : ", ") + ad;
            // The select list runs parallel to the insert list, with parameters where a copy must
            // differ: columns A, SPECODE2, TKK_ID give "A, ?1, ?2".
            secim += (secim.empty() ? "" : ", ") + (ad == "SPECODE2" ? std::string("?1") : ad == "TKK_ID" ? "?2" : ad);
        }
        sqlite3_finalize(st);
    }
    gercek::calistir(db, "BEGIN");
    // The sample must be taken before the DELETE below, which removes the lines of OX-1 too. On
    // later sizes those lines are gone from M_ORDER_LINE, but the temp table still holds them, and
    // IF NOT EXISTS leaves it as it is.
    gercek::calistir(db, ("CREATE TEMP TABLE IF NOT EXISTS ziyaret_ornek AS SELECT * FROM M_ORDER_LINE WHERE ORDFICHEREF = -1 "
                          "AND CLIENTREF = " + std::to_string(kCari) + " AND SPECODE2 = 'OX-1'").c_str());
    gercek::calistir(db, ("DELETE FROM M_ORDER_LINE WHERE ORDFICHEREF = -1 AND CLIENTREF = " + std::to_string(kCari)).c_str());
    const std::string sql = "INSERT INTO M_ORDER_LINE (" + sutunlar + ") SELECT " + secim + " FROM temp.ziyaret_ornek ORDER BY PK_ID";
    sqlite3_stmt *kopya = hazir(sql.c_str());
    // One step inserts the sample's two lines as a pair. For n = 100 that is 49 pairs, 98 lines;
    // the scan's two make 100 lines with 50 serials, the n and n / 2 that the checks expect.
    for (int i = 1; i <= (n - 2) / 2; ++i) {
        const std::string s = "ZY-" + std::to_string(i);
        // The serial is a local of this pass, so SQLite is told to take its own copy.
        sqlite3_bind_text(kopya, 1, s.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(kopya, 2, 20000 + i);
        sqlite3_step(kopya);
        sqlite3_reset(kopya);
    }
    sqlite3_finalize(kopya);
    gercek::calistir(db, "COMMIT");
}

// Runs a bound statement to its end and fetches the text columns, so the floor pays for reading
// the rows and not just for finding them. The reset lets the caller bind and run it again.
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

// What the floor does after the statements: the two new lines read back (`yeni`), or
// the old floors: the whole list read and grouped (`liste`), or totalled by the built
// line listing (`durust`).
enum class Sonra { yeni, liste, durust };

// Returns the mean time of one pass in milliseconds. The statements are prepared before the loop,
// so the floor does not include parsing SQL; all three variants share the scan's statements and
// differ in what is read afterwards.
double taban(benchmark::State &state, int n, Sonra sonra)
{
    ziyaretListesiniKur(n);
    sqlite3 *db = QevSqlite::handle();
    sqlite3_stmt *urun = hazir("SELECT * FROM VW_ITEMS WHERE LOGICALREF = ? AND MAINUNIT = 1 LIMIT 100");
    sqlite3_stmt *hareket = hazir("SELECT * FROM M_SBT_TUP_HAREKET WHERE ID = ? LIMIT 100");
    sqlite3_stmt *esit = hazir("SELECT * FROM M_ORDER_LINE WHERE STOCKREF = ? AND CLIENTREF = ? AND UOMREF = ? AND "
                               "ORDFICHEREF = ? AND ARA_SATIS_ID = ? AND SITEID = 0 AND SPECODE = ? AND SPECODE2 = ?");
    sqlite3_stmt *fiyat = hazir("SELECT * FROM M_ITEM_PRICE_LIST WHERE CARDREF = ? AND PTYPE = ? AND UOMREF = ?");
    sqlite3_stmt *kullanim = hazir("SELECT * FROM M_TUP_GAZ_KULLANIM WHERE TUP_STOK_ID = ? LIMIT 100");
    sqlite3_stmt *gaz = hazir("SELECT * FROM VW_ITEMS WHERE LOGICALREF = ? AND UNITLINEREF = ? LIMIT 100");
    sqlite3_stmt *ekle = hazir("INSERT INTO M_ORDER_LINE (ORDFICHEREF, CLIENTREF, STOCKREF, UOMREF, TRCODE, AMOUNT, "
                               "PRICE, SPECODE, SPECODE2, TKK_ID, TUP_HAREKET_TUR_ID, TH_KISA_KOD, STOCK_NAME, "
                               "SERI_NO_URETICI, ARA_SATIS_ID) VALUES (-1, ?, ?, 1, 8, ?, ?, ?, ?, ?, 8, 'MDC', ?, ?, -1)");
    sqlite3_stmt *liste = hazir("SELECT * FROM M_ORDER_LINE WHERE CLIENTREF = ? AND ORDFICHEREF = -1 ORDER BY PK_ID DESC");
    sqlite3_stmt *yeniler = hazir("SELECT * FROM M_ORDER_LINE WHERE PK_ID IN (?, ?)");
    const std::string &seri = kTaramaSeri;
    double toplamNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Removes the previous pass's scan while the benchmark's timer is paused and before `t0`
        // is taken, so neither clock counts it.
        taramaSil();
        state.ResumeTiming();
        const auto t0 = Saat::now();
        // The next parameter of `yeniler` to bind: 1 takes the key of the cylinder's line, 2 that
        // of the gas's.
        int yeri = 1;
        sqlite3_bind_int(urun, 1, kTupStok);
        adimla(urun);
        // 5 is the movement on the card (HAREKET_DURUM_ID), 8 the next one, named under MU in the
        // JSON of row 5.
        for (int id : {5, 8}) {
            sqlite3_bind_int(hareket, 1, id);
            adimla(hareket);
        }
        // The cylinder goes first, then its gas. The gas usage and gas item look-ups belong to the
        // cylinder's pass, as they are what leads from the cylinder to its gas.
        for (int stok : {kTupStok, kGazStok}) {
            sqlite3_bind_int(esit, 1, stok);
            sqlite3_bind_int64(esit, 2, kCari);
            sqlite3_bind_int(esit, 3, 1);
            sqlite3_bind_int(esit, 4, -1);
            sqlite3_bind_int(esit, 5, -1);
            // Binding without a copy works here because the literals and the global serial outlive
            // the statement.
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
            // The amounts and prices repeat the rows seeded in `hazirla`: 6.5 of gas for a
            // cylinder at a price of 12.5, and the cylinder itself as 1 at price 0. Change them
            // together.
            sqlite3_bind_double(ekle, 3, stok == kTupStok ? 1.0 : 6.5);
            sqlite3_bind_double(ekle, 4, stok == kTupStok ? 0.0 : 12.5);
            sqlite3_bind_text(ekle, 5, stok == kTupStok ? "TUP" : "GAZ", -1, SQLITE_STATIC);
            sqlite3_bind_text(ekle, 6, seri.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(ekle, 7, 10000 + kTarama);
            sqlite3_bind_text(ekle, 8, "Oksijen Tüpü", -1, SQLITE_STATIC);
            sqlite3_bind_text(ekle, 9, "MK-200", -1, SQLITE_STATIC);
            sqlite3_step(ekle);
            sqlite3_reset(ekle);
            // The key has to be read right after its insert, since the next insert on this
            // connection replaces it.
            sqlite3_bind_int64(yeniler, yeri++, sqlite3_last_insert_rowid(db));
        }
        if (sonra == Sonra::yeni) {
            size_t bayt = 0;
            while (sqlite3_step(yeniler) == SQLITE_ROW)
                bayt += hamSutunlariOku(yeniler);
            sqlite3_reset(yeniler);
            benchmark::DoNotOptimize(bayt);
            toplamNs += std::chrono::duration<double, std::nano>(Saat::now() - t0).count();
            continue;
        }
        if (sonra == Sonra::durust) {
            auto sar = []() -> QCoro::Task<int> {
                M_CLCARD c = cari();
                auto d = co_await FaturaFisIslemleriBack().detayListeleGirisCikis(c, 8, -1);
                co_return d ? int(d->DETAYLAR.size()) : -1;
            };
            // The listing must hold the n - 2 prepared lines and the scan's two. A failed read
            // comes back as -1, which matches no size, so it ends the benchmark instead of giving
            // a time.
            if (QCoro::waitFor(sar()) != n) {
                state.SkipWithError("the honest floor's list is not the visit's");
                return 0;
            }
            toplamNs += std::chrono::duration<double, std::nano>(Saat::now() - t0).count();
            continue;
        }
        // The list, newest first, grouped by serial.
        sqlite3_bind_int64(liste, 1, kCari);
        // Maps a serial to its group number in order of first sight. `try_emplace` keeps the first
        // number when the second line of a pair arrives, so 100 lines end as 50 groups.
        std::unordered_map<std::string, size_t> gruplar;
        const int seriSutunu = [&] {
            for (int c = 0; c < sqlite3_column_count(liste); ++c)
                if (std::string(sqlite3_column_name(liste, c)) == "SPECODE2")
                    return c;
            return 0;
        }();
        double toplam = 0;
        while (sqlite3_step(liste) == SQLITE_ROW) {
            // This `n` is the column count and hides the parameter inside the loop body; the n / 2
            // check after the loop reads the list's size again.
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
        if (gruplar.size() != size_t(n / 2)) {
            state.SkipWithError("the floor's list is not the visit's");
            return 0;
        }
        toplamNs += std::chrono::duration<double, std::nano>(Saat::now() - t0).count();
    }
    for (sqlite3_stmt *st : {urun, hareket, esit, fiyat, kullanim, gaz, ekle, liste, yeniler})
        sqlite3_finalize(st);
    state.counters["satir"] = n;
    // Nanoseconds summed over the passes, divided by their number and then by 1e6 to give
    // milliseconds.
    return toplamNs / double(state.iterations()) / 1e6;
}
void BM_TupTaban(benchmark::State &state) { g_taban[state.range(0)] = taban(state, int(state.range(0)), Sonra::yeni); }
void BM_TupEskiTaban(benchmark::State &state) { g_eskiTaban[state.range(0)] = taban(state, int(state.range(0)), Sonra::liste); }
void BM_TupDurustEskiTaban(benchmark::State &state)
{
    g_durustTaban[state.range(0)] = taban(state, int(state.range(0)), Sonra::durust);
}

// The whole grouped list, the state a screen would hold before the scan. A failed read gives an
// empty list, which the group check in `BM_TupSatiri` then catches.
QCoro::Task<TupGazGrupluDetaylar> tumListe(FaturaFisIslemleriTupBack &b)
{
    auto g = b.getGrupluGirisCikisDetaylari(8);
    DbResult<TupGazGrupluDetaylar> r = co_await std::move(g);
    co_return r ? std::move(*r) : TupGazGrupluDetaylar();
}

// Adds the cylinder, then brings `liste` up to date from the keys of the lines the add stored. The
// arguments are references, so the caller's objects must live until the task ends; `waitFor` in
// `BM_TupSatiri` sees to that. `kod` gets the add's result, and the return value is the number of
// groups, 0 if the update failed.
QCoro::Task<size_t> tara(FaturaFisIslemleriTupBack &b, TupGazGrupluDetaylar &liste, int &kod)
{
    std::vector<qint64> saklanan;
    FaturaFisIslemleriTupBack::EkleArgs a;
    // The add writes the stored keys through this pointer, so `saklanan` may be moved on only
    // after the add has been awaited.
    a.saklananSatirlar = &saklanan;
    auto ekle = b.detayEkleTupGaz(kartKaydi(kTarama), false, std::move(a));
    kod = co_await std::move(ekle);
    // The old list is moved in and replaced by the result below. On failure `liste` is left moved
    // from, so its contents must not be used.
    auto yenile = b.getGrupluGirisCikisDetaylari(8, std::move(liste), std::move(saklanan));
    DbResult<TupGazGrupluDetaylar> g = co_await std::move(yenile);
    if (!g)
        co_return size_t(0);
    liste = std::move(*g);
    co_return liste.gruplar.size();
}

void BM_TupSatiri(benchmark::State &state)
{
    const int n = int(state.range(0));
    ziyaretListesiniKur(n);
    FaturaFisIslemleriTupBack b(nullptr, QStringLiteral("MU"), cari());
    double toplam = 0;
    int adet = 0;
    for (auto _ : state) {
        state.PauseTiming();
        taramaSil();
        // Read again for every pass, outside the measured time, because the last pass left the
        // scanned cylinder in the list it updated.
        TupGazGrupluDetaylar liste = QCoro::waitFor(tumListe(b));
        state.ResumeTiming();
        const auto t0 = Saat::now();
        int kod = -1;
        const size_t grup = QCoro::waitFor(tara(b, liste, kod));
        toplam += msArasi(t0, Saat::now());
        ++adet;
        // Both must hold: the add reported 0, and the list has the (n - 2) / 2 old groups and the
        // new one. For n = 5000 that is 2499 + 1 = 2500.
        if (kod != 0 || grup != size_t(n / 2)) {
            state.SkipWithError("the cylinder was not added");
            return;
        }
    }
    const double ort = toplam / std::max(1, adet);
    g_tarama[n] = ort;
    state.counters["satir"] = n;
    state.counters["ms"] = ort;
    if (g_taban[n] > 0)
        state.counters["oran"] = ort / g_taban[n];
    if (g_eskiTaban[n] > 0)
        state.counters["eski_oran"] = ort / g_eskiTaban[n];
    if (g_durustTaban[n] > 0)
        state.counters["durust_eski_oran"] = ort / g_durustTaban[n];
    state.counters["hedef"] = 2.0;
    // Growth can be given only if size 100 ran earlier in the same run. With 5 ms at 100 lines and
    // 6 ms at 20,000 it would be 1.2, within the limit of 1.3.
    if (n == 20000 && g_tarama.count(100)) {
        state.counters["buyume"] = ort / g_tarama[100];
        state.counters["buyume_siniri"] = 1.3;
    }
}

// Each size: its floors first, then the scan, so the ratios of one size read that size's floors.
BENCHMARK(BM_TupTaban)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_TupEskiTaban)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
// Ten passes instead of twenty; the stored figure is a mean per pass, so the ratios still compare.
BENCHMARK(BM_TupDurustEskiTaban)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_TupSatiri)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
// The first benchmark of a new size is the one that rebuilds the visit's list; keeping a size's
// four together avoids rebuilding it in between.
BENCHMARK(BM_TupTaban)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_TupEskiTaban)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_TupDurustEskiTaban)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_TupSatiri)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_TupTaban)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_TupEskiTaban)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_TupDurustEskiTaban)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_TupSatiri)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
} // namespace

// The benchmarks rely on the rows `hazirla` seeds, such as the lines of OX-1, and do not create
// them themselves.
int main(int argc, char **argv) { return benchCalistir(argc, argv, hazirla); }
