// A cashier scans while a queue waits: the point of sale over the company of
// gercekveri.h (200,000 items, 20,000 customers) and its quick-sale table, a sale that
// already holds 150 lines, and 20 more barcodes scanned one after the other.
//   BM_Taban: the floor, the same unavoidable work with raw statements on a raw
//     connection (synchronous FULL): the barcode looked up in the quick-sale table by an
//     equality on an index of its own, one line inserted (one commit), the sale's lines
//     read back, the held sale's row rewritten with its lines (one commit).
//   BM_Okutma: the point of sale's state alone: Enter → the look-up, the line added, the
//     lines and totals read again and the held sale stored (issue 82's scan path).
//   BM_TabanDurust: the honest floor of a scan (the program's own tables, whole lines and
//     the held sale's whole JSON; see there). BM_OkutmaEvreleri: a scan split by phase.
//   BM_OkutmaEkran: the same with the screen shown (1600 × 900, 100 tiles): Enter → the
//     line painted in the lines list; the codes arrive at five a second.
//   BM_KayitTaban / BM_Kayit: F1 on a sale of 150 lines (cash, no register) up to the next
//     empty sale: the retail invoice, its lines bound to it, the collection and the held
//     sale removed; 25 saves. BM_KayitTaban inserts one row of three columns into small
//     tables of its own, binds 150 such line rows and inserts one collection
//     (`taban_orani`). After each of the program's saves BM_Kayit runs its two honest
//     floors (untimed for the program, in turn first), which repeat that save on the same
//     database with the same statements on the program's own tables in one transaction of
//     a raw connection: the invoice row the program stored inserted again whole, 150 stored
//     lines bound to it, the collection row again, the held sale (its row holding the JSON
//     of its 150 lines, as the program's does) deleted, the next empty sale inserted, and
//     the next sale's lines read (`durust_ms`, `durust_oran`); the full floor does that and
//     the rest of what the save must do on top (`tam_ms`, `tam_oran`): the customer's
//     balance moved by the invoice and by the collection, the held sales read for the next
//     one and the hit list read again for the cleared search. The ratios are the middle of
//     each save's own against its floors' repeat of it. Goal 1.5 for all (`hedef`),
//     the save under 100 ms (`hedef_ms`), no gap over 100 ms. The sale's adds, and their
//     writes, end before F1.
// Counters: ms (median of a scan), en_kotu_ms (its worst), taban_orani (median / floor's
// median; goal 2 at most), hedef_ms (50, the median's goal; the worst's goal is 100),
// ekran_payi_ms (BM_OkutmaEkran's median − BM_Okutma's, goal 20 at most),
// durust_oran (BM_Okutma's median / BM_TabanDurust's: the floor that does the program's
// unavoidable work, see there),
// en_uzun_bosluk_ms (the longest gap between two ticks of a 10 ms timer, goal under 100),
// cpu_ms and islemci_ms (the CPU time of a step, medians: the window thread's alone and the
// whole process's with its workers), bellek_mb_okutma (the growth of the resident memory
// per scan, MB).
#include "benchcalistir.h"
#include "business/bllarasatis.h"
#include "business/bllstokkartihs.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevalan.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "gercekveri.h"
#include "models/m_item_price_list.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "pages/belge_islemleri/perakende/detayliodemepage.h"
#include "pages/belge_islemleri/perakende/perakendeback.h"
#include "pages/belge_islemleri/perakende/perakendedurumu.h"
#include "pages/belge_islemleri/perakende/perakendepage.h"
#include "qevtestdialogservice.h"
#include "ui/qwmodellistesi.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <QCoroTask>
#include <qcorotimer.h>
#include <map>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSatis = 150, kOkutma = 20, kKayit = 25, kFiyatli = 1000; // priced items (barcodes of items 2 … 2 × 500)
constexpr qint64 kPesinCari = 1;
double g_tabanMs = 0, g_durumMs = 0;
qint64 tekSayi(sqlite3 *db, const std::string &sql);
std::unique_ptr<QevTestDialogService> g_dialogs;

// The piece barcode of the n-th item of one unit (every even item; an odd one's box
// barcode holds its piece barcode, so that its code finds two units and lists them).
QString barkod(int n) { return QString::asprintf("869%09d", 2 * n); }

// The CPU time of each timed step beside its wall time: the window thread's (`cpu_ms`,
// where the point of sale's steps run) and the whole process's (`islemci_ms`, the workers'
// writes too), medians. On a loaded machine the wall time holds the waits for a core.
struct IslemciSureleri
{
    std::vector<double> pencere, islemci;
    double p0 = 0, i0 = 0;
    void basla()
    {
        p0 = parcacikIslemciMs();
        i0 = islemciMs();
    }
    void bitir()
    {
        pencere.push_back(parcacikIslemciMs() - p0);
        islemci.push_back(islemciMs() - i0);
    }
    void yaz(benchmark::State &state) const
    {
        state.counters["cpu_ms"] = medyan(pencere);
        state.counters["islemci_ms"] = medyan(islemci);
    }
};

bool hazirla(QTemporaryDir &dir)
{
    auto dirs = benchKlasorleriKur(dir.path());
    QFile dagitim(QevDeployment::dosyaYolu());
    if (!dagitim.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "the deployment file cannot be written: %s\n", qPrintable(dagitim.fileName()));
        return false;
    }
    dagitim.write(R"({"CIHAZ_SIFRELEME_ANAHTARI":"TESTONLYdeviceCipherKey32chars!!",)"
                  R"("YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk=",)"
                  R"("ORTAK_SIFRELEME_ANAHTARI":"TESTONLYcommonCipherKey32chars!!","ORTAK_SIFRELEME_IV":"TESTONLY16charIV"})");
    dagitim.close();
    if (!QevDeployment::yukle() || !Static::dilDosyasiYukle(QStringLiteral("tr")) || !QevSqlite::createAndOpenDatabase()) {
        std::fprintf(stderr, "no deployment, translations or database\n");
        return false;
    }
    if (!QCoro::waitFor(Sync().veritabaniHazirla(false))) {
        std::fprintf(stderr, "the views and settings could not be prepared\n");
        return false;
    }
    sqlite3 *db = QevSqlite::handle();
    if (!gercek::urunlerVeCariler(db) || !gercek::calistir(db, "BEGIN")) {
        std::fprintf(stderr, "the company could not be written\n");
        return false;
    }
    sqlite3_stmt *fiyat = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO M_ITEM_PRICE_LIST (LOGICALREF, CARDREF, UOMREF, PTYPE, ACTIVE, PRICE, INCVAT, "
                       "PRIORITY, CURRENCY, PAYPLANREF, CLSPECODE, CLIENTCODE, BEGDATE, ENDDATE) "
                       "VALUES (?, ?, 1, 2, 0, ?, 1, 0, 160, 0, '', '', '2020-01-01T00:00:00.000', "
                       "'2099-12-31T00:00:00.000')",
                       -1, &fiyat, nullptr);
    bool ok = fiyat;
    for (int i = 1; ok && i <= kFiyatli; ++i) {
        sqlite3_bind_int(fiyat, 1, i);
        sqlite3_bind_int(fiyat, 2, i);
        sqlite3_bind_double(fiyat, 3, 4.5 + i % 90);
        ok = gercek::adim(fiyat);
    }
    sqlite3_finalize(fiyat);
    if (!ok || !gercek::calistir(db, "COMMIT")) {
        std::fprintf(stderr, "the company could not be written: %s\n", sqlite3_errmsg(db));
        return false;
    }
    if (!QCoro::waitFor(BllViewStokKarti().createStokKartiView(true)) || !QCoro::waitFor(BllStokKartiHs().tempStokListesiOlustur())) {
        std::fprintf(stderr, "the quick-sale table could not be made\n");
        return false;
    }
    // The cashier signed in, the cash-sale customer, no device service.
    const Json kasiyer{{"ID", 5}, {"AUTH_ID", 1}, {"WAREHOUSE_REF", 1}, {"SLSMAN_REF", 0}, {"CLIENT_NAME", "Kasiyer"}, {"CS_REF", 1}};
    if (!QCoro::waitFor(QevLocalStorage().setLocalStorageString("personel", toQString(kasiyer.dump())))) {
        std::fprintf(stderr, "the cashier could not be signed in\n");
        return false;
    }
    Static::ayarlarJsonSistem()["PESIN_SATIS_CARISI"] = kPesinCari;
    Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
    Static::ayarlarJson().erase("YAZICI_SERVIS_ADRESI");
    Static::ayarlarJson()["ONLINE_STOK_ISLEM"] = false;
    g_dialogs = std::make_unique<QevTestDialogService>();
    return true;
}

// A scan as the scanner's Enter gives it, run to its end.
void okut(PerakendeDurumu &d, const QString &kod)
{
    d.aramaMetniDegisti(kod);
    d.aramaGonder(kod);
    QCoro::waitFor(d.aramalarBitti());
}

// A sale of 150 lines: 150 items of one unit (each a line of its own).
bool satisHazirla(PerakendeDurumu &d)
{
    if (!d.hazir()) {
        std::fprintf(stderr, "the point of sale did not start (closing: %d)\n", int(d.kapaniyor()));
        for (const auto &c : g_dialogs->cagrilar())
            std::fprintf(stderr, "  %s: %s / %s\n", qPrintable(c.tur), qPrintable(c.baslik), qPrintable(c.metin));
        return false;
    }
    for (int i = 1; i <= kSatis; ++i)
        okut(d, barkod(i));
    if (d.satirToplamlari().DETAYLAR.size() == size_t(kSatis))
        return true;
    std::fprintf(stderr, "the sale has %d lines\n", int(d.satirToplamlari().DETAYLAR.size()));
    for (const auto &c : g_dialogs->cagrilar())
        std::fprintf(stderr, "  %s: %s / %s\n", qPrintable(c.tur), qPrintable(c.baslik), qPrintable(c.metin));
    return false;
}

void BM_Taban(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(qPrintable(QevSqlite::databasePath()), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("no raw connection");
        return;
    }
    sqlite3_exec(db, "PRAGMA synchronous=FULL; CREATE INDEX IF NOT EXISTS taban_barkod ON M_VW_ITEMS_HS_TEMP (UNIT_BARCODE);"
                     "CREATE TABLE IF NOT EXISTS taban_satir (PK_ID INTEGER PRIMARY KEY, SATIS INTEGER, STOCKREF INTEGER,"
                     " AMOUNT REAL, PRICE REAL, NAME TEXT); CREATE TABLE IF NOT EXISTS taban_satis (PK_ID INTEGER PRIMARY KEY,"
                     " DETAYLAR_JSON TEXT); INSERT OR REPLACE INTO taban_satis VALUES (1, '')",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *ara = nullptr, *ekle = nullptr, *oku = nullptr, *yaz = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM M_VW_ITEMS_HS_TEMP WHERE UNIT_BARCODE = ?", -1, &ara, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO taban_satir (SATIS, STOCKREF, AMOUNT, PRICE, NAME) VALUES (1, ?, 1, ?, ?)", -1, &ekle,
                       nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM taban_satir WHERE SATIS = 1 ORDER BY PK_ID DESC", -1, &oku, nullptr);
    sqlite3_prepare_v2(db, "UPDATE taban_satis SET DETAYLAR_JSON = ? WHERE PK_ID = 1", -1, &yaz, nullptr);
    for (int i = 1; i <= kSatis; ++i) {
        sqlite3_bind_int(ekle, 1, i);
        sqlite3_bind_double(ekle, 2, 1.0);
        sqlite3_bind_text(ekle, 3, "satır", -1, SQLITE_STATIC);
        gercek::adim(ekle);
    }
    std::vector<double> sureler;
    IslemciSureleri cpu;
    int urun = kSatis;
    size_t okunan = 0;
    for (auto _ : state) {
        const QByteArray kod = barkod(++urun).toLatin1();
        const auto t0 = Clock::now();
        cpu.basla();
        sqlite3_bind_text(ara, 1, kod.constData(), -1, SQLITE_STATIC);
        while (sqlite3_step(ara) == SQLITE_ROW)
            okunan += hamSutunlariOku(ara);
        sqlite3_reset(ara);
        sqlite3_bind_int(ekle, 1, urun);
        sqlite3_bind_double(ekle, 2, 5.0);
        sqlite3_bind_text(ekle, 3, "satır", -1, SQLITE_STATIC);
        gercek::adim(ekle);
        std::string json = "[";
        while (sqlite3_step(oku) == SQLITE_ROW) {
            okunan += hamSutunlariOku(oku);
            json += "{\"NAME\":\"satır\"},";
        }
        sqlite3_reset(oku);
        json.back() = ']';
        sqlite3_bind_text(yaz, 1, json.c_str(), int(json.size()), SQLITE_TRANSIENT);
        gercek::adim(yaz);
        sureler.push_back(msArasi(t0, Clock::now()));
        cpu.bitir();
    }
    benchmark::DoNotOptimize(okunan);
    for (sqlite3_stmt *st : {ara, ekle, oku, yaz})
        sqlite3_finalize(st);
    sqlite3_exec(db, "DROP TABLE taban_satir; DROP TABLE taban_satis; DROP INDEX taban_barkod", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    g_tabanMs = medyan(sureler);
    state.counters["ms"] = g_tabanMs;
    state.counters["en_kotu_ms"] = *std::max_element(sureler.begin(), sureler.end());
    cpu.yaz(state);
}
BENCHMARK(BM_Taban)->Unit(benchmark::kMillisecond)->Iterations(kOkutma);

void sonuclar(benchmark::State &state, const std::vector<double> &sureler, double bosluk)
{
    const double m = medyan(sureler);
    state.counters["ms"] = m;
    state.counters["en_kotu_ms"] = sureler.empty() ? 0 : *std::max_element(sureler.begin(), sureler.end());
    if (g_tabanMs > 0)
        state.counters["taban_orani"] = m / g_tabanMs;
    state.counters["hedef"] = 2;
    state.counters["hedef_ms"] = 50;
    state.counters["en_uzun_bosluk_ms"] = bosluk;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
}

// The point of sale started on an empty table of lines and held sales, then its sale of
// 150 lines made.
bool baslatVeSatisHazirla(PerakendeDurumu &d)
{
    QevSqlite::exec("DELETE FROM M_ORDER_LINE");
    QevSqlite::exec("DELETE FROM M_ARASATIS");
    d.initState();
    for (int i = 0; i < 4000 && !d.hazir() && !d.kapaniyor(); ++i)
        QCoro::waitFor(QCoro::sleepFor(std::chrono::milliseconds(5)));
    return satisHazirla(d);
}

void BM_Okutma(benchmark::State &state)
{
    PerakendeDurumu d;
    if (!baslatVeSatisHazirla(d)) {
        state.SkipWithError("the point of sale did not start, or the sale could not be made");
        return;
    }
    std::vector<double> sureler;
    IslemciSureleri cpu;
    int urun = kSatis;
    BoslukOlcer olcer;
    const long bellek = yerlesikBayt();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        cpu.basla();
        okut(d, barkod(++urun));
        sureler.push_back(msArasi(t0, Clock::now()));
        cpu.bitir();
    }
    const double bosluk = olcer.durdur();
    cpu.yaz(state);
    // How much the process grew per scan (the resident memory after the scans).
    state.counters["bellek_mb_okutma"] = double(yerlesikBayt() - bellek) / 1e6 / kOkutma;
    if (d.satirToplamlari().DETAYLAR.size() != size_t(kSatis + kOkutma))
        state.SkipWithError("a scan added no line");
    g_durumMs = medyan(sureler);
    sonuclar(state, sureler, bosluk);
}
BENCHMARK(BM_Okutma)->Unit(benchmark::kMillisecond)->Iterations(kOkutma);

// The scan's honest floor, after BM_Okutma on its sale (170 lines then, and growing): the
// same unavoidable work on the program's own tables with raw statements on a raw
// connection: the barcode looked up in the quick-sale table, the line inserted whole (a
// copy of the newest stored line with another item: one commit), the sale's lines read
// back with every column, their totals summed, the held sale's DETAYLAR_JSON written with
// every column of every line as the program stores it (one commit): the new line's text
// written, the others' kept from the last text. BM_Taban's lines are
// five columns and its held sale a list of names: it does less than the program must.
double g_durustTabanMs = 0;

// The rows of a statement over M_ORDER_LINE as the held sale's JSON text of its lines:
// every column of every row; their GENEL_TOPLAM summed into `toplam`. With `ilkler` only
// the first that many rows are written (every column of the others read and summed).
std::string satirlarJsonu(sqlite3_stmt *oku, double &toplam, int ilkler = -1)
{
    std::string json = "[";
    const int n = sqlite3_column_count(oku);
    for (int satir = 0; sqlite3_step(oku) == SQLITE_ROW; ++satir) {
        if (ilkler >= 0 && satir >= ilkler) {
            benchmark::DoNotOptimize(hamSutunlariOku(oku));
            for (int c = 0; c < n; ++c)
                if (std::string_view(sqlite3_column_name(oku, c)) == "GENEL_TOPLAM")
                    toplam += sqlite3_column_double(oku, c);
            continue;
        }
        json += json.size() > 1 ? ",{" : "{";
        for (int c = 0; c < n; ++c) {
            json += c ? ",\"" : "\"";
            json += sqlite3_column_name(oku, c);
            json += "\":";
            switch (sqlite3_column_type(oku, c)) {
            case SQLITE_INTEGER: json += std::to_string(sqlite3_column_int64(oku, c)); break;
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(oku, c);
                json += std::to_string(v);
                if (std::string_view(sqlite3_column_name(oku, c)) == "GENEL_TOPLAM")
                    toplam += v;
                break;
            }
            case SQLITE_TEXT:
                json += '"';
                json.append(reinterpret_cast<const char *>(sqlite3_column_text(oku, c)), size_t(sqlite3_column_bytes(oku, c)));
                json += '"';
                break;
            default: json += "null"; break;
            }
        }
        json += '}';
    }
    sqlite3_reset(oku);
    json += ']';
    return json;
}

void BM_TabanDurust(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(qPrintable(QevSqlite::databasePath()), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("no raw connection");
        return;
    }
    sqlite3_exec(db, "PRAGMA synchronous=FULL; CREATE INDEX IF NOT EXISTS taban_barkod ON M_VW_ITEMS_HS_TEMP (UNIT_BARCODE)",
                 nullptr, nullptr, nullptr);
    const qint64 ara = tekSayi(db, "SELECT ARA_SATIS_ID FROM M_ORDER_LINE WHERE ORDFICHEREF = -1 ORDER BY PK_ID DESC LIMIT 1");
    const qint64 son = tekSayi(db, "SELECT max(PK_ID) FROM M_ORDER_LINE WHERE ORDFICHEREF = -1");
    if (ara < 1 || son < 1) {
        sqlite3_close(db);
        state.SkipWithError("BM_Okutma's sale is not there");
        return;
    }
    std::string kolonlar;
    std::vector<std::string> adlar;
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA table_info(M_ORDER_LINE)", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            const std::string ad = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
            if (ad == "PK_ID" || ad == "STOCKREF")
                continue;
            kolonlar += ", \"" + ad + "\"";
        }
        sqlite3_finalize(st);
    }
    sqlite3_stmt *araSt = nullptr, *ekle = nullptr, *oku = nullptr, *yaz = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM M_VW_ITEMS_HS_TEMP WHERE UNIT_BARCODE = ?", -1, &araSt, nullptr);
    sqlite3_prepare_v2(db, ("INSERT INTO M_ORDER_LINE (STOCKREF" + kolonlar + ") SELECT ?" + kolonlar +
                            " FROM M_ORDER_LINE WHERE PK_ID = " + std::to_string(son)).c_str(),
                       -1, &ekle, nullptr);
    sqlite3_prepare_v2(db, ("SELECT * FROM M_ORDER_LINE WHERE CLIENTREF = " + std::to_string(kPesinCari) +
                            " AND ORDFICHEREF = -1 AND ARA_SATIS_ID = " + std::to_string(ara) + " ORDER BY PK_ID DESC")
                               .c_str(),
                       -1, &oku, nullptr);
    sqlite3_prepare_v2(db, "UPDATE M_ARASATIS SET DETAYLAR_JSON = ?, GENEL_TOPLAM = ? WHERE PK_ID = ?", -1, &yaz, nullptr);
    std::vector<double> sureler;
    IslemciSureleri cpu;
    int urun = 3 * kSatis;
    size_t okunan = 0;
    // The held sale's text as it stands before the scans (untimed).
    double ilkToplam = 0;
    std::string onceki = satirlarJsonu(oku, ilkToplam);
    for (auto _ : state) {
        const QByteArray kod = barkod(++urun).toLatin1();
        const auto t0 = Clock::now();
        cpu.basla();
        sqlite3_bind_text(araSt, 1, kod.constData(), -1, SQLITE_STATIC);
        while (sqlite3_step(araSt) == SQLITE_ROW)
            okunan += hamSutunlariOku(araSt);
        sqlite3_reset(araSt);
        sqlite3_bind_int(ekle, 1, urun);
        gercek::adim(ekle);
        // Every column of every line read back, the totals summed; what changed (the line
        // added, the newest) written into the held sale's text before the others' texts.
        double toplam = 0;
        const std::string yeni = satirlarJsonu(oku, toplam, 1);
        std::string json;
        json.reserve(yeni.size() + onceki.size());
        json.append(yeni, 0, yeni.size() - 1);
        json += onceki.size() > 2 ? "," + onceki.substr(1) : std::string("]");
        onceki = json;
        sqlite3_bind_text(yaz, 1, json.c_str(), int(json.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(yaz, 2, toplam);
        sqlite3_bind_int64(yaz, 3, ara);
        gercek::adim(yaz);
        sureler.push_back(msArasi(t0, Clock::now()));
        cpu.bitir();
        okunan += json.size();
    }
    benchmark::DoNotOptimize(okunan);
    for (sqlite3_stmt *st : {araSt, ekle, oku, yaz})
        sqlite3_finalize(st);
    sqlite3_exec(db, ("DELETE FROM M_ORDER_LINE WHERE ORDFICHEREF = -1 AND PK_ID > " + std::to_string(son) +
                      "; DROP INDEX IF EXISTS taban_barkod").c_str(),
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    g_durustTabanMs = medyan(sureler);
    state.counters["ms"] = g_durustTabanMs;
    cpu.yaz(state);
    state.counters["en_kotu_ms"] = *std::max_element(sureler.begin(), sureler.end());
    if (g_durumMs > 0)
        state.counters["durust_oran"] = g_durumMs / g_durustTabanMs;
    state.counters["hedef"] = 2;
}
BENCHMARK(BM_TabanDurust)->Unit(benchmark::kMillisecond)->Iterations(kOkutma);

// A scan split by phase, on a sale of 150 lines: the steps of the point of sale's scan
// path run one by one through the same classes, each timed: the look-up (`arama_ms`), the
// line added with its price (`ekleme_ms`), the lines read back and their totals worked out
// (`okuma_ms`), the held sale's row rewritten (`ara_satis_ms`) and the quick-sale list the
// tiles show read again (`hizli_liste_ms`). Medians of 20 scans.
QCoro::Task<void> satirlariOku(FaturaFisIslemleriBack &fis, M_CLCARD cari, qint64 ara,
                               std::optional<DbResult<LINE_DETAILS>> &sonuc)
{
    FisDetayListeleArgs l;
    l.araSatisID = ara;
    auto oku = fis.detayListele(std::move(cari), 7, l);
    sonuc.emplace(co_await std::move(oku));
}

void BM_OkutmaEvreleri(benchmark::State &state)
{
    PerakendeDurumu d;
    if (!baslatVeSatisHazirla(d)) {
        state.SkipWithError("the point of sale did not start, or the sale could not be made");
        return;
    }
    const Json hepsi{{"ID", -1}};
    const Json secenekler = d.aramaParametreleri();
    const M_CLCARD cari = d.onTanimliCari();
    const qint64 ara = d.araSatisId();
    PerakendeBack back;
    FaturaFisIslemleriBack fis;
    BllAraSatis araSatis;
    std::vector<double> arama, ekleme, okuma, yazma, hizli;
    int urun = kSatis;
    size_t satir = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const Json g = QCoro::waitFor(back.stokAra(barkod(++urun), false, secenekler, hepsi, hepsi));
        arama.push_back(msArasi(t0, Clock::now()));
        if (g.size() != 1 || g[0]["DETAYLAR"].size() != 1) {
            state.SkipWithError("the barcode found no one row");
            break;
        }
        const Json stok = g[0]["DETAYLAR"][0];
        t0 = Clock::now();
        M_ITEM_PRICE_LIST fiyat;
        fiyat.set("PRICE", QevAlan::ondalikMetinDahil(QevAlan::deger(stok, "PRICE")).value_or(0.0));
        fiyat.set("INCVAT", QevAlan::tamKismiMetinDahil(QevAlan::deger(stok, "INCVAT")).value_or(1));
        fiyat.set("CURRENCY", QevAlan::tamKismiMetinDahil(QevAlan::deger(stok, "PRICE_CURRTYP")).value_or(160));
        DetayEkleArgs e;
        e.araSatisID = ara;
        e.tarih = QevDateTime::now();
        const int sonuc = QCoro::waitFor(fis.detayEkle(nullptr, stok, cari, 1.0, 7, fiyat, 2, 0, 0, 0, e));
        ekleme.push_back(msArasi(t0, Clock::now()));
        if (sonuc != 1) {
            state.SkipWithError("the line was not added");
            break;
        }
        t0 = Clock::now();
        std::optional<DbResult<LINE_DETAILS>> okunan;
        QCoro::waitFor(satirlariOku(fis, cari, ara, okunan));
        okuma.push_back(msArasi(t0, Clock::now()));
        if (!okunan || !*okunan) {
            state.SkipWithError("the lines were not read");
            break;
        }
        const DbResult<LINE_DETAILS> &t = *okunan;
        if (!t) {
            state.SkipWithError("the lines were not read");
            break;
        }
        satir = t->DETAYLAR.size();
        t0 = Clock::now();
        RepositoryGetAllArgs oku;
        oku.entity = Json{{"PK_ID", ara}};
        const DbResult<Rows> kayitlar = araSatis.getAll(oku);
        Json kayit = kayitlar && !kayitlar->empty() ? kayitlar->front() : Json{{"PK_ID", ara}};
        kayit["DETAYLAR_JSON"] = t->toJson()["DETAYLAR"].dump();
        kayit["GENEL_TOPLAM"] = t->tutar("GENEL_TOPLAM");
        kayit["LAST_MODIFIED_DATE"] = QevDateTime::now().toSqlText();
        const auto yazildi = araSatis.insertOrUpdate(kayit);
        yazma.push_back(msArasi(t0, Clock::now()));
        if (!yazildi) {
            state.SkipWithError("the held sale was not written");
            break;
        }
        t0 = Clock::now();
        const Json liste = QCoro::waitFor(back.stokAra(QString(), false, secenekler, hepsi, hepsi));
        hizli.push_back(msArasi(t0, Clock::now()));
        benchmark::DoNotOptimize(liste.size());
    }
    state.counters["arama_ms"] = medyan(arama);
    state.counters["ekleme_ms"] = medyan(ekleme);
    state.counters["okuma_ms"] = medyan(okuma);
    state.counters["ara_satis_ms"] = medyan(yazma);
    state.counters["hizli_liste_ms"] = medyan(hizli);
    state.counters["satir"] = double(satir);
}
BENCHMARK(BM_OkutmaEvreleri)->Unit(benchmark::kMillisecond)->Iterations(kOkutma);

// The look-up alone (`PerakendeBack::stokAra`, quick-sale off, every option on) for a
// piece barcode, the item code a scale label gives, a name part and a text nothing holds:
// through the quick-sale index as the point of sale searches, against the same condition
// without the index (the LIKEs over every row) in the same run.
void BM_Arama(benchmark::State &state)
{
    const QString metinler[] = {barkod(77), QStringLiteral("00077"), QStringLiteral("çay"), QStringLiteral("yokböyleürün")};
    const QString metin = metinler[state.range(0)];
    const Json hepsi{{"ID", -1}};
    const Json secenekler{{"ADI", true}, {"BARKOD", true}, {"KODU", true}, {"MIKTAR_KATSAYI", false},
                          {"SERI_VARYANT_ARAMA", false}};
    PerakendeBack back;
    std::vector<double> dizinli, dizinsiz;
    size_t bulunan = 0, bulunanDizinsiz = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const Json g = QCoro::waitFor(back.stokAra(metin, false, secenekler, hepsi, hepsi));
        dizinli.push_back(msArasi(t0, Clock::now()));
        bulunan = g.size();
        const PerakendeBack::AramaKosulu k = PerakendeBack::aramaKosulu(metin, false, secenekler, hepsi, hepsi, {}, false);
        t0 = Clock::now();
        const auto r = BllStokKartiHs().getAllWithSpecificQuery(k.metin, k.degerler);
        const Json gd = BllViewStokKarti::groupItems(r ? *r : Rows{});
        dizinsiz.push_back(msArasi(t0, Clock::now()));
        bulunanDizinsiz = gd.size();
    }
    if (bulunan != bulunanDizinsiz)
        state.SkipWithError("the index gave other rows than the plain search");
    state.counters["ms"] = medyan(dizinli);
    state.counters["en_kotu_ms"] = *std::max_element(dizinli.begin(), dizinli.end());
    state.counters["dizinsiz_ms"] = medyan(dizinsiz);
    state.counters["hizlanma"] = medyan(dizinsiz) / std::max(1e-6, medyan(dizinli));
    state.counters["grup"] = double(bulunan);
}
BENCHMARK(BM_Arama)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// The split payment's discount on the 150-line sale: the bound UPDATE of DISCOUNT3 over the
// sale's lines and the totals read again (`DetayliOdemePage::indirimKaydet`), against the
// same UPDATE and the lines read back on a raw connection.
void BM_Indirim(benchmark::State &state)
{
    QevSqlite::exec("DELETE FROM M_ORDER_LINE");
    QevSqlite::exec("DELETE FROM M_ARASATIS");
    PerakendeDurumu d;
    d.initState();
    for (int i = 0; i < 4000 && !d.hazir() && !d.kapaniyor(); ++i)
        QCoro::waitFor(QCoro::sleepFor(std::chrono::milliseconds(5)));
    if (!satisHazirla(d)) {
        state.SkipWithError("the point of sale did not start, or the sale could not be made");
        return;
    }
    DetayliOdemePage sayfa(d.kartHesaplari(), d.satirToplamlari(), d.seciliCari(), d.mevcutAraSatis());
    for (int i = 0; i < 2000 && !sayfa.hazir(); ++i)
        QCoro::waitFor(QCoro::sleepFor(std::chrono::milliseconds(5)));
    sqlite3 *db = nullptr;
    sqlite3_open_v2(qPrintable(QevSqlite::databasePath()), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_stmt *yaz = nullptr, *oku = nullptr;
    sqlite3_prepare_v2(db, "update M_ORDER_LINE set DISCOUNT3 = ? where CLIENTREF = ? and ORDFICHEREF = ? and ARA_SATIS_ID=?",
                       -1, &yaz, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM M_ORDER_LINE WHERE CLIENTREF = ? AND ORDFICHEREF = -1 AND ARA_SATIS_ID = ?", -1, &oku,
                       nullptr);
    std::vector<double> program, taban;
    size_t okunan = 0;
    int n = 0;
    for (auto _ : state) {
        const double yuzde = 5 + (++n % 10);
        auto t0 = Clock::now();
        sqlite3_bind_double(yaz, 1, yuzde);
        sqlite3_bind_int64(yaz, 2, kPesinCari);
        sqlite3_bind_int64(yaz, 3, -1);
        sqlite3_bind_int64(yaz, 4, d.araSatisId());
        gercek::adim(yaz);
        sqlite3_bind_int64(oku, 1, kPesinCari);
        sqlite3_bind_int64(oku, 2, d.araSatisId());
        while (sqlite3_step(oku) == SQLITE_ROW)
            okunan += hamSutunlariOku(oku);
        sqlite3_reset(oku);
        taban.push_back(msArasi(t0, Clock::now()));
        t0 = Clock::now();
        QCoro::waitFor(sayfa.indirimKaydet(yuzde + 1));
        program.push_back(msArasi(t0, Clock::now()));
    }
    benchmark::DoNotOptimize(okunan);
    sqlite3_finalize(yaz);
    sqlite3_finalize(oku);
    sqlite3_close(db);
    state.counters["ms"] = medyan(program);
    state.counters["taban_ms"] = medyan(taban);
    state.counters["taban_orani"] = medyan(program) / std::max(1e-6, medyan(taban));
    state.counters["hedef"] = 2;
    state.counters["satir"] = double(sayfa.toplamlar().DETAYLAR.size());
}
BENCHMARK(BM_Indirim)->Unit(benchmark::kMillisecond)->Iterations(10);

// The screen opened as the route opens it, on a company of 200,000 items: the gap meter
// runs from the first event (the page made, shown and started), the first paint of the
// search field (`ilk_boya_ms`: the cashier can scan; goal 300) and the end of the
// start-up (`hazir_ms`), the longest gap of the window meanwhile (goal 100). Medians of
// five openings, the longest gap of the last four (the first's, which also loads what
// any first screen of the process loads, apart: `ilk_acilis_bosluk_ms`); the sale is the
// empty one each opening makes.
void BM_Acilis(benchmark::State &state)
{
    std::vector<double> boyalar, hazirlar, bosluklar;
    for (auto _ : state) {
        QevSqlite::exec("DELETE FROM M_ORDER_LINE");
        QevSqlite::exec("DELETE FROM M_ARASATIS");
        BoslukOlcer olcer;
        QTimer basla;
        basla.setSingleShot(true);
        std::unique_ptr<PerakendePage> sayfa;
        double boya = -1;
        const auto t0 = Clock::now();
        // The first event of the opening: the route makes the page and shows it.
        QObject::connect(&basla, &QTimer::timeout, [&] {
            sayfa = std::make_unique<PerakendePage>();
            struct IlkBoya : QObject
            {
                std::function<void()> f;
                bool eventFilter(QObject *, QEvent *e) override
                {
                    if (e->type() == QEvent::Paint && f)
                        std::exchange(f, {})();
                    return false;
                }
            };
            auto *izci = new IlkBoya;
            izci->setParent(sayfa.get());
            izci->f = [&] { boya = msArasi(t0, Clock::now()); };
            sayfa->aramaAlani()->installEventFilter(izci);
            sayfa->resize(1600, 900);
            sayfa->show();
        });
        basla.start(0);
        while ((!sayfa || !sayfa->durum()->hazir() || boya < 0) && msArasi(t0, Clock::now()) < 20000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (sayfa && sayfa->durum()->kapaniyor())
                break;
        }
        hazirlar.push_back(msArasi(t0, Clock::now()));
        bosluklar.push_back(olcer.durdur());
        boyalar.push_back(boya);
        if (!sayfa || !sayfa->durum()->hazir()) {
            state.SkipWithError("the point of sale did not start");
            break;
        }
        state.PauseTiming();
        sayfa.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["ilk_boya_ms"] = medyan(boyalar);
    state.counters["ilk_boya_ms_siniri"] = 300;
    state.counters["hazir_ms"] = medyan(hazirlar);
    // The process's first opening also loads what every screen loads once (fonts, icons,
    // style sheets): apart.
    state.counters["ilk_acilis_bosluk_ms"] = bosluklar.empty() ? 0 : bosluklar.front();
    state.counters["ilk_acilis_boya_ms"] = boyalar.empty() ? 0 : boyalar.front();
    state.counters["en_uzun_bosluk_ms"] =
        bosluklar.size() < 2 ? 0 : *std::max_element(bosluklar.begin() + 1, bosluklar.end());
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
}
BENCHMARK(BM_Acilis)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OkutmaEkran(benchmark::State &state)
{
    QevSqlite::exec("DELETE FROM M_ORDER_LINE");
    QevSqlite::exec("DELETE FROM M_ARASATIS");
    auto sayfa = std::make_unique<PerakendePage>();
    sayfa->resize(1600, 900);
    sayfa->show();
    PerakendeDurumu &d = *sayfa->durum();
    for (int i = 0; i < 4000 && !d.hazir() && !d.kapaniyor(); ++i)
        QCoro::waitFor(QCoro::sleepFor(std::chrono::milliseconds(5)));
    if (!satisHazirla(d)) {
        state.SkipWithError("the point of sale did not start, or the sale could not be made");
        return;
    }
    // 100 tiles: the hits of a text that is not submitted.
    sayfa->aramaAlani()->setText(QStringLiteral("Un"));
    QCoro::waitFor(d.stokListesiMetod(false, false, QStringLiteral("Un")));
    QCoreApplication::processEvents();
    state.counters["karo"] = sayfa->urunListesi()->satirSayisi();
    std::vector<double> sureler;
    int urun = kSatis;
    BoslukOlcer olcer;
    auto sonraki = Clock::now();
    for (auto _ : state) {
        // Five a second.
        while (Clock::now() < sonraki)
            QCoro::waitFor(QCoro::sleepFor(std::chrono::milliseconds(2)));
        sonraki = Clock::now() + std::chrono::milliseconds(200);
        const int once = sayfa->satirListesi()->satirSayisi();
        const auto t0 = Clock::now();
        d.aramaMetniDegisti(barkod(++urun));
        d.aramaGonder(barkod(urun));
        QCoro::waitFor(d.aramalarBitti());
        while (sayfa->satirListesi()->satirSayisi() == once && msArasi(t0, Clock::now()) < 2000)
            QCoreApplication::processEvents();
        sayfa->satirListesi()->viewport()->repaint();
        sureler.push_back(msArasi(t0, Clock::now()));
    }
    const double bosluk = olcer.durdur();
    sonuclar(state, sureler, bosluk);
    if (g_durumMs > 0) {
        state.counters["ekran_payi_ms"] = medyan(sureler) - g_durumMs;
        state.counters["ekran_payi_ms_siniri"] = 20;
    }
}
BENCHMARK(BM_OkutmaEkran)->Unit(benchmark::kMillisecond)->Iterations(kOkutma);

// A 150-line sale put together from the quick-sale rows (the look-up is the scan's
// benchmark): each row added as a tile tap adds it. The rows of the three sales' items
// are read once, in one pass over the table (the sale is made outside the timing).
bool satisSatirlari(PerakendeDurumu &d, int ilk)
{
    static std::map<std::string, Rows> satirlar;
    if (satirlar.empty()) {
        std::string yer;
        DbParams kodlar;
        for (int i = 1; i <= 3 * kSatis; ++i) {
            yer += i > 1 ? ",?" : "?";
            kodlar.push_back(toStd(barkod(i)));
        }
        const auto r = QevSqlite::query("SELECT * FROM M_VW_ITEMS_HS_TEMP WHERE UNIT_BARCODE IN (" + yer + ")", kodlar);
        if (!r)
            return false;
        for (const Json &s : *r)
            satirlar[QevAlan::duzMetin(s, "UNIT_BARCODE").toStdString()].push_back(s);
    }
    for (int i = ilk; i < ilk + kSatis; ++i) {
        const auto r = satirlar.find(toStd(barkod(i)));
        if (r == satirlar.end() || r->second.size() != 1)
            return false;
        QCoro::waitFor(d.siparisDetayEkle(r->second[0], std::nullopt, std::nullopt, std::nullopt, false));
    }
    return d.satirToplamlari().DETAYLAR.size() == size_t(kSatis);
}

double g_kayitTabanMs = 0;

void BM_KayitTaban(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(qPrintable(QevSqlite::databasePath()), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("no raw connection");
        return;
    }
    sqlite3_exec(db, "PRAGMA synchronous=FULL; CREATE TABLE taban_fis (PK_ID INTEGER PRIMARY KEY, CLIENTREF INTEGER, TOTAL REAL);"
                     "CREATE TABLE taban_satir (PK_ID INTEGER PRIMARY KEY, FIS INTEGER, AMOUNT REAL, PRICE REAL);"
                     "CREATE TABLE taban_tahsilat (PK_ID INTEGER PRIMARY KEY, FIS INTEGER, AMOUNT REAL)",
                 nullptr, nullptr, nullptr);
    std::vector<double> sureler;
    IslemciSureleri cpu;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, "DELETE FROM taban_satir", nullptr, nullptr, nullptr);
        for (int i = 0; i < kSatis; ++i)
            sqlite3_exec(db, "INSERT INTO taban_satir (FIS, AMOUNT, PRICE) VALUES (-1, 1, 5)", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        cpu.basla();
        sqlite3_exec(db, "BEGIN; INSERT INTO taban_fis (CLIENTREF, TOTAL) VALUES (1, 750);"
                         "UPDATE taban_satir SET FIS = last_insert_rowid() WHERE FIS = -1;"
                         "INSERT INTO taban_tahsilat (FIS, AMOUNT) VALUES ((SELECT max(PK_ID) FROM taban_fis), 750); COMMIT",
                     nullptr, nullptr, nullptr);
        sureler.push_back(msArasi(t0, Clock::now()));
        cpu.bitir();
    }
    sqlite3_exec(db, "DROP TABLE taban_fis; DROP TABLE taban_satir; DROP TABLE taban_tahsilat", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    g_kayitTabanMs = medyan(sureler);
    state.counters["ms"] = g_kayitTabanMs;
    cpu.yaz(state);
}
BENCHMARK(BM_KayitTaban)->Unit(benchmark::kMillisecond)->Iterations(kKayit);

// The columns of a table but its key, as "A, B, C".
std::string sutunlar(sqlite3 *db, const char *tablo)
{
    std::string l;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, (std::string("PRAGMA table_info(") + tablo + ")").c_str(), -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        const std::string ad = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
        if (ad != "PK_ID")
            l += (l.empty() ? "\"" : ", \"") + ad + "\"";
    }
    sqlite3_finalize(st);
    return l;
}

qint64 tekSayi(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *st = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

// The save's honest floors on a raw connection (synchronous FULL), each run right after a
// save of the program's and repeating it on the same database: the invoice, its lines and
// its collection the program has just stored, inserted again. `tam`: the honest floor
// with the rest of the work the save must do on top: the customer's balance moved by the
// invoice and again by its collection (in the transaction), and, after it, the held sales
// read for the next one and the hit list read again for the cleared search (the
// quick-sale rows that the tiles show, 100).
class KayitTabani
{
public:
    ~KayitTabani() { sqlite3_close(m_db); }

    bool ac()
    {
        if (sqlite3_open_v2(qPrintable(QevSqlite::databasePath()), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return false;
        sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        m_fisS = sutunlar(m_db, "M_ORDER_FICHE");
        m_satirS = sutunlar(m_db, "M_ORDER_LINE");
        m_tahsilatS = sutunlar(m_db, "M_COLLECTION_PAYMENT");
        m_araS = sutunlar(m_db, "M_ARASATIS");
        return true;
    }

    // The program's save just made, to be repeated: its invoice, that invoice's lines and
    // its collection.
    bool programinKaydi()
    {
        m_fis = tekSayi(m_db, "SELECT max(PK_ID) FROM M_ORDER_FICHE");
        m_tahsilat = tekSayi(m_db, "SELECT max(PK_ID) FROM M_COLLECTION_PAYMENT");
        const qint64 satir = tekSayi(m_db, "SELECT count(*) FROM M_ORDER_LINE WHERE ORDFICHEREF = " + std::to_string(m_fis));
        return m_fis > 0 && m_tahsilat > 0 && satir == kSatis;
    }

    // One save of the floor's: a held sale of 150 lines made as the program found its own
    // (untimed), then the timed save. The milliseconds, or nothing with `hata` set.
    std::optional<double> kaydet(bool tam, IslemciSureleri &cpu, std::string &hata)
    {
        sqlite3 *db = m_db;
        const qint64 once = tekSayi(db, "SELECT max(PK_ID) FROM M_ORDER_LINE");
        const std::string satirKopya = "INSERT INTO M_ORDER_LINE (" + m_satirS + ") SELECT " + m_satirS +
                                       " FROM M_ORDER_LINE WHERE ORDFICHEREF = " + std::to_string(m_fis) + " ORDER BY PK_ID";
        sqlite3_exec(db, ("BEGIN;" + satirKopya + ";UPDATE M_ORDER_LINE SET ORDFICHEREF = -1 WHERE PK_ID > " +
                          std::to_string(once) + ";INSERT INTO M_ARASATIS (" + m_araS + ") SELECT " + m_araS +
                          " FROM M_ARASATIS LIMIT 1;COMMIT")
                             .c_str(),
                     nullptr, nullptr, nullptr);
        const qint64 ara = tekSayi(db, "SELECT max(PK_ID) FROM M_ARASATIS");
        const qint64 bos = tekSayi(db, "SELECT min(PK_ID) FROM M_ARASATIS");
        {
            // Its row holds the JSON of its 150 lines, as the program's held sale does.
            sqlite3_stmt *oku = nullptr, *yaz = nullptr;
            sqlite3_prepare_v2(db, ("SELECT * FROM M_ORDER_LINE WHERE PK_ID > " + std::to_string(once) + " ORDER BY PK_ID DESC").c_str(),
                               -1, &oku, nullptr);
            sqlite3_prepare_v2(db, "UPDATE M_ARASATIS SET DETAYLAR_JSON = ?, GENEL_TOPLAM = ? WHERE PK_ID = ?", -1, &yaz, nullptr);
            double toplam = 0;
            const std::string json = oku ? satirlarJsonu(oku, toplam) : std::string("[]");
            sqlite3_bind_text(yaz, 1, json.c_str(), int(json.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(yaz, 2, toplam);
            sqlite3_bind_int64(yaz, 3, ara);
            gercek::adim(yaz);
            sqlite3_finalize(oku);
            sqlite3_finalize(yaz);
        }
        const auto t0 = Clock::now();
        cpu.basla();
        const std::string bakiye =
            tam ? "; UPDATE M_CLCARD SET DEBIT = IFNULL(DEBIT, 0) + 750, DOVIZLI_BAKIYE = IFNULL(DOVIZLI_BAKIYE, 0) + 750 "
                  "WHERE LOGICALREF = " + std::to_string(kPesinCari)
                : std::string();
        const std::string tahsilatBakiyesi =
            tam ? "; UPDATE M_CLCARD SET CREDIT = IFNULL(CREDIT, 0) + 750, DOVIZLI_BAKIYE = IFNULL(DOVIZLI_BAKIYE, 0) - 750 "
                  "WHERE LOGICALREF = " + std::to_string(kPesinCari)
                : std::string();
        const std::string sql =
            "BEGIN; INSERT INTO M_ORDER_FICHE (" + m_fisS + ") SELECT " + m_fisS + " FROM M_ORDER_FICHE WHERE PK_ID = " +
            std::to_string(m_fis) + "; UPDATE M_ORDER_LINE SET ORDFICHEREF = last_insert_rowid() WHERE PK_ID > " +
            std::to_string(once) + " AND ORDFICHEREF = -1" + bakiye + "; INSERT INTO M_COLLECTION_PAYMENT (" + m_tahsilatS +
            ") SELECT " + m_tahsilatS + " FROM M_COLLECTION_PAYMENT WHERE PK_ID = " + std::to_string(m_tahsilat) +
            tahsilatBakiyesi + "; DELETE FROM M_ARASATIS WHERE PK_ID = " + std::to_string(ara) +
            "; INSERT INTO M_ARASATIS (" + m_araS + ") SELECT " + m_araS + " FROM M_ARASATIS WHERE PK_ID = " +
            std::to_string(bos) + "; COMMIT";
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        // The next sale's lines read: none; with `tam` the held sales and the hit list too.
        std::vector<const char *> okunanlar{"SELECT * FROM M_ORDER_LINE WHERE ORDFICHEREF = -1"};
        if (tam) {
            okunanlar.push_back("SELECT * FROM M_ARASATIS");
            okunanlar.push_back("SELECT * FROM M_VW_ITEMS_HS_TEMP WHERE B2CCODE IN ('1', '2') LIMIT 100");
        }
        for (const char *okunan : okunanlar) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, okunan, -1, &st, nullptr);
            while (st && sqlite3_step(st) == SQLITE_ROW)
                benchmark::DoNotOptimize(hamSutunlariOku(st));
            sqlite3_finalize(st);
        }
        const double ms = msArasi(t0, Clock::now());
        cpu.bitir();
        if (rc != SQLITE_OK) {
            hata = sqlite3_errmsg(db);
            return std::nullopt;
        }
        return ms;
    }

private:
    sqlite3 *m_db = nullptr;
    qint64 m_fis = -1, m_tahsilat = -1;
    std::string m_fisS, m_satirS, m_tahsilatS, m_araS;
};

// F1 on the 150-line sale, and after each save (untimed for the program) its two honest
// floors repeating it, in turn first: the program and its floors on the same database
// state, at the same moment of the machine's disk.
void BM_Kayit(benchmark::State &state)
{
    QevSqlite::exec("DELETE FROM M_ORDER_LINE");
    QevSqlite::exec("DELETE FROM M_ARASATIS");
    Static::ayarlarJsonSistem()["PERAKENDE_VARSAYILAN_ISLEM"] = 1;
    PerakendeDurumu d;
    d.initState();
    for (int i = 0; i < 4000 && !d.hazir() && !d.kapaniyor(); ++i)
        QCoro::waitFor(QCoro::sleepFor(std::chrono::milliseconds(5)));
    KayitTabani taban;
    if (!taban.ac()) {
        state.SkipWithError("no raw connection");
        return;
    }
    std::vector<double> sureler, durust, tamSureler;
    IslemciSureleri cpu, durustCpu, tamCpu;
    int ilk = 1;
    double bosluk = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool hazir = d.hazir() && satisSatirlari(d, ilk);
        // The adds' own writes (the held sale's copy of its lines) end before F1: they
        // are the scans', which the scan's benchmark times.
        QCoro::waitFor(d.araSatisKopyasiBitti());
        ilk = ilk + kSatis > 3 * kSatis ? 1 : ilk + kSatis; // the priced items, again after three sales
        state.ResumeTiming();
        if (!hazir) {
            state.SkipWithError("the sale could not be made");
            break;
        }
        // The gap is the save's own (the sale's 150 adds before it hold the loop by design).
        BoslukOlcer olcer;
        const auto t0 = Clock::now();
        cpu.basla();
        const bool kaydedildi = QCoro::waitFor(d.kaydet(std::nullopt, PerakendeDurumu::odemeKaydi));
        sureler.push_back(msArasi(t0, Clock::now()));
        cpu.bitir();
        bosluk = std::max(bosluk, olcer.durdur());
        if (!kaydedildi) {
            state.SkipWithError("the sale was not stored");
            break;
        }
        state.PauseTiming();
        if (!taban.programinKaydi()) {
            state.SkipWithError("the program's save is not there to repeat");
            break;
        }
        std::string hata;
        const bool durustOnce = sureler.size() % 2 == 1;
        for (const bool tam : {!durustOnce, durustOnce}) {
            const std::optional<double> ms = taban.kaydet(tam, tam ? tamCpu : durustCpu, hata);
            if (!ms)
                break;
            (tam ? tamSureler : durust).push_back(*ms);
        }
        state.ResumeTiming();
        if (!hata.empty()) {
            state.SkipWithError(hata.c_str());
            break;
        }
    }
    const double m = medyan(sureler), dm = medyan(durust), tm = medyan(tamSureler);
    state.counters["ms"] = m;
    cpu.yaz(state);
    state.counters["en_kotu_ms"] = sureler.empty() ? 0 : *std::max_element(sureler.begin(), sureler.end());
    if (g_kayitTabanMs > 0)
        state.counters["taban_orani"] = m / g_kayitTabanMs;
    state.counters["durust_ms"] = dm;
    state.counters["durust_cpu_ms"] = medyan(durustCpu.pencere);
    state.counters["tam_ms"] = tm;
    state.counters["tam_cpu_ms"] = medyan(tamCpu.pencere);
    // Each save against its own floors' repeat of it, the middle of those ratios.
    std::vector<double> durustOranlar, tamOranlar;
    for (size_t i = 0; i < sureler.size() && i < durust.size() && i < tamSureler.size(); ++i) {
        durustOranlar.push_back(sureler[i] / std::max(1e-6, durust[i]));
        tamOranlar.push_back(sureler[i] / std::max(1e-6, tamSureler[i]));
    }
    if (dm > 0)
        state.counters["durust_oran"] = medyan(durustOranlar);
    if (tm > 0)
        state.counters["tam_oran"] = medyan(tamOranlar);
    state.counters["hedef"] = 1.5;
    state.counters["hedef_ms"] = 100;
    state.counters["en_uzun_bosluk_ms"] = bosluk;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
}
BENCHMARK(BM_Kayit)->Unit(benchmark::kMillisecond)->Iterations(kKayit);


} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    const int r = benchCalistir<QApplication>(argc, argv, hazirla);
    g_dialogs.reset();
    return r;
}
