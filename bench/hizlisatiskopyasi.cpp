// The quick-sale copy after a synchronisation, over a company of 100,000 items with
// 250,000 units and 300,000 prices (`BM_Kopya`): the view made afresh and its 250,000
// rows copied into `M_VW_ITEMS_HS_TEMP`, with the window's event loop running.
// Its floor, measured in the same run (`BM_Taban`): the same emptying and the same
// INSERT … SELECT of the same columns, in one transaction of a raw sqlite3 connection.
// Counters: taban_orani (the copy / the floor, goal 1.3 at most), en_uzun_bosluk_ms (the
// longest gap between two ticks of a 10 ms timer during the copy, goal under 100),
// bellek_artisi_MB (the largest growth of the resident memory while it runs, goal under
// 50), satir (rows of the copy).
#include "benchcalistir.h"
#include "business/bllstokkartihs.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"

#include <QCoroTask>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kUrun = 100000;
double g_tabanMs = 0;

bool yaz(sqlite3_stmt *st)
{
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
    return ok;
}

// Items of two or three units (piece, box, every other one a pallet), and three price rows
// each: the piece's and the box's sales price and the piece's purchase price.
bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    if (!QevSqlite::createAndOpenDatabase())
        return false;
    sqlite3 *db = QevSqlite::handle();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "INSERT INTO M_UNITSETL (LOGICALREF, CODE, NAME, MAINUNIT) VALUES (1, 'ADET', 'Adet', 1), "
                 "(2, 'KOLI', 'Koli', 0), (3, 'PALET', 'Palet', 0)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *urun = nullptr, *birim = nullptr, *fiyat = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO M_ITEMS (LOGICALREF, CODE, NAME, CARDTYPE, KALAN, CIKIS, VAT, STGRPCODE, CYPHCODE) "
                       "VALUES (?, ?, ?, 1, ?, 0, 20.0, 'GRP', 'YK')",
                       -1, &urun, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO M_ITEM_UNIT (LOGICALREF, ITEMREF, UNITLINEREF, CONVFACT1, CONVFACT2, UNIT_BARCODE) "
                       "VALUES (?, ?, ?, 1, ?, ?)",
                       -1, &birim, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO M_ITEM_PRICE_LIST (LOGICALREF, CARDREF, UOMREF, PTYPE, ACTIVE, PRICE, INCVAT, "
                       "PRIORITY, CURRENCY, PAYPLANREF, CLSPECODE, CLIENTCODE, BEGDATE, ENDDATE) "
                       "VALUES (?, ?, ?, ?, 0, ?, 1, 0, 160, 0, '', '', '2020-01-01T00:00:00.000', "
                       "'2099-12-31T00:00:00.000')",
                       -1, &fiyat, nullptr);
    if (!urun || !birim || !fiyat)
        return false;
    bool ok = true;
    int birimRef = 1, fiyatRef = 1;
    char kod[32];
    for (int i = 1; ok && i <= kUrun; ++i) {
        std::snprintf(kod, sizeof kod, "STK.%06d", i);
        const std::string ad = "Ürün adı " + std::to_string(i) + " (500 g)";
        sqlite3_bind_int(urun, 1, i);
        sqlite3_bind_text(urun, 2, kod, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(urun, 3, ad.c_str(), int(ad.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(urun, 4, double(i % 50));
        ok = yaz(urun);
        for (int b = 1; ok && b <= (i % 2 ? 3 : 2); ++b) {
            std::snprintf(kod, sizeof kod, "%d%09d", 868 + b, i);
            sqlite3_bind_int(birim, 1, birimRef++);
            sqlite3_bind_int(birim, 2, i);
            sqlite3_bind_int(birim, 3, b);
            sqlite3_bind_int(birim, 4, b == 1 ? 1 : b == 2 ? 12 : 480);
            sqlite3_bind_text(birim, 5, kod, -1, SQLITE_TRANSIENT);
            ok = yaz(birim);
        }
        for (const auto &[uom, tur] : {std::pair{1, 2}, std::pair{2, 2}, std::pair{1, 1}}) {
            sqlite3_bind_int(fiyat, 1, fiyatRef++);
            sqlite3_bind_int(fiyat, 2, i);
            sqlite3_bind_int(fiyat, 3, uom);
            sqlite3_bind_int(fiyat, 4, tur);
            sqlite3_bind_double(fiyat, 5, 3.75 + (i % 97) * (uom == 1 ? 1.0 : 12.0));
            ok = ok && yaz(fiyat);
        }
    }
    sqlite3_finalize(urun);
    sqlite3_finalize(birim);
    sqlite3_finalize(fiyat);
    if (!ok || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    return QCoro::waitFor(BllViewStokKarti().createStokKartiView(true))
           && QCoro::waitFor(BllStokKartiHs().tempStokListesiOlustur()); // the view and a first copy
}

// The columns the copy and the view share, as the copy names them.
std::string ortakKolonlar()
{
    std::string kolonlar;
    const auto tablo = QevSqlite::tableColumns("M_VW_ITEMS_HS_TEMP").valueOr({});
    const auto gorunum = QevSqlite::tableColumns("VW_ITEMS_HS").valueOr({});
    for (const std::string &k : tablo)
        if (std::find(gorunum.begin(), gorunum.end(), k) != gorunum.end())
            kolonlar += (kolonlar.empty() ? "" : ", ") + QevSqlite::quoteName(k);
    return kolonlar;
}

void BM_Taban(benchmark::State &state)
{
    const std::string kolonlar = ortakKolonlar();
    const std::string sql = "BEGIN IMMEDIATE; DELETE FROM M_VW_ITEMS_HS_TEMP; INSERT INTO M_VW_ITEMS_HS_TEMP (" + kolonlar
                            + ") SELECT " + kolonlar + " FROM VW_ITEMS_HS; COMMIT";
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(qPrintable(QevSqlite::databasePath()), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("no raw connection");
        return;
    }
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    double toplam = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        toplam += msArasi(t0, Clock::now());
    }
    sqlite3_close(db);
    g_tabanMs = toplam / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["taban_ms"] = g_tabanMs;
}
BENCHMARK(BM_Taban)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Kopya(benchmark::State &state)
{
    double toplam = 0, enUzun = 0, artis = 0;
    for (auto _ : state) {
        BellekTepesi bellek;
        BoslukOlcer olcer;
        const auto t0 = Clock::now();
        const bool ok = QCoro::waitFor(BllStokKartiHs().tempStokListesiOlustur());
        toplam += msArasi(t0, Clock::now());
        enUzun = std::max(enUzun, olcer.durdur());
        artis = std::max(artis, bellek.durdur());
        if (!ok) {
            state.SkipWithError("the copy failed");
            break;
        }
    }
    const double ort = toplam / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["kopya_ms"] = ort;
    if (g_tabanMs > 0)
        state.counters["taban_orani"] = ort / g_tabanMs;
    state.counters["en_uzun_bosluk_ms"] = enUzun;
    state.counters["bellek_artisi_MB"] = artis;
    state.counters["satir"] =
        double(QevSqlite::query("SELECT count(*) AS n FROM M_VW_ITEMS_HS_TEMP").valueOr({}).at(0).at("n").get<qint64>());
}
BENCHMARK(BM_Kopya)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) { return benchCalistir(argc, argv, hazirla); }
