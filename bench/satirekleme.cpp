// A salesman scanning 300 items into the working list -1 of a customer who has 10,000
// lines in earlier documents: each item added as a line (equal-line search, campaign
// neighbour, stock check, discount limit, store), then the list totalled as the document
// screen does after every scan. The floor is the same statements run with raw sqlite3
// calls in the same run (the equal-line search, the neighbour, the insert of the same
// columns and the read of the list); `taban_orani` is the full pass against it, and
// `en_uzun_adim_ms` the longest single scan (the event loop waits that long at most).
#include "benchcalistir.h"
#include "business/bllsiparisdetay.h"
#include "classes/baserepository.h"
#include "classes/qevsqlite.h"
#include "models/m_order_line.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>

namespace {
// Also the modulus that spreads the history over the items: 10,000 lines over 300 items gives the
// first 100 items 34 earlier lines each and the other 200 items 33.
constexpr int kUrun = 300;
constexpr int kGecmis = 10000;
constexpr qint64 kCari = 77;
// Mean nanoseconds of one raw pass, written by BM_HamSatirEkleme and read by BM_SatirEkleme300. It
// stays 0 when the raw case did not run, and the ratio is then left out.
double g_tabanNs = 0;

// Item i gets LOGICALREF 1000 + i, the number the history and the raw statements use as STOCKREF;
// the three must stay in step. VAT is 10 for i = 0, 3, 6 and 20 for the others.
Json urunSatiri(int i)
{
    return Json{{"LOGICALREF", 1000 + i}, {"UNITLINEREF", 5}, {"UNITSETREF", 3}, {"ITEMUNIT_CONVFACT1", 1.0},
                {"ITEMUNIT_CONVFACT2", 1.0}, {"NAME", "Ürün adı " + std::to_string(i)}, {"UNITLINE_NAME", "ADET"},
                {"CODE", "STK." + std::to_string(1000 + i)}, {"VAT", i % 3 == 0 ? 10.0 : 20.0},
                {"UNIT_BARCODE", "869" + std::to_string(1000000000 + i)}};
}

// A different price for each item: 3.75 for i = 0, 15.05 for i = 10.
M_ITEM_PRICE_LIST fiyat(int i)
{
    M_ITEM_PRICE_LIST f;
    f.set("LOGICALREF", 9);
    f.set("PRICE", 3.75 + i * 1.13);
    f.set("INCVAT", 1);
    f.set("CURRENCY", 160);
    return f;
}

M_CLCARD cari()
{
    M_CLCARD c;
    c.set("LOGICALREF", kCari);
    return c;
}

// Not a coroutine itself: it hands back the task of siparisDetayEkle for the caller to await. The
// argument 1 + i % 4 runs 1, 2, 3, 4 and starts again. Callers passing `sadeceDon` as true use
// only the line returned in SonucJSON, as a template.
QCoro::Task<IslemSonucu> ekle(BllSiparisDetay &bll, int i, bool sadeceDon = false)
{
    SiparisDetayEkleArgs a;
    a.mtype = 2;
    a.returnValue = sadeceDon;
    return bll.siparisDetayEkle(urunSatiri(i), cari(), -1, 1 + i % 4, fiyat(i), 0, 0, 0, "", 1, 8, 0,
                                std::nullopt, 2, 0, Json{{"LOGICALREF", 0}, {"NAME", ""}}, 0, 0, 0, 0, a);
}

bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    if (!QevSqlite::createAndOpenDatabase())
        return false;
    // The customer's history: 100 earlier documents of 100 lines, of the same items.
    BllSiparisDetay bll;
    // One line built by the program itself serves as the pattern, so the history has the same
    // fields as a line really added.
    const IslemSonucu ornek = QCoro::waitFor(ekle(bll, 0, true));
    std::vector<Json> rows;
    for (int i = 0; i < kGecmis; ++i) {
        Json r = ornek.SonucJSON;
        // The copies must not all carry the template's PK_ID.
        r.erase("PK_ID");
        // Documents 1 to 100: i = 0..99 gives 1 and i = 9999 gives 100. None is -1, so emptying
        // the working list leaves the history in place.
        r["ORDFICHEREF"] = 1 + i / 100;
        r["STOCKREF"] = 1000 + i % kUrun;
        r["DATE_"] = "2025-01-10T09:00:00.000";
        rows.push_back(std::move(r));
    }
    return BaseRepository("M_ORDER_LINE").bulkInsert(rows).ok();
}

// The list totalled as the document screen asks for it: the number of its lines, or -1.
QCoro::Task<int> listele(BllSiparisDetay &bll)
{
    DetayListeleArgs args;
    // The values follow the order of the question marks in the condition: list first, customer
    // second.
    args.params = DbParams{Json(-1), Json(kCari)};
    DbResult<LINE_DETAILS> d = co_await bll.detayListele("ORDFICHEREF = ? and CLIENTREF = ? ORDER BY PK_ID DESC", 8, args);
    // -1 can never equal the expected count i + 1, so a failed listing ends the measurement.
    co_return d ? int(d->DETAYLAR.size()) : -1;
}

// Each pass must start from an empty list: lines left by the pass before, or by the raw case,
// would break the count check in BM_SatirEkleme300.
void listeyiBosalt() { QevSqlite::exec("delete from M_ORDER_LINE where ORDFICHEREF = -1"); }

// Floor: the statements of one scan and of the listing, raw.
void BM_HamSatirEkleme(benchmark::State &state)
{
    sqlite3 *db = QevSqlite::handle();
    sqlite3_stmt *esit = nullptr, *komsu = nullptr, *ekleSt = nullptr, *liste = nullptr;
    // The statements are prepared once, before the clock starts, so the floor holds only binding,
    // stepping and reading.
    sqlite3_prepare_v2(db,
                       "select * from M_ORDER_LINE where STOCKREF=? and CLIENTREF=? and UOMREF=? and ORDFICHEREF=? "
                       "and SERI_LOT_ID=? and ARA_SATIS_ID=? and VARIANTREF=? and SITEID=? and SPECODE2=? and SPECODE=?",
                       -1, &esit, nullptr);
    sqlite3_prepare_v2(db,
                       "select DATE_ from M_ORDER_LINE where ORDFICHEREF = ? and CLIENTREF = ? and STOCKREF = ? and "
                       "SITEID = 1 ORDER BY PK_ID LIMIT 1",
                       -1, &komsu, nullptr);
    sqlite3_prepare_v2(db, "select * from M_ORDER_LINE where ORDFICHEREF = ? and CLIENTREF = ? ORDER BY PK_ID DESC", -1,
                       &liste, nullptr);
    // The insert writes the columns the line addition writes.
    BllSiparisDetay bll;
    Json ornek = QCoro::waitFor(ekle(bll, 0, true)).SonucJSON;
    auto sutunlar = QevSqlite::tableColumns("M_ORDER_LINE");
    std::string adlar, isaretler;
    std::vector<std::string> yazilan;
    for (const auto &[k, v] : ornek.items()) {
        // Fields that are null or have no column in the table are left out of the insert.
        if (v.is_null() || std::find(sutunlar->begin(), sutunlar->end(), k) == sutunlar->end())
            continue;
        // The names, the question marks and `yazilan` grow together, so entry c of `yazilan`
        // belongs to parameter c + 1. Three fields give "A,B,C" and "?,?,?".
        adlar += (adlar.empty() ? "" : ",") + k;
        isaretler += isaretler.empty() ? "?" : ",?";
        yazilan.push_back(k);
    }
    const std::string sql = "replace into M_ORDER_LINE (" + adlar + ") values(" + isaretler + ")";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &ekleSt, nullptr);

    double toplamNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        listeyiBosalt();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        double toplam = 0;
        for (int i = 0; i < kUrun; ++i) {
            // The binds follow the order of the question marks in the statement. The list was
            // emptied and each item comes once per pass, so no line matches and the cost is that
            // of the search.
            sqlite3_bind_int64(esit, 1, 1000 + i);
            sqlite3_bind_int64(esit, 2, kCari);
            sqlite3_bind_int64(esit, 3, 5);
            sqlite3_bind_int64(esit, 4, -1);
            sqlite3_bind_int64(esit, 5, -1);
            sqlite3_bind_int64(esit, 6, -1);
            sqlite3_bind_int64(esit, 7, 0);
            sqlite3_bind_int64(esit, 8, 0);
            sqlite3_bind_text(esit, 9, "", 0, SQLITE_STATIC);
            sqlite3_bind_text(esit, 10, "", 0, SQLITE_STATIC);
            while (sqlite3_step(esit) == SQLITE_ROW) {
            }
            // A stepped statement must be reset before it can be bound again for the next item.
            sqlite3_reset(esit);
            sqlite3_bind_int64(komsu, 1, -1);
            sqlite3_bind_int64(komsu, 2, kCari);
            sqlite3_bind_int64(komsu, 3, 1000 + i);
            while (sqlite3_step(komsu) == SQLITE_ROW) {
            }
            sqlite3_reset(komsu);
            for (size_t c = 0; c < yazilan.size(); ++c) {
                // Only STOCKREF changes from line to line; the other columns keep the values of
                // item 0.
                const Json &v = yazilan[c] == "STOCKREF" ? Json(1000 + i) : ornek[yazilan[c]];
                const int n = int(c) + 1;
                // Integers are tested first because is_number() is true for them as well. Whatever
                // is neither number nor string is stored as its JSON text.
                if (v.is_number_integer())
                    sqlite3_bind_int64(ekleSt, n, v.get<qint64>());
                else if (v.is_number())
                    sqlite3_bind_double(ekleSt, n, v.get<double>());
                else {
                    const std::string s = v.is_string() ? v.get<std::string>() : v.dump();
                    // SQLite must take its own copy, as `s` is gone before the statement is
                    // stepped.
                    sqlite3_bind_text(ekleSt, n, s.data(), int(s.size()), SQLITE_TRANSIENT);
                }
            }
            sqlite3_step(ekleSt);
            sqlite3_reset(ekleSt);
            // The whole list is read again after every insert, as the document screen does after a
            // scan, so this part grows with the list.
            sqlite3_bind_int64(liste, 1, -1);
            sqlite3_bind_int64(liste, 2, kCari);
            while (sqlite3_step(liste) == SQLITE_ROW) {
                const int n = sqlite3_column_count(liste);
                for (int c = 0; c < n; ++c)
                    if (sqlite3_column_type(liste, c) == SQLITE_TEXT)
                        benchmark::DoNotOptimize(sqlite3_column_text(liste, c));
                // Columns are taken by their zero-based place in `select *`, so these two numbers
                // depend on the column order of M_ORDER_LINE.
                toplam += sqlite3_column_double(liste, 27) * sqlite3_column_double(liste, 26);
            }
            sqlite3_reset(liste);
        }
        benchmark::DoNotOptimize(toplam);
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    for (sqlite3_stmt *st : {esit, komsu, ekleSt, liste})
        sqlite3_finalize(st);
    g_tabanNs = toplamNs / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kUrun);
}
// Registered before BM_SatirEkleme300 so that the floor is known when the ratio is worked out.
BENCHMARK(BM_HamSatirEkleme)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SatirEkleme300(benchmark::State &state)
{
    BllSiparisDetay bll;
    double toplamNs = 0, enUzunNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        listeyiBosalt();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kUrun; ++i) {
            // One step is the adding and the listing together, since the user waits for both.
            const auto a0 = std::chrono::steady_clock::now();
            const IslemSonucu r = QCoro::waitFor(ekle(bll, i));
            const int satir = QCoro::waitFor(listele(bll));
            // The count must rise by one per scan, which also catches an item merged into an
            // existing line. A full pass therefore lists 1 + 2 + ... + 300 = 45,150 lines.
            if (r.Sonuc != 1 || satir != i + 1) {
                state.SkipWithError("a line was not added");
                return;
            }
            // The maximum over every scan of all passes, not a mean: 3 passes give 900 candidates.
            enUzunNs = std::max(enUzunNs, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - a0).count());
        }
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    const double gecisNs = toplamNs / double(state.iterations());
    // Mean pass against mean pass: 900 ms over a floor of 600 ms would give 1.5.
    if (g_tabanNs > 0)
        state.counters["taban_orani"] = gecisNs / g_tabanNs;
    state.counters["en_uzun_adim_ms"] = enUzunNs / 1e6;
    state.SetItemsProcessed(state.iterations() * kUrun);
}
BENCHMARK(BM_SatirEkleme300)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

// Both cases are already registered by the BENCHMARK macros before main starts, so only the
// preparation is handed over.
int main(int argc, char **argv) { return benchCalistir(argc, argv, hazirla); }
