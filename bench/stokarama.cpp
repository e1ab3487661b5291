// The keystroke searches of the item and customer lists over a real company's tables:
// 200,000 items (each with its piece unit and barcode, every other one also a box with
// its own barcode) and 20,000 customers, Turkish names and titles in upper and lower
// case. Every search runs as the screens run it (BllViewStokKarti::stokAra with the
// default search options and without options, BllCariKart::cariAra) for a short text, a
// long text and a scanned barcode.
//
// The item search reads the folded copy of the items (M_ITEMS_ARAMA) with one of two
// statements: in code order with an early stop, or from the candidates of the copy and
// the unit barcodes. Its floor (`BM_TabanSirali`, `BM_TabanAdaydan`) is the quicker of
// the two run with raw sqlite3 calls in the same run just before it, every column of
// every row read;
// `taban_orani` is the search against that floor. `BM_Once` is the statement of the
// earlier search (the view folded row by row as it is read) run raw on the same data:
// `onceye_gore` is how many times quicker the search is now. For the customer search
// the floor is its own statement run raw, and `katlamasiz_orani` sets that beside the
// same scan without the Turkish folding. `arama_ms` is the time of one keystroke.
#include "business/bllcarikart.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevdeployment.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "classes/stokaramatablosu.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"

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
constexpr int kUrun = 200000;
constexpr int kCari = 20000;

struct BenchDirectories final : StandardDirectories
{
    QString base;
    QString applicationSupport() const override { return base + QStringLiteral("/support"); }
    QString documents() const override { return base + QStringLiteral("/documents"); }
    QString temporary() const override { return base + QStringLiteral("/tmp"); }
};

const char *const kSifat[] = {"KIRMIZI", "Beyaz", "BÜYÜK", "küçük", "İNCE", "Kalın", "UZUN", "kısa", "YEŞİL",
                              "Mavi", "SARI", "siyah", "GRİ", "Pembe", "MOR", "Turuncu", "ÇİZGİLİ", "Düz"};
const char *const kAd[] = {"ÇAY BARDAĞI", "Şeker", "IŞIK", "İncir Reçeli", "ÜTÜ", "Öğrenci Defteri", "KALEM",
                           "Gömlek", "KAZAK", "Süt", "PEYNİR", "Zeytin", "AYÇİÇEK YAĞI", "Un", "PİRİNÇ",
                           "Makarna", "SABUN", "Şampuan", "DİŞ FIRÇASI", "Kağıt Havlu", "TABAK", "Çatal",
                           "KAŞIK", "Bıçak", "TENCERE", "Ütü Masası", "ÇÖP TORBASI", "Islak Mendil"};
const char *const kOlcu[] = {"250 ML", "1 KG", "500 g", "0,5 MM", "XL", "40 YAPRAK", "2 LT", "10'LU"};
const char *const kUnvan[] = {"ÖZTÜRK", "Yıldız", "ÇELİK", "Şahin", "DEMİR", "Aydın", "KILIÇ", "Öztürk",
                              "ARSLAN", "Doğan", "İNCE", "Güneş", "KORKMAZ", "Işıkçı", "ÜNAL", "Çağlar"};
const char *const kSektor[] = {"GIDA", "İnşaat", "TEKSTİL", "Otomotiv", "KIRTASİYE", "Temizlik Ürünleri",
                               "MOBİLYA", "Elektrik", "ÇİÇEKÇİLİK", "Lojistik"};
const char *const kTur[] = {"SAN. VE TİC. LTD. ŞTİ.", "A.Ş.", "Tic. Ltd. Şti.", "PAZARLAMA", "ve Ortakları"};

template <size_t N>
const char *sec(const char *const (&a)[N], int i)
{
    return a[size_t(i) % N];
}

bool calistir(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The tables filled with raw statements in one transaction (what the download would
// leave behind), then the item view made as at start-up.
bool hazirla(QTemporaryDir &dir)
{
    auto dirs = std::make_shared<BenchDirectories>();
    dirs->base = dir.path();
    QDir().mkpath(dirs->applicationSupport());
    QDir().mkpath(dirs->documents());
    Platform::install<StandardDirectories>(dirs);
    QFile f(QevDeployment::dosyaYolu());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The sample deployment's test values.
    f.write(R"({"YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk=",)"
            R"("ORTAK_SIFRELEME_ANAHTARI":"TESTONLYcommonCipherKey32chars!!","ORTAK_SIFRELEME_IV":"TESTONLY16charIV"})");
    f.close();
    QevDeployment::yukle();
    if (!QevSqlite::createAndOpenDatabase())
        return false;
    sqlite3 *db = QevSqlite::handle();
    if (!calistir(db, "BEGIN"))
        return false;
    calistir(db, "INSERT INTO M_UNITSETL (LOGICALREF, CODE, NAME, MAINUNIT) VALUES (1, 'ADET', 'Adet', 1)");
    calistir(db, "INSERT INTO M_UNITSETL (LOGICALREF, CODE, NAME, MAINUNIT) VALUES (2, 'KOLI', 'Koli', 0)");

    sqlite3_stmt *urun = nullptr, *birim = nullptr, *cari = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO M_ITEMS (LOGICALREF, CODE, NAME, NAME2, CARDTYPE, KALAN, CIKIS, VAT, STGRPCODE) "
                       "VALUES (?, ?, ?, ?, 1, ?, ?, 20.0, ?)",
                       -1, &urun, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO M_ITEM_UNIT (LOGICALREF, ITEMREF, UNITLINEREF, CONVFACT1, CONVFACT2, UNIT_BARCODE, "
                       "WEIGHT) VALUES (?, ?, ?, 1, ?, ?, ?)",
                       -1, &birim, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO M_CLCARD (LOGICALREF, CODE, DEFINITION_, DEFINITION2, SPECODE2) VALUES (?, ?, ?, ?, ?)",
                       -1, &cari, nullptr);
    if (!urun || !birim || !cari)
        return false;
    auto metin = [](sqlite3_stmt *st, int i, const std::string &s) {
        sqlite3_bind_text(st, i, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
    };
    char kod[32];
    int birimRef = 1;
    for (int i = 1; i <= kUrun; ++i) {
        std::snprintf(kod, sizeof kod, "STK.%06d", i);
        const std::string ad = std::string(sec(kSifat, i / 7)) + " " + sec(kAd, i) + " " + sec(kOlcu, i / 3);
        sqlite3_bind_int(urun, 1, i);
        metin(urun, 2, kod);
        metin(urun, 3, ad);
        if (i % 4 == 0)
            metin(urun, 4, std::string(sec(kAd, i + 5)) + " yedek parça");
        else
            sqlite3_bind_null(urun, 4);
        sqlite3_bind_double(urun, 5, double(i % 50));
        sqlite3_bind_double(urun, 6, double(i % 9));
        metin(urun, 7, std::string("GRP") + std::to_string(i % 40));
        if (sqlite3_step(urun) != SQLITE_DONE)
            return false;
        sqlite3_reset(urun);
        for (int b = 0; b < (i % 2 ? 2 : 1); ++b) {
            std::snprintf(kod, sizeof kod, "%d%09d", b ? 2869 : 869, i);
            sqlite3_bind_int(birim, 1, birimRef++);
            sqlite3_bind_int(birim, 2, i);
            sqlite3_bind_int(birim, 3, b + 1);
            sqlite3_bind_int(birim, 4, b ? 12 : 1);
            metin(birim, 5, kod);
            sqlite3_bind_double(birim, 6, b ? 6.0 : 0.5);
            if (sqlite3_step(birim) != SQLITE_DONE)
                return false;
            sqlite3_reset(birim);
        }
    }
    for (int i = 1; i <= kCari; ++i) {
        std::snprintf(kod, sizeof kod, "120.%05d", i);
        const std::string unvan = std::string(sec(kUnvan, i)) + " " + sec(kSektor, i / 16) + " " + sec(kTur, i / 3);
        sqlite3_bind_int(cari, 1, i);
        metin(cari, 2, kod);
        metin(cari, 3, unvan);
        metin(cari, 4, std::string(sec(kUnvan, i + 3)) + " şubesi");
        metin(cari, 5, std::string("BÖLGE") + std::to_string(i % 12));
        if (sqlite3_step(cari) != SQLITE_DONE)
            return false;
        sqlite3_reset(cari);
    }
    sqlite3_finalize(urun);
    sqlite3_finalize(birim);
    sqlite3_finalize(cari);
    if (!calistir(db, "COMMIT"))
        return false;
    return QCoro::waitFor(BllViewStokKarti().createStokKartiView(true));
}

// ---- floors --------------------------------------------------------------------------

std::map<std::string, double> g_taban;     // case -> one raw pass, ns
std::map<std::string, double> g_katlamasiz; // case -> one raw pass without folding, ns
std::map<std::string, double> g_once;       // case -> one raw pass of the earlier statement, ns

void bagla(sqlite3_stmt *st, const DbParams &params)
{
    for (size_t i = 0; i < params.size(); ++i) {
        const std::string s = params[i].get<std::string>();
        sqlite3_bind_text(st, int(i + 1), s.c_str(), int(s.size()), SQLITE_TRANSIENT);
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
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: bayt += size_t(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: bayt += size_t(sqlite3_column_double(st, c)); break;
                case SQLITE_TEXT:
                    bayt += size_t(sqlite3_column_bytes(st, c)) + (sqlite3_column_text(st, c) ? 1 : 0);
                    break;
                default: break;
                }
            }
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

// The two statements of the search on the folded copy.
std::pair<std::string, DbParams> stokSorgusu(const Durum &d, bool adaydan)
{
    BllViewStokKarti repo;
    auto q = repo.stokAraKatliSorgulari(d.metin, {}, 0, secenekleri(d));
    return adaydan ? std::make_pair(q->adaydan, q->adayDegerleri) : std::make_pair(q->sirali, q->siraliDegerler);
}

std::pair<std::string, DbParams> cariSorgusu(const QString &metin)
{
    return {"select * from M_CLCARD where " + BllCariKart::cariAraKosulu() + " LIMIT " +
                std::to_string(BaseRepository::listAmountSetting()),
            BllCariKart::cariAraDegerleri(metin)};
}

void tabanYaz(benchmark::State &state, const std::string &ad, const std::pair<std::string, DbParams> &q)
{
    size_t satir = 0;
    g_taban[ad] = hamGecis(state, q.first, q.second, &satir);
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
    if (g_taban[ad] > 0)
        state.counters["taban_orani"] = ns / g_taban[ad];
}

const std::vector<Durum> &stokDurumlari()
{
    static const std::vector<Durum> d = {
        {"stok_kisa", QStringLiteral("ka"), true},
        {"stok_uzun", QStringLiteral("kırmızı çay bardağı 250"), true},
        {"stok_barkod", QStringLiteral("2869000123457"), true},
        // A text no item holds: the walk in code order is cut off, then the candidates.
        {"stok_bulunmayan", QStringLiteral("çikolata"), true},
        {"stok_kisa_seceneksiz", QStringLiteral("ka"), false},
        {"stok_uzun_seceneksiz", QStringLiteral("kırmızı çay bardağı 250"), false},
    };
    return d;
}

const std::vector<std::pair<std::string, QString>> &cariDurumlari()
{
    static const std::vector<std::pair<std::string, QString>> d = {
        {"cari_kisa", QStringLiteral("öz")},
        {"cari_uzun", QStringLiteral("ışıkçı çiçekçilik ve ortakları")},
    };
    return d;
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

void tabanKatliYaz(benchmark::State &state, const Durum &d, bool adaydan)
{
    const auto q = stokSorgusu(d, adaydan);
    if (q.first.empty()) {
        state.SkipWithError("no statement");
        return;
    }
    size_t satir = 0;
    const double ns = hamGecis(state, q.first, q.second, &satir);
    if (g_taban.count(d.ad) == 0 || ns < g_taban[d.ad])
        g_taban[d.ad] = ns;
    state.counters["satir"] = double(satir);
    state.counters["arama_ms"] = ns / 1e6;
    state.counters["bin_adim"] = double(adimlar(q));
}

// What keeping the copy costs a write of the items: 20,000 items inserted with one
// prepared statement in one transaction (rolled back), with the copy's triggers and
// without them; `kopya_us_satir` is the cost per item in microseconds.
double g_tetiksizNs = 0;

double yazimGecisi(benchmark::State &state)
{
    sqlite3 *db = QevSqlite::handle();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO M_ITEMS (LOGICALREF, CODE, NAME, NAME2, CARDTYPE) VALUES (?, ?, ?, ?, 1)", -1,
                       &st, nullptr);
    double toplamNs = 0;
    char kod[32];
    for (auto _ : state) {
        calistir(db, "BEGIN");
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 1; i <= 20000; ++i) {
            std::snprintf(kod, sizeof kod, "YENİ.%06d", i);
            const std::string ad = std::string(sec(kSifat, i)) + " " + sec(kAd, i / 3) + " " + sec(kOlcu, i);
            sqlite3_bind_int(st, 1, 900000 + i);
            sqlite3_bind_text(st, 2, kod, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, ad.c_str(), int(ad.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, ad.c_str(), int(ad.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        calistir(db, "ROLLBACK");
    }
    sqlite3_finalize(st);
    return state.iterations() ? toplamNs / double(state.iterations()) : 0;
}

void kaydet()
{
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
                                     [d](benchmark::State &s) { tabanKatliYaz(s, d, false); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_TabanAdaydan/" + d.ad).c_str(),
                                     [d](benchmark::State &s) { tabanKatliYaz(s, d, true); })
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
    for (const auto &[ad, metin] : cariDurumlari()) {
        const std::string a = ad;
        const QString m = metin;
        benchmark::RegisterBenchmark(("BM_Taban/" + a).c_str(), [a, m](benchmark::State &s) {
            tabanYaz(s, a, cariSorgusu(m));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Katlamasiz/" + a).c_str(), [a, m](benchmark::State &s) {
            katlamasizYaz(s, a, cariSorgusu(m));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_CariAra/" + a).c_str(), [a, m](benchmark::State &s) {
            BllCariKart repo;
            aramaOlc(s, a, [&] { return repo.cariAra(m).size(); });
        })->Unit(benchmark::kMillisecond);
    }
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !hazirla(dir)) {
        std::fprintf(stderr, "the benchmark database could not be prepared\n");
        return 1;
    }
    kaydet();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QevSqlite::closeDatabase();
    return 0;
}
