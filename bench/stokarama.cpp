// The keystroke searches of the item and customer lists over a real company's tables:
// 200,000 items (each with its piece unit and barcode, every other one also a box with
// its own barcode) and 20,000 customers, Turkish names and titles in upper and lower
// case. Every search runs as the screens run it (BllViewStokKarti::stokAra with the
// default search options and without options, BllCariKart::cariAra) for a short text, a
// long text, a common text of three letters, a scanned barcode and a text no row holds,
// and for texts of one and two letters that few rows hold (25 items, one customer in
// 4,000: the indexes' vocabularies answer them), that most rows hold, that none holds.
// The customer cases run at 20,000 cards and again at 100,000 (`/100000`).
//
// A text of three characters or more is answered from the trigram indexes (of the
// folded copy of the items, of the unit barcodes, of the customers). `BM_TabanDizin` is
// what the search reads from them run with raw sqlite3 calls in the same run, just
// before the search: the keys of the candidates as a list, then the rows of the
// first of them in code order, every column of every row read, part after part until the
// row limit (its `aday` the candidates; above the candidate limit the search walks in
// code order instead and this floor only reads the keys). `dizin_orani` is the search
// against it (goal 1.5 at most, and `arama_ms` 10 at most). For a text of one or two
// letters the candidates come from the vocabularies the same way (`kisaAdaylari`); for
// the customers `BM_TabanDizin` is then every candidate of the vocabulary checked in one
// statement. `BM_TabanDizinHepsi` is the
// index's single statement that makes the rows of every candidate before it sorts them.
// `BM_TabanSirali` and `BM_TabanAdaydan` are the statements without the index (the walk
// in code order, and the candidates from LIKE scans) run the same way; `taban_orani` is
// the search against the quickest of them. A floor whose rows are not as many as the
// search's is reported as an error. Scanned codes (a box's and a piece's barcode whose
// pieces most barcodes hold, codes no unit has, an item's code) and bad input in a barcode
// field (one and two digits, 40 and 200 characters, letters, the prefix of five hundred
// barcodes) run the same way; a code of eight characters or more is read first from the
// barcodes' suffixes, and `BM_TabanSonek` is what the search reads on that road, raw (the
// candidates, their rows part after part): registered after `BM_TabanDizin`, its
// `dizin_orani` is against it. `BM_Once` is the statement of the first search (the view folded row by row as
// it is read): `onceye_gore` is how many times quicker the search is now. For the
// customer search `BM_Taban` is today's statement raw, `BM_TabanDizin` the index's.
// `BM_KopyaYazimi` and `BM_BirimYazimi` give what keeping the copy and the indexes costs
// per item and unit written (the triggers' notes and the indexes brought up to date
// after the writes; `dizine_alma_us_satir` the latter alone), `BM_DizinBoyutu` their
// size in the file (`sonek_mb` the barcodes' suffixes).
#include "benchcalistir.h"
#include "business/bllcarikart.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevdeployment.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "classes/stokaramatablosu.h"
#include "classes/trigramindeksi.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"
#include "gercekveri.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>

namespace {

using namespace gercek;

// The tables filled with raw statements in one transaction and the search indexes brought
// up to date (what the download would leave behind), then the item view made as at
// start-up.
bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    if (!benchDagitimiYaz())
        return false;
    if (!QevSqlite::createAndOpenDatabase())
        return false;
    if (!urunlerVeCariler(QevSqlite::handle()))
        return false;
    // A few items and customers hold letters no other one holds: the short texts that few
    // rows hold ("j", "wq"; "f", "wo"), spread over the code order.
    if (!QevSqlite::exec("UPDATE M_ITEMS SET NAME = NAME || ' JÖLE WQ' WHERE LOGICALREF % 8000 = 0") ||
        !QevSqlite::exec("UPDATE M_CLCARD SET DEFINITION_ = DEFINITION_ || ' WOLF' WHERE LOGICALREF % 4000 = 0"))
        return false;
    // The download ends with the search indexes holding what it wrote.
    if (!TrigramIndeksi::hepsiniGuncelle())
        return false;
    return QCoro::waitFor(BllViewStokKarti().createStokKartiView(true));
}

// ---- floors --------------------------------------------------------------------------

std::map<std::string, double> g_taban;     // case -> one raw pass, ns
std::map<std::string, double> g_katlamasiz; // case -> one raw pass without folding, ns
std::map<std::string, double> g_once;       // case -> one raw pass of the earlier statement, ns
std::map<std::string, double> g_dizin;      // case -> one raw pass of the index's statements, ns
std::map<std::string, size_t> g_satir;      // case -> the rows of the floors

void bagla(sqlite3_stmt *st, const DbParams &params, int ilk = 1)
{
    for (size_t i = 0; i < params.size(); ++i) {
        const int yer = ilk + int(i);
        if (params[i].is_number_integer()) {
            sqlite3_bind_int64(st, yer, params[i].get<qint64>());
            continue;
        }
        const std::string s = params[i].get<std::string>();
        sqlite3_bind_text(st, yer, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
    }
}

// One raw pass: prepare once, then bind, step and read every column of every row.
double hamGecis(benchmark::State &state, const std::string &sql, const DbParams &params, size_t *satirSayisi)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(QevSqlite::handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(QevSqlite::handle()));
        return 0;
    }
    double toplamNs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        bagla(st, params);
        size_t satir = 0, bayt = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            bayt += hamSutunlariOku(st);
            ++satir;
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(bayt);
        *satirSayisi = satir;
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    sqlite3_finalize(st);
    return state.iterations() ? toplamNs / double(state.iterations()) : 0;
}

// The folding taken out of the same statement: plain LIKE on the same columns.
std::string katlamasiz(std::string sql)
{
    for (const char *k : {"NAME2", "NAME", "CODE", "DEFINITION_"}) {
        const std::string katli = BllViewStokKarti::katla(k);
        for (size_t p = sql.find(katli); p != std::string::npos; p = sql.find(katli))
            sql.replace(p, katli.size(), k);
    }
    // The customer search spells its folding in lower case.
    const std::string cariKatli = "replace(replace(replace(replace(replace(replace(replace(DEFINITION_,"
                                  "'İ','i'),'Ö','ö'),'Ç','ç'),'I','ı'),'Ğ','ğ'),'Ü','ü'),'Ş','ş')";
    for (size_t p = sql.find(cariKatli); p != std::string::npos; p = sql.find(cariKatli))
        sql.replace(p, cariKatli.size(), "DEFINITION_");
    return sql;
}

struct Durum
{
    std::string ad;
    QString metin;
    bool secenekli; // the item search with the default search options
};

StokAraSecenekleri secenekleri(const Durum &d)
{
    StokAraSecenekleri s;
    if (d.secenekli)
        s.aramaParametreleri = BllViewStokKarti::varsayilanAramaParametreleri();
    return s;
}

// The earlier search's statement: the view folded row by row.
std::pair<std::string, DbParams> onceSorgusu(const Durum &d)
{
    BllViewStokKarti repo;
    auto q = repo.stokAraSorgusu(d.metin, {}, 0, secenekleri(d));
    return {"select * from VW_ITEMS where " + q->first, q->second};
}

// The statements of the search on the folded copy: 0 the walk in code order, 1 the
// candidates of LIKE scans, 2 the rows of all the candidates of the indexes.
std::pair<std::string, DbParams> stokSorgusu(const Durum &d, int hangisi)
{
    BllViewStokKarti repo;
    auto q = repo.stokAraKatliSorgulari(d.metin, {}, 0, secenekleri(d));
    if (hangisi == 2)
        return q->dizinden.empty() ? std::make_pair(q->kisadan, q->kisadanDegerleri)
                                   : std::make_pair(q->dizinden, q->dizindenDegerleri);
    return hangisi ? std::make_pair(q->adaydan, q->adayDegerleri) : std::make_pair(q->sirali, q->siraliDegerler);
}

// What the search reads from the indexes, raw: the candidates' keys as a JSON list,
// then the rows of the candidates in code order, part after part (as many as the
// row limit, then twice the last) until the limit is reached. The candidates, or -1
// when there are more than the candidate limit (the search then walks in code order).
// A text of one or two characters reads its candidates from the indexes' vocabularies.
const std::string &adaySorgusu(const BllViewStokKarti::StokAraSorgulari &q)
{
    return q.dizinAdaylari.empty() ? q.kisaAdaylari : q.dizinAdaylari;
}

int dizindenHam(sqlite3_stmt *aday, const DbParams &adayDegerleri, sqlite3_stmt *liste,
                const BllViewStokKarti::StokAraSorgulari &q, size_t *satirSayisi, size_t *bayt)
{
    bagla(aday, adayDegerleri);
    if (sqlite3_step(aday) != SQLITE_ROW)
        return -1;
    const int n = sqlite3_column_int(aday, 1);
    const std::string anahtarlar(reinterpret_cast<const char *>(sqlite3_column_text(aday, 0)),
                                 size_t(sqlite3_column_bytes(aday, 0)));
    sqlite3_reset(aday);
    if (n > BllViewStokKarti::dizinAdaySiniri())
        return -1;
    const size_t limit = size_t(BaseRepository::listAmountSetting());
    size_t satir = 0;
    sqlite3_bind_text(liste, 1, anahtarlar.c_str(), int(anahtarlar.size()), SQLITE_STATIC);
    bagla(liste, q.dizindenListeDegerleri, 4);
    for (qint64 alinan = 0, parca = qint64(limit); alinan < n && satir < limit; alinan += parca, parca *= 2) {
        sqlite3_bind_int64(liste, 2, parca);
        sqlite3_bind_int64(liste, 3, alinan);
        while (satir < limit && sqlite3_step(liste) == SQLITE_ROW) {
            *bayt += hamSutunlariOku(liste);
            ++satir;
        }
        sqlite3_reset(liste);
    }
    *satirSayisi = satir;
    return n;
}

// `sonek`: the candidates of a scanned code from the barcodes' suffixes and the items'
// index instead.
void tabanDizinYaz(benchmark::State &state, const Durum &d, bool sonek = false)
{
    BllViewStokKarti repo;
    auto q = repo.stokAraKatliSorgulari(d.metin, {}, 0, secenekleri(d));
    sqlite3_stmt *aday = nullptr, *liste = nullptr;
    const std::string adaySql = !q ? std::string() : sonek ? q->sonekAdaylari : adaySorgusu(*q);
    if (!q || adaySql.empty() ||
        sqlite3_prepare_v2(QevSqlite::handle(), adaySql.c_str(), -1, &aday, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(QevSqlite::handle(), q->dizindenListe.c_str(), -1, &liste, nullptr) != SQLITE_OK) {
        sqlite3_finalize(aday);
        state.SkipWithError("no statement");
        return;
    }
    const DbParams &adayDegerleri =
        sonek ? q->sonekAdayDegerleri : q->dizinAdaylari.empty() ? q->kisaAdayDegerleri : q->dizinAdayDegerleri;
    double toplamNs = 0;
    size_t satir = 0, bayt = 0;
    int adaySayisi = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        adaySayisi = dizindenHam(aday, adayDegerleri, liste, *q, &satir, &bayt);
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    benchmark::DoNotOptimize(bayt);
    sqlite3_finalize(aday);
    sqlite3_finalize(liste);
    const double ns = state.iterations() ? toplamNs / double(state.iterations()) : 0;
    state.counters["aday"] = double(adaySayisi);
    if (adaySayisi < 0) {
        // Many candidates: the keys are read, then the walk gives the rows.
        state.counters["aday_ms"] = ns / 1e6;
        return;
    }
    g_dizin[d.ad] = ns;
    if (g_taban.count(d.ad) == 0 || ns < g_taban[d.ad])
        g_taban[d.ad] = ns;
    g_satir[d.ad] = satir;
    state.counters["satir"] = double(satir);
    state.counters["arama_ms"] = ns / 1e6;
}

std::pair<std::string, DbParams> cariSorgusu(const QString &metin, bool dizinli = false)
{
    DbParams degerler = BllCariKart::cariAraDegerleri(metin);
    std::string kosul = BllCariKart::cariAraKosulu();
    if (dizinli) {
        // A short text: every candidate of the vocabulary checked in one statement (what
        // the search reads when few cards hold the text).
        if (const auto kisa = BllCariKart::cariAraKisaDizin(metin)) {
            kosul = "PK_ID IN (" + kisa->adaylar + ") and " + kosul;
            degerler.insert(degerler.begin(), kisa->degerler.begin(), kisa->degerler.end());
        } else {
            const std::string eslesme = BllCariKart::cariAraEslesmesi(metin);
            if (eslesme.empty())
                return {};
            kosul = BllCariKart::cariAraDizinKosulu() + kosul;
            degerler.insert(degerler.begin(), eslesme);
        }
    }
    return {"select * from M_CLCARD where " + kosul + " LIMIT " + std::to_string(BaseRepository::listAmountSetting()),
            degerler};
}

void tabanYaz(benchmark::State &state, const std::string &ad, const std::pair<std::string, DbParams> &q)
{
    size_t satir = 0;
    g_taban[ad] = hamGecis(state, q.first, q.second, &satir);
    g_satir[ad] = satir;
    state.counters["satir"] = double(satir);
    state.counters["arama_ms"] = g_taban[ad] / 1e6;
}

void katlamasizYaz(benchmark::State &state, const std::string &ad, const std::pair<std::string, DbParams> &q)
{
    size_t satir = 0;
    g_katlamasiz[ad] = hamGecis(state, katlamasiz(q.first), q.second, &satir);
    state.counters["satir"] = double(satir);
    state.counters["arama_ms"] = g_katlamasiz[ad] / 1e6;
    if (g_katlamasiz[ad] > 0)
        state.counters["katlamasiz_orani"] = g_taban[ad] / g_katlamasiz[ad];
}

template <class F>
void aramaOlc(benchmark::State &state, const std::string &ad, F &&ara)
{
    double toplamNs = 0;
    size_t satir = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        satir = ara();
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    const double ns = state.iterations() ? toplamNs / double(state.iterations()) : 0;
    state.counters["satir"] = double(satir);
    state.counters["arama_ms"] = ns / 1e6;
    if (g_satir.count(ad) && g_satir[ad] != satir)
        state.SkipWithError("the floors give another number of rows");
    if (g_taban[ad] > 0)
        state.counters["taban_orani"] = ns / g_taban[ad];
    state.counters["hedef"] = 1.5;
    if (g_dizin[ad] > 0)
        state.counters["dizin_orani"] = ns / g_dizin[ad];
}

const std::vector<Durum> &stokDurumlari()
{
    static const std::vector<Durum> d = {
        {"stok_kisa", QStringLiteral("ka"), true},
        {"stok_uzun", QStringLiteral("kırmızı çay bardağı 250"), true},
        // Three letters that about every tenth item holds: many candidates.
        {"stok_uc_harf", QStringLiteral("kal"), true},
        {"stok_barkod", QStringLiteral("2869000123457"), true},
        // A text no item holds: the walk in code order is cut off, then the candidates.
        {"stok_bulunmayan", QStringLiteral("çikolata"), true},
        {"stok_kisa_seceneksiz", QStringLiteral("ka"), false},
        {"stok_uzun_seceneksiz", QStringLiteral("kırmızı çay bardağı 250"), false},
        // One and two letters that 25 items hold, that most items hold, that none holds.
        {"stok_tek_harf_az", QStringLiteral("j"), true},
        {"stok_iki_harf_az", QStringLiteral("wq"), true},
        {"stok_iki_harf_az_seceneksiz", QStringLiteral("JÖ"), false},
        {"stok_tek_harf_cok", QStringLiteral("a"), true},
        {"stok_iki_harf_yok", QStringLiteral("qz"), true},
        // Scanned codes: most of their pieces are in most barcodes (the prefix, the
        // zeros). A box's barcode, a piece's (held by its box's too), two that no unit
        // has, an item code and one no item has.
        {"stok_barkod_sifirli", QStringLiteral("2869000100001"), true},
        {"stok_barkod_parca", QStringLiteral("869000100001"), true},
        {"stok_barkod_sifirli_yok", QStringLiteral("2869000000000"), true},
        {"stok_barkod_onekli_yok", QStringLiteral("2869000300001"), true},
        {"stok_barkod_seceneksiz", QStringLiteral("2869000100001"), false},
        {"stok_kod", QStringLiteral("STK.100001"), true},
        {"stok_kod_yok", QStringLiteral("STK.900001"), true},
        // Bad input in a barcode field: one and two digits, 40 and 200 characters,
        // letters, the prefix of five hundred boxes' barcodes.
        {"stok_kod_tek_hane", QStringLiteral("8"), true},
        {"stok_kod_iki_hane", QStringLiteral("86"), true},
        {"stok_kod_40", QStringLiteral("2869000100001286900010000128690001000010"), true},
        {"stok_kod_200", QStringLiteral("2869000100001").repeated(15) + QStringLiteral("28690"), true},
        {"stok_kod_harfli", QStringLiteral("28690001OOOO1"), true},
        {"stok_kod_cok_onek", QStringLiteral("2869000100"), true},
    };
    return d;
}

const std::vector<std::pair<std::string, QString>> &cariDurumlari()
{
    static const std::vector<std::pair<std::string, QString>> d = {
        {"cari_kisa", QStringLiteral("öz")},
        {"cari_uzun", QStringLiteral("ışıkçı çiçekçilik ve ortakları")},
        {"cari_orta", QStringLiteral("gıda")},
        {"cari_bulunmayan", QStringLiteral("kuyumcu")},
        // One and two letters that one card in 4,000 holds, and one letter most hold.
        {"cari_tek_harf_az", QStringLiteral("f")},
        {"cari_iki_harf_az", QStringLiteral("wo")},
        {"cari_tek_harf_cok", QStringLiteral("a")},
    };
    return d;
}

// Customers up to `n`, titled as the first 20,000 (one in 4,000 with the rare letters),
// the index brought up to date.
bool carileriTamamla(int n)
{
    sqlite3 *db = QevSqlite::handle();
    if (TrigramIndeksi::satirSayisi("M_CLCARD").valueOr(0) >= n)
        return true;
    sqlite3_stmt *cari = nullptr;
    if (!calistir(db, "BEGIN") ||
        sqlite3_prepare_v2(db, "INSERT INTO M_CLCARD (LOGICALREF, CODE, DEFINITION_, DEFINITION2, SPECODE2) VALUES "
                               "(?, ?, ?, ?, ?)",
                           -1, &cari, nullptr) != SQLITE_OK)
        return false;
    char kod[32];
    bool ok = true;
    for (int i = kCari + 1; ok && i <= n; ++i) {
        std::snprintf(kod, sizeof kod, "120.%06d", i);
        const std::string unvan = std::string(sec(kUnvan, i)) + " " + sec(kSektor, i / 16) + " " + sec(kTur, i / 3) +
                                  (i % 4000 == 0 ? " WOLF" : "");
        sqlite3_bind_int(cari, 1, i);
        metin(cari, 2, kod);
        metin(cari, 3, unvan);
        metin(cari, 4, std::string(sec(kUnvan, i + 3)) + " şubesi");
        metin(cari, 5, std::string("BÖLGE") + std::to_string(i % 12));
        ok = adim(cari);
    }
    sqlite3_finalize(cari);
    return ok && calistir(db, "COMMIT") && TrigramIndeksi::hepsiniGuncelle().ok();
}

// Steps of the database engine (in thousands) that one pass of a statement takes.
int adimSay(void *p)
{
    ++*static_cast<long *>(p);
    return 0;
}

long adimlar(const std::pair<std::string, DbParams> &q)
{
    long n = 0;
    sqlite3_progress_handler(QevSqlite::handle(), 1000, adimSay, &n);
    size_t satir = 0;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(QevSqlite::handle(), q.first.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        bagla(st, q.second);
        while (sqlite3_step(st) == SQLITE_ROW)
            ++satir;
    }
    sqlite3_finalize(st);
    sqlite3_progress_handler(QevSqlite::handle(), 0, nullptr, nullptr);
    return n;
}

void tabanKatliYaz(benchmark::State &state, const Durum &d, int hangisi)
{
    const auto q = stokSorgusu(d, hangisi);
    if (q.first.empty()) {
        state.SkipWithError("no statement");
        return;
    }
    size_t satir = 0;
    const double ns = hamGecis(state, q.first, q.second, &satir);
    if (g_taban.count(d.ad) == 0 || ns < g_taban[d.ad])
        g_taban[d.ad] = ns;
    g_satir[d.ad] = satir;
    state.counters["satir"] = double(satir);
    state.counters["arama_ms"] = ns / 1e6;
    state.counters["bin_adim"] = double(adimlar(q));
}

// What keeping the copy and its index costs a write of the items: 20,000 items inserted
// with one prepared statement in one transaction (rolled back), with the copy's triggers
// and without them; `kopya_us_satir` is the cost per item in microseconds.
double g_tetiksizNs = 0;

// 20,000 rows written by one prepared statement in one transaction, then the search
// indexes brought up to date with them (as a download ends), rolled back. The part of the
// time that bringing the indexes up to date took goes to `dizineAlmaNs`.
double g_dizineAlmaNs = 0;

template <class F>
double yazimGecisi(benchmark::State &state, const char *sql, F &&bagla)
{
    sqlite3 *db = QevSqlite::handle();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    double toplamNs = 0, almaNs = 0;
    for (auto _ : state) {
        calistir(db, "BEGIN");
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 1; i <= 20000; ++i) {
            bagla(st, i);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        const auto t1 = std::chrono::steady_clock::now();
        if (!TrigramIndeksi::hepsiniGuncelle())
            state.SkipWithError("the indexes did not take the rows");
        const auto t2 = std::chrono::steady_clock::now();
        toplamNs += std::chrono::duration<double, std::nano>(t2 - t0).count();
        almaNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        calistir(db, "ROLLBACK");
    }
    sqlite3_finalize(st);
    g_dizineAlmaNs = state.iterations() ? almaNs / double(state.iterations()) : 0;
    return state.iterations() ? toplamNs / double(state.iterations()) : 0;
}

double yazimGecisi(benchmark::State &state)
{
    char kod[32];
    return yazimGecisi(state, "INSERT INTO M_ITEMS (LOGICALREF, CODE, NAME, NAME2, CARDTYPE) VALUES (?, ?, ?, ?, 1)",
                       [&](sqlite3_stmt *st, int i) {
                           std::snprintf(kod, sizeof kod, "YENİ.%06d", i);
                           const std::string ad =
                               std::string(sec(kSifat, i)) + " " + sec(kAd, i / 3) + " " + sec(kOlcu, i);
                           sqlite3_bind_int(st, 1, 900000 + i);
                           sqlite3_bind_text(st, 2, kod, -1, SQLITE_TRANSIENT);
                           sqlite3_bind_text(st, 3, ad.c_str(), int(ad.size()), SQLITE_TRANSIENT);
                           sqlite3_bind_text(st, 4, ad.c_str(), int(ad.size()), SQLITE_TRANSIENT);
                       });
}

// The same for 20,000 units: with the barcode index's triggers and without them.
double g_birimTetiksizNs = 0;

double birimYazimGecisi(benchmark::State &state)
{
    char kod[32];
    return yazimGecisi(state,
                       "INSERT INTO M_ITEM_UNIT (LOGICALREF, ITEMREF, UNITLINEREF, CONVFACT1, CONVFACT2, UNIT_BARCODE) "
                       "VALUES (?, ?, 1, 1, 1, ?)",
                       [&](sqlite3_stmt *st, int i) {
                           std::snprintf(kod, sizeof kod, "%d%09d", 3869, i);
                           sqlite3_bind_int(st, 1, 900000 + i);
                           sqlite3_bind_int(st, 2, i);
                           sqlite3_bind_text(st, 3, kod, -1, SQLITE_TRANSIENT);
                       });
}

// The bytes that the tables whose names begin with `onEk` take in the file.
double bayt(const std::string &onEk)
{
    auto r = QevSqlite::query("SELECT sum(pgsize) AS B FROM dbstat WHERE name LIKE ?", {onEk + "%"});
    return r && !r->empty() && r->front()["B"].is_number() ? r->front()["B"].get<double>() : -1;
}

void kaydet()
{
    benchmark::RegisterBenchmark("BM_DizinBoyutu", [](benchmark::State &s) {
        for (auto _ : s)
            benchmark::DoNotOptimize(s.iterations());
        const double mb = 1024.0 * 1024.0;
        s.counters["kopya_mb"] = bayt(StokAramaTablosu::tablo) - bayt(StokAramaTablosu::dizin);
        s.counters["urun_dizini_mb"] = bayt(StokAramaTablosu::dizin) / mb;
        s.counters["barkod_dizini_mb"] = bayt(TrigramIndeksi::birimBarkodlari().ad) / mb;
        s.counters["cari_dizini_mb"] = bayt(TrigramIndeksi::cariler().ad) / mb;
        s.counters["sonek_mb"] = bayt(TrigramIndeksi::sonekTablosu(TrigramIndeksi::birimBarkodlari())) / mb;
        s.counters["kopya_mb"] = s.counters["kopya_mb"] / mb;
        s.counters["dosya_mb"] = bayt("") / mb;
    })->Iterations(1);
    // Each index made anew from its table (what an older file pays once when it opens),
    // in a transaction rolled back.
    benchmark::RegisterBenchmark("BM_DizinKurma", [](benchmark::State &s) {
        double urun = 0, birim = 0, cari = 0;
        for (auto _ : s) {
            calistir(QevSqlite::handle(), "BEGIN");
            auto t0 = std::chrono::steady_clock::now();
            StokAramaTablosu::dizinYenidenKur();
            auto t1 = std::chrono::steady_clock::now();
            TrigramIndeksi::yenidenKur(TrigramIndeksi::birimBarkodlari());
            auto t2 = std::chrono::steady_clock::now();
            TrigramIndeksi::yenidenKur(TrigramIndeksi::cariler());
            auto t3 = std::chrono::steady_clock::now();
            calistir(QevSqlite::handle(), "ROLLBACK");
            urun += std::chrono::duration<double>(t1 - t0).count();
            birim += std::chrono::duration<double>(t2 - t1).count();
            cari += std::chrono::duration<double>(t3 - t2).count();
        }
        const double n = double(s.iterations());
        s.counters["urun_s"] = urun / n;
        s.counters["urun_us_satir"] = urun / n / kUrun * 1e6;
        s.counters["barkod_s"] = birim / n;
        s.counters["cari_s"] = cari / n;
    })->Iterations(2)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BirimYazimi/tetiksiz", [](benchmark::State &s) {
        QevSqlite::exec("DROP TRIGGER temp.M_ITEM_UNIT_ARAMA_EKLE");
        g_birimTetiksizNs = birimYazimGecisi(s);
        if (!TrigramIndeksi::hazirla(TrigramIndeksi::birimBarkodlari()))
            s.SkipWithError("the index could not be made again");
        s.counters["us_satir"] = g_birimTetiksizNs / 20000 / 1e3;
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BirimYazimi/tetikli", [](benchmark::State &s) {
        const double ns = birimYazimGecisi(s);
        s.counters["us_satir"] = ns / 20000 / 1e3;
        s.counters["dizin_us_satir"] = (ns - g_birimTetiksizNs) / 20000 / 1e3;
        s.counters["dizine_alma_us_satir"] = g_dizineAlmaNs / 20000 / 1e3;
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_KopyaYazimi/tetiksiz", [](benchmark::State &s) {
        sqlite3 *db = QevSqlite::handle();
        calistir(db, "DROP TRIGGER temp.M_ITEMS_ARAMA_EKLE");
        g_tetiksizNs = yazimGecisi(s);
        if (!StokAramaTablosu::hazirla())
            s.SkipWithError("the copy could not be made again");
        s.counters["us_satir"] = g_tetiksizNs / 20000 / 1e3;
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_KopyaYazimi/tetikli", [](benchmark::State &s) {
        const double ns = yazimGecisi(s);
        s.counters["us_satir"] = ns / 20000 / 1e3;
        s.counters["kopya_us_satir"] = (ns - g_tetiksizNs) / 20000 / 1e3;
        s.counters["dizine_alma_us_satir"] = g_dizineAlmaNs / 20000 / 1e3;
    })->Unit(benchmark::kMillisecond);
    for (const Durum &d : stokDurumlari()) {
        benchmark::RegisterBenchmark(("BM_Once/" + d.ad).c_str(), [d](benchmark::State &s) {
            size_t satir = 0;
            const auto q = onceSorgusu(d);
            g_once[d.ad] = hamGecis(s, q.first, q.second, &satir);
            s.counters["satir"] = double(satir);
            s.counters["arama_ms"] = g_once[d.ad] / 1e6;
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_TabanSirali/" + d.ad).c_str(),
                                     [d](benchmark::State &s) { tabanKatliYaz(s, d, 0); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_TabanAdaydan/" + d.ad).c_str(),
                                     [d](benchmark::State &s) { tabanKatliYaz(s, d, 1); })
            ->Unit(benchmark::kMillisecond);
        if (!stokSorgusu(d, 2).first.empty()) {
            benchmark::RegisterBenchmark(("BM_TabanDizinHepsi/" + d.ad).c_str(),
                                         [d](benchmark::State &s) { tabanKatliYaz(s, d, 2); })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_TabanDizin/" + d.ad).c_str(),
                                         [d](benchmark::State &s) { tabanDizinYaz(s, d); })
                ->Unit(benchmark::kMillisecond);
        }
        // A scanned code: the floor of the road the search takes first (registered last,
        // its `dizin_orani` is against it).
        if (const auto q = BllViewStokKarti().stokAraKatliSorgulari(d.metin, {}, 0, secenekleri(d));
            q && !q->sonekAdaylari.empty())
            benchmark::RegisterBenchmark(("BM_TabanSonek/" + d.ad).c_str(),
                                         [d](benchmark::State &s) { tabanDizinYaz(s, d, true); })
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_StokAra/" + d.ad).c_str(), [d](benchmark::State &s) {
            BllViewStokKarti repo;
            const StokAraSecenekleri sec = secenekleri(d);
            aramaOlc(s, d.ad, [&] {
                auto rows = repo.stokAra(d.metin, {}, 0, sec);
                return rows ? rows->size() : size_t(0);
            });
            if (s.counters["arama_ms"] > 0 && g_once[d.ad] > 0)
                s.counters["onceye_gore"] = g_once[d.ad] / 1e6 / s.counters["arama_ms"];
        })->Unit(benchmark::kMillisecond);
    }
    // The customer cases at 20,000 cards, then at 100,000.
    for (const int kart : {kCari, 100000}) {
    if (kart != kCari)
        benchmark::RegisterBenchmark("BM_CarileriTamamla", [kart](benchmark::State &s) {
            for (auto _ : s)
                if (!carileriTamamla(kart))
                    s.SkipWithError("the cards could not be written");
        })->Iterations(1)->Unit(benchmark::kMillisecond);
    for (const auto &[ad, metin] : cariDurumlari()) {
        const std::string a = ad + "/" + std::to_string(kart);
        const QString m = metin;
        benchmark::RegisterBenchmark(("BM_Taban/" + a).c_str(), [a, m](benchmark::State &s) {
            tabanYaz(s, a, cariSorgusu(m));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Katlamasiz/" + a).c_str(), [a, m](benchmark::State &s) {
            katlamasizYaz(s, a, cariSorgusu(m));
        })->Unit(benchmark::kMillisecond);
        if (!cariSorgusu(m, true).first.empty())
            benchmark::RegisterBenchmark(("BM_TabanDizin/" + a).c_str(), [a, m](benchmark::State &s) {
                size_t satir = 0;
                const auto q = cariSorgusu(m, true);
                g_dizin[a] = hamGecis(s, q.first, q.second, &satir);
                g_satir[a] = satir;
                s.counters["satir"] = double(satir);
                s.counters["arama_ms"] = g_dizin[a] / 1e6;
            })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_CariAra/" + a).c_str(), [a, m](benchmark::State &s) {
            BllCariKart repo;
            aramaOlc(s, a, [&] { return repo.cariAra(m).size(); });
        })->Unit(benchmark::kMillisecond);
    }
    }
}
} // namespace

int main(int argc, char **argv) { return benchCalistir(argc, argv, hazirla, kaydet); }
