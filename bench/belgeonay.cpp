// Confirming a 300-line sales invoice with the stock figures kept up to date, giving the
// general discount to its lines, and re-pricing them after a payment-plan change, over a
// database of real size: 100,000 items (with their units), 300,000 price-list rows (three
// payment plans per item) and the customer's card.
//
// Floors measured in the same run:
//  - `BM_OnayTaban`: the statements of a confirmation run raw with sqlite3 calls in one
//    transaction (the header insert of the same columns, the customer's balance, one stock
//    update per line, the binding of the lines); `BM_Onay` (FaturaFisIslemleriBack::
//    fisOnayla up to its notification wait) reports `taban_orani` against it (goal: 1.5 at
//    most);
//  - `BM_IndirimTaban`: 300 raw UPDATEs of the six discounts by PK_ID in one transaction;
//    `BM_GenelIndirim` (genelIndirimUygula in percent mode) reports `taban_orani` (goal: 2
//    at most).
// `BM_FiyatGuncelle` re-prices the 300 lines for another payment plan while a 10 ms timer
// runs: `en_uzun_bosluk_ms` is the longest gap between its ticks (goal: under 100 ms, so
// the screen keeps drawing).
#include "benchcalistir.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/baserepository.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "models/line_details.h"
#include "models/m_clcard.h"
#include "models/m_order_line.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

#include "gercekveri.h"

namespace {
constexpr int kUrunSayisi = 100000;
// Also the count of payment plans: urunlerVeFiyatlar writes PAYPLANREF 0 up to kPlan - 1 for each
// item, and the price-list keys are spaced by this number, so the two stay in step when it
// changes.
constexpr int kPlan = 3; // price-list rows per item
// The lines take the items 1 + i * 311, so this count is bounded by kUrunSayisi: 300 lines reach
// item 92,990 and 322 lines reach 99,832, but a 323rd would point to item 100,143, which has no
// row.
constexpr int kSatir = 300;
constexpr qint64 kCari = 77;
// Mean nanoseconds of one raw pass, written at the end of each floor benchmark and read by the
// benchmark measured against it. Google Benchmark runs in registration order, so a floor has to be
// registered before its reader. When a filter leaves the floor out, the value stays 0 and the
// reader reports no `taban_orani`.
double g_onayTabanNs = 0;
double g_indirimTabanNs = 0;

using Saat = std::chrono::steady_clock;
double gecen(Saat::time_point t0) { return std::chrono::duration<double, std::nano>(Saat::now() - t0).count(); }

// Writes 500,000 rows (an item, its unit and three prices, 100,000 times) through three statements
// that are prepared once and rebound. One transaction spans them, since a commit per row would
// make the setup very slow. The first failed step clears `ok`, which ends both loops and keeps the
// COMMIT from running, and hazirla then gives up.
bool urunlerVeFiyatlar(sqlite3 *db)
{
    sqlite3_stmt *urun = nullptr, *birim = nullptr, *fiyat = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO M_ITEMS (LOGICALREF, CODE, NAME, CARDTYPE, UNITSETREF, VAT, KALAN, CIKIS, "
                           "TRACKTYPE, CANCONFIGURE, ACTIVE) VALUES (?, ?, ?, 1, 3, 20.0, 500.0, 400.0, 0, 0, 0)",
                       -1, &urun, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO M_ITEM_UNIT (LOGICALREF, ITEMREF, UNITLINEREF, CONVFACT1, CONVFACT2) "
                           "VALUES (?, ?, 5, 1, 1)",
                       -1, &birim, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO M_ITEM_PRICE_LIST (LOGICALREF, CARDREF, PTYPE, ACTIVE, UOMREF, PAYPLANREF, "
                           "PRICE, CURRENCY, INCVAT, CLIENTCODE, CLSPECODE, UNITCONVERT) "
                           "VALUES (?, ?, 2, 0, 5, ?, ?, 160, 0, '', '', 0)",
                       -1, &fiyat, nullptr);
    bool ok = urun && birim && fiyat && gercek::calistir(db, "BEGIN");
    for (int i = 1; ok && i <= kUrunSayisi; ++i) {
        sqlite3_bind_int(urun, 1, i);
        gercek::metin(urun, 2, "STK." + std::to_string(i));
        gercek::metin(urun, 3, std::string(gercek::kAd[i % 7]) + " " + std::to_string(i));
        ok = gercek::adim(urun);
        // Keys are spaced by ten, so they stay distinct: item 1 gets 15, item 2 gets 25.
        // UNITLINEREF is fixed at 5 in the statement and meets the M_UNITSETL row inserted at the
        // end.
        sqlite3_bind_int(birim, 1, i * 10 + 5);
        sqlite3_bind_int(birim, 2, i);
        ok = ok && gercek::adim(birim);
        for (int p = 0; ok && p < kPlan; ++p) {
            // Unique because p stays below kPlan: item 1 takes keys 3 to 5, item 2 takes 6 to 8.
            sqlite3_bind_int(fiyat, 1, i * kPlan + p);
            sqlite3_bind_int(fiyat, 2, i);
            sqlite3_bind_int(fiyat, 3, p);
            // Each plan has its own price, 2.5 above the one before it. Item 312 gives 312 % 97 =
            // 21, so its three rows cost 31.0, 33.5 and 36.0.
            sqlite3_bind_double(fiyat, 4, 10.0 + i % 97 + p * 2.5);
            ok = gercek::adim(fiyat);
        }
    }
    sqlite3_finalize(urun);
    sqlite3_finalize(birim);
    sqlite3_finalize(fiyat);
    return ok && gercek::calistir(db, "INSERT INTO M_UNITSETL (LOGICALREF, CODE, NAME, MAINUNIT) VALUES (5, 'AD', 'ADET', 1)")
           && gercek::calistir(db, "COMMIT");
}

// Builds the card afresh on each call, so no benchmark sees a balance changed by another. The same
// values are stored by hazirla, and BM_OnayTaban adds the invoice total to the DEBIT of 1000 as a
// literal, so a new opening balance has to be changed there too.
M_CLCARD cari()
{
    M_CLCARD c;
    c.set("LOGICALREF", kCari);
    c.set("CODE", "M-77");
    c.set("DEBIT", 1000.0);
    c.set("CREDIT", 0.0);
    c.set("DOVIZLI_BAKIYE", 0.0);
    c.set("PAYMENTREF", 0);
    return c;
}

bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    if (!QevSqlite::createAndOpenDatabase() || !QCoro::waitFor(BllViewStokKarti().createStokKartiView(true))
        || !urunlerVeFiyatlar(QevSqlite::handle()))
        return false;
    Static::ayarlarJsonSistem()["SATISTA_STOK_GUNCELLENSIN"] = true;
    Static::ayarlarJson()["SON_SATIS_FIYATI_GETIR"] = false;
    Static::dovizListesi() = Json::array({Json{{"DovizTipi", 0}, {"EfektifSatis", 1.0}}});
    if (!QCoro::waitFor(QevLocalStorage().setLocalStorageString(
            "personel", toQString(Json{{"ID", 4}, {"AUTH_ID", 1}, {"WAREHOUSE_REF", 2}}.dump()))))
        return false;
    BaseRepository::UpsertArgs ekle;
    ekle.insert = true;
    if (!BaseRepository("M_CLCARD").insertOrUpdate(cari().toJson(), ekle))
        return false;
    // The working list: 300 items of the customer, as the line add stores them.
    std::vector<Json> satirlar;
    for (int i = 0; i < kSatir; ++i) {
        M_ORDER_LINE l;
        l.set("ORDFICHEREF", -1);
        l.set("CLIENTREF", kCari);
        // The step of 311 gives every line a different item and spreads them over the table, so
        // the stock updates and price lookups don't fall on neighbouring rows.
        l.set("STOCKREF", 1 + i * 311);
        // Unit 5 and unit set 3 are the values urunlerVeFiyatlar gives the items, their units and
        // their prices. TRCODE 8 is the code the benchmarks pass when they list, confirm and
        // re-price, so these fields change together.
        l.set("UOMREF", 5);
        l.set("USREF", 3);
        l.set("TRCODE", 8);
        l.set("AMOUNT", double(1 + i % 5));
        l.set("PRICE", 10.0 + i);
        l.set("TPRICE", 10.0 + i);
        l.set("VAT", 20.0);
        l.set("VATINC", 0);
        l.set("SITEID", 0);
        l.set("VARIANTREF", 0);
        l.set("SPECODE", "");
        l.set("SPECODE2", "");
        l.set("LINEEXP", "");
        l.set("STOCK_NAME", "Ürün " + std::to_string(i));
        satirlar.push_back(l.toJson());
    }
    return BaseRepository("M_ORDER_LINE").bulkInsert(satirlar).ok();
}

// The back object is a local of the coroutine, so it lives in the frame and outlasts the wait on
// detayListele. A failed read becomes nullopt.
QCoro::Task<std::optional<LINE_DETAILS>> listele()
{
    FaturaFisIslemleriBack b;
    DbResult<LINE_DETAILS> d = co_await b.detayListele(cari(), 8);
    if (!d)
        co_return std::nullopt;
    co_return *d;
}

// Reads the working list synchronously, for use outside the timed loops. A failed read yields an
// empty LINE_DETAILS instead of an error, so a caller that needs the 300 lines has to check for
// them, as BM_FiyatGuncelle does through its count.
LINE_DETAILS toplamlar() { return QCoro::waitFor(listele()).value_or(LINE_DETAILS()); }

// Takes the task by value so that this frame owns it until it has finished, and reduces its result
// to success or failure for the caller.
QCoro::Task<bool> onaylandi(QCoro::Task<DbResult<M_ORDER_FICHE>> gorev)
{
    const DbResult<M_ORDER_FICHE> f = co_await std::move(gorev);
    co_return f.ok();
}

// Puts the working list back as it was before a confirmation.
void geriAl()
{
    // Confirmed lines carry the positive key of their header, and -1 marks a line still in the
    // working list. Without this reset the next pass of the floor would bind nothing, because its
    // last statement looks for ORDFICHEREF = -1.
    QevSqlite::exec("UPDATE M_ORDER_LINE SET ORDFICHEREF = -1 WHERE ORDFICHEREF > 0");
    QevSqlite::exec("DELETE FROM M_ORDER_FICHE");
}

// The header, column list, statements and line amounts are prepared before the loop, so a pass
// times just binding, stepping and the transaction itself. The reported figure comes from the
// function's own clock, which starts after geriAl has restored the list.
void BM_OnayTaban(benchmark::State &state)
{
    sqlite3 *db = QevSqlite::handle();
    const LINE_DETAILS t = toplamlar();
    FisOnaylaArgs args;
    const Json baslik = FaturaFisIslemleriBack::fisBasligiOlustur(t, cari(), 2, 8, 0, QString(), args).toJson();
    auto sutunlar = QevSqlite::tableColumns("M_ORDER_FICHE");
    std::string adlar, isaretler;
    std::vector<std::string> yazilan;
    for (const auto &[k, v] : baslik.items()) {
        // Nulls and keys the table has no column for are left out. The names kept in `yazilan`
        // follow the order of the placeholders, so entry c is bound to parameter c + 1, SQLite
        // counting parameters from 1.
        if (v.is_null() || std::find(sutunlar->begin(), sutunlar->end(), k) == sutunlar->end())
            continue;
        adlar += (adlar.empty() ? "" : ",") + k;
        isaretler += isaretler.empty() ? "?" : ",?";
        yazilan.push_back(k);
    }
    sqlite3_stmt *ekle = nullptr, *kart = nullptr, *stok = nullptr, *bagla = nullptr;
    sqlite3_prepare_v2(db, ("INSERT INTO M_ORDER_FICHE (" + adlar + ") VALUES (" + isaretler + ")").c_str(), -1, &ekle,
                       nullptr);
    sqlite3_prepare_v2(db, "UPDATE M_CLCARD SET DEBIT = ?, DOVIZLI_BAKIYE = ? WHERE LOGICALREF = ?", -1, &kart, nullptr);
    sqlite3_prepare_v2(db, "UPDATE M_ITEMS SET KALAN = IFNULL(KALAN, 0) + ?, CIKIS = IFNULL(CIKIS, 0) + ? "
                           "WHERE LOGICALREF = ?",
                       -1, &stok, nullptr);
    sqlite3_prepare_v2(db, "UPDATE M_ORDER_LINE SET ORDFICHEREF = ?, TRCURR = ?, TRRATE = ? WHERE ORDFICHEREF = ? "
                           "AND CLIENTREF = ? AND ARA_SATIS_ID = ?",
                       -1, &bagla, nullptr);
    std::vector<std::pair<qint64, double>> miktarlar;
    for (const M_ORDER_LINE &l : t.DETAYLAR)
        miktarlar.emplace_back(l.getInt("STOCKREF").value_or(0), l.getReal("AMOUNT").value_or(0));
    const double gt = t.tutar("GENEL_TOPLAM");
    double toplamNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        geriAl();
        state.ResumeTiming();
        const auto t0 = Saat::now();
        gercek::calistir(db, "BEGIN");
        for (size_t c = 0; c < yazilan.size(); ++c) {
            const Json &v = baslik[yazilan[c]];
            const int n = int(c) + 1;
            // Integers are tested first because is_number() is true for them as well; in the other
            // order they would be bound as doubles.
            if (v.is_number_integer())
                sqlite3_bind_int64(ekle, n, v.get<qint64>());
            else if (v.is_number())
                sqlite3_bind_double(ekle, n, v.get<double>());
            else {
                const std::string s = v.is_string() ? v.get<std::string>() : v.dump();
                // SQLite has to take its own copy here: `s` is gone at the end of this block, well
                // before the statement is stepped.
                sqlite3_bind_text(ekle, n, s.data(), int(s.size()), SQLITE_TRANSIENT);
            }
        }
        sqlite3_step(ekle);
        sqlite3_reset(ekle);
        // Read right after the header insert on the same connection, since a later insert would
        // replace it. The binding statement below writes it into the lines.
        const qint64 pk = sqlite3_last_insert_rowid(db);
        // The balance is written as a fixed result, not added to the stored one, so each pass
        // writes the same values: a total of 500 gives DEBIT 1500 and DOVIZLI_BAKIYE 500.
        sqlite3_bind_double(kart, 1, 1000.0 + gt);
        sqlite3_bind_double(kart, 2, gt);
        sqlite3_bind_int64(kart, 3, kCari);
        sqlite3_step(kart);
        sqlite3_reset(kart);
        for (const auto &[ref, miktar] : miktarlar) {
            sqlite3_bind_double(stok, 1, -miktar);
            sqlite3_bind_double(stok, 2, -miktar);
            sqlite3_bind_int64(stok, 3, ref);
            sqlite3_step(stok);
            sqlite3_reset(stok);
        }
        sqlite3_bind_int64(bagla, 1, pk);
        sqlite3_bind_int64(bagla, 2, 0);
        sqlite3_bind_double(bagla, 3, 0.0);
        sqlite3_bind_int64(bagla, 4, -1);
        sqlite3_bind_int64(bagla, 5, kCari);
        sqlite3_bind_int64(bagla, 6, -1);
        sqlite3_step(bagla);
        sqlite3_reset(bagla);
        gercek::calistir(db, "COMMIT");
        toplamNs += gecen(t0);
    }
    for (sqlite3_stmt *st : {ekle, kart, stok, bagla})
        sqlite3_finalize(st);
    geriAl();
    g_onayTabanNs = toplamNs / double(state.iterations());
    state.counters["gecis_ms"] = g_onayTabanNs / 1e6;
}
BENCHMARK(BM_OnayTaban)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Onay(benchmark::State &state)
{
    const LINE_DETAILS t = toplamlar();
    double toplamNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        geriAl();
        // Card, back object and arguments are made anew for each pass while the timer is paused.
        // They are declared outside the task and live until the end of the pass, so they are still
        // there when the rest of the task runs.
        M_CLCARD kart = cari();
        FaturaFisIslemleriBack b;
        FisOnaylaArgs args;
        args.bildirim = false;
        state.ResumeTiming();
        // The database work runs before the task's first wait (the notification's 200 ms):
        // that is what is timed.
        const auto t0 = Saat::now();
        auto gorev = b.fisOnayla(t, kart, 2, 8, 0, false, -1, QString(), args);
        toplamNs += gecen(t0);
        state.PauseTiming();
        // Runs the remainder of the task, with its notification wait, outside the measured time.
        // It has to finish before the next pass, whose geriAl deletes the headers and unbinds the
        // lines.
        if (!QCoro::waitFor(onaylandi(std::move(gorev)))) {
            state.SkipWithError("the confirmation failed");
            return;
        }
        state.ResumeTiming();
    }
    geriAl();
    const double gecisNs = toplamNs / double(state.iterations());
    if (g_onayTabanNs > 0)
        state.counters["taban_orani"] = gecisNs / g_onayTabanNs;
    // Reported beside the ratio for comparison; nothing here fails when it is exceeded. A floor of
    // 4 ms and a pass of 5 ms give a `taban_orani` of 1.25, within the goal.
    state.counters["hedef"] = 1.5;
    state.counters["gecis_ms"] = gecisNs / 1e6;
}
BENCHMARK(BM_Onay)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_IndirimTaban(benchmark::State &state)
{
    sqlite3 *db = QevSqlite::handle();
    const LINE_DETAILS t = toplamlar();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE M_ORDER_LINE SET DISCOUNT1 = ?, DISCOUNT2 = ?, DISCOUNT3 = ?, DISCOUNT4 = ?, "
                           "DISCOUNT5 = ?, DISCOUNT6 = ? WHERE PK_ID = ?",
                       -1, &st, nullptr);
    double toplamNs = 0;
    for (auto _ : state) {
        const auto t0 = Saat::now();
        gercek::calistir(db, "BEGIN");
        for (const M_ORDER_LINE &l : t.DETAYLAR) {
            // Parameters 1 to 6 get the discounts 1.0 to 6.0, the same values BM_GenelIndirim
            // passes, and parameter 7 is the key of the line. Repeating a pass overwrites the same
            // values, so nothing has to be restored in between.
            for (int i = 1; i <= 6; ++i)
                sqlite3_bind_double(st, i, double(i));
            sqlite3_bind_int64(st, 7, l.getInt("PK_ID").value_or(0));
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        gercek::calistir(db, "COMMIT");
        toplamNs += gecen(t0);
    }
    sqlite3_finalize(st);
    g_indirimTabanNs = toplamNs / double(state.iterations());
    state.counters["gecis_ms"] = g_indirimTabanNs / 1e6;
}
BENCHMARK(BM_IndirimTaban)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_GenelIndirim(benchmark::State &state)
{
    const LINE_DETAILS t = toplamlar();
    FaturaFisIslemleriBack b;
    const Json indirim{{"tutarsalIndirim", false}, {"indirimDegeri", 1.0}, {"indirim2", 2.0}, {"indirim3", 3.0},
                       {"indirim4", 4.0},          {"indirim5", 5.0},      {"indirim6", 6.0}};
    double toplamNs = 0;
    for (auto _ : state) {
        const auto t0 = Saat::now();
        if (!b.genelIndirimUygula(indirim, t)) {
            state.SkipWithError("the discount was not written");
            return;
        }
        toplamNs += gecen(t0);
    }
    const double gecisNs = toplamNs / double(state.iterations());
    if (g_indirimTabanNs > 0)
        state.counters["taban_orani"] = gecisNs / g_indirimTabanNs;
    state.counters["hedef"] = 2;
    state.counters["gecis_ms"] = gecisNs / 1e6;
}
BENCHMARK(BM_GenelIndirim)->Unit(benchmark::kMillisecond)->Iterations(50);

// The timer can tick only while the event loop runs, so a stretch of work that doesn't return to
// the loop shows up as a long gap. Even an idle loop shows gaps of about 10 ms, the interval of
// the timer.
void BM_FiyatGuncelle(benchmark::State &state)
{
    const LINE_DETAILS t = toplamlar();
    double enUzunMs = 0;
    int yenilenen = 0;
    for (auto _ : state) {
        QTimer saat;
        saat.setInterval(10);
        QElapsedTimer aralik;
        aralik.start();
        double enUzun = 0;
        QObject::connect(&saat, &QTimer::timeout, [&] {
            enUzun = std::max(enUzun, double(aralik.nsecsElapsed()) / 1e6);
            aralik.restart();
        });
        saat.start();
        FaturaFisIslemleriBack b;
        yenilenen = QCoro::waitFor(b.fiyatGuncelleMethod(nullptr, 8, t.DETAYLAR, cari(), 2, cari(), 2));
        // Counts the stretch after the last tick too. If the work never returned to the loop there
        // would be no tick at all, and without this line the longest gap would read 0. With ticks
        // at 10 and 20 ms and an end at 90 ms, it records 70.
        enUzun = std::max(enUzun, double(aralik.nsecsElapsed()) / 1e6);
        saat.stop();
        enUzunMs = std::max(enUzunMs, enUzun);
        // A pass that re-prices fewer lines does less work, so its gap would not be comparable;
        // the benchmark is then reported as an error.
        if (yenilenen != kSatir) {
            state.SkipWithError("not every line was re-priced");
            return;
        }
    }
    // The worst gap over the three passes, not their mean, since a single long freeze is what
    // counts. The limit next to it is information and is not enforced here.
    state.counters["en_uzun_bosluk_ms"] = enUzunMs;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
    state.counters["satir"] = yenilenen;
}
BENCHMARK(BM_FiyatGuncelle)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char **argv) { return benchCalistir(argc, argv, hazirla); }
