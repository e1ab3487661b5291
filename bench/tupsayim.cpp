// The cylinder count of a depot with 20,000 expected cylinders, over a company of real
// size (200,000 items, 20,000 customers), scanned with 100, 5,000 and 20,000 lines already
// counted (the argument: the lines there with the scanned one).
//   - `BM_TaramaTaban`: the floor of a scan: the raw insert of the line, the look-up that
//     finds the serial is not counted yet (a cylinder enters the list once) and the line
//     read back whole (every column), what the shown list needs of it; sqlite3 calls on
//     the same connection.
//   - `BM_TaramaEskiTaban`: the floor this benchmark had before: the raw insert and the raw
//     SELECT of every -70 line of the place (every column read), the list read again.
//   - `BM_Tarama`: the scan through the count screen's `tupStokAra` (card search, status
//     against the expected serials, line add, the shown list brought up to date and
//     redrawn); `oran` against the floor (goal <= 2), `eski_oran` against the old one,
//     `ms`, `en_uzun_bosluk_ms` (goal < 100); at 20,000 lines `buyume`, its time over the
//     time at 100 lines (goal <= 1.3).
//   - `BM_BolumTaban`: one `unordered_set` pass over the same serials (the counted ones
//     put in a set, the expected ones looked up).
//   - `BM_Bolum`: the approval's split of the 20,000 expected cards and 5,000 lines;
//     `oran` against that pass (goal <= 1.5).
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "taramatabani.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/qevalan.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "pages/nivro/tup_kimlik_karti/sayim/tupkimlikkartisayimonaypage.h"
#include "pages/nivro/tup_kimlik_karti/sayim/tupkimlikkartisayimback.h"
#include "pages/nivro/tup_kimlik_karti/sayim/tupkimlikkartisayimpage.h"
#include "qevtestdialogservice.h"
#include "ui/qwtextcontroller.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unordered_set>

#include "gercekveri.h"

namespace {
constexpr int kBeklenen = 20000;
constexpr int kTaranan = 5000;
constexpr int kTupStok = 2;
constexpr int kDepo = 3;
using Saat = std::chrono::steady_clock;
std::map<int64_t, double> g_taramaTaban, g_eskiTaban, g_taramaMs;
double g_bolumTaban = 0;
QByteArray g_beklenenGovde;
std::vector<Json> g_beklenen;
std::vector<M_ORDER_LINE> g_satirlar;

std::string seri(int i) { return "SY-" + std::to_string(i); }
// The serial of a counted line that is not a card of the company (found in no search).
std::string yabanci(int i) { return "YB-" + std::to_string(i); }

Json kart(int i)
{
    return Json{{"ID", i},           {"SERI_NO", seri(i)},           {"TUP_STOK_ID", kTupStok},  {"TUP_STOK_ADI", "Oksijen Tüpü 40 L"},
                {"HAREKET_DURUM_ID", 5}, {"SON_DURUM_DEPO_ID", kDepo}, {"SON_DURUM_DEPO", "Merkez Depo"},
                {"SON_DURUM_MUSTERI_ID", -1}};
}

Json satir(int i)
{
    return Json{{"ORDFICHEREF", -70}, {"CLIENTREF", -1},  {"STOCKREF", kTupStok}, {"UOMREF", 1},  {"TRCODE", 8},
                {"AMOUNT", 1.0},      {"PRICE", 0.0},     {"SPECODE", "TUP"},     {"SPECODE2", seri(i)},
                {"TUP_BARKOD", seri(i)}, {"TKK_ID", i},   {"TUP_HAREKET_TUR_ID", 102}, {"TH_KISA_KOD", "MUAYENE"},
                {"STOCK_NAME", "Oksijen Tüpü 40 L"}, {"VARIANTREF", 0}, {"SITEID", 0}, {"ARA_SATIS_ID", -1},
                {"SERI_LOT_ID", -1}, {"TUP_SAYIM_DURUM", 1}, {"TUP_SAYIM_YAPILAN_ISLEM", 1},
                {"TUP_SAYIM_YENI_DEPO", kDepo}, {"TUP_SAYIM_YENI_CARI", -1}, {"LINEEXP", "Merkez Depo"}};
}

bool hazirla(QTemporaryDir &dir)
{
    sqlite3 *db = nullptr;
    if (!benchVeritabaniKur(dir.path()) || !(db = QevSqlite::handle())
        || !gercek::urunlerVeCariler(db) || !QCoro::waitFor(BllViewStokKarti().createStokKartiView(false)))
        return false;
    bool ok = gercek::calistir(db, "BEGIN");
    const BaseRepository kartlar("M_TUP_KIMLIK_KARTI");
    const BaseRepository satirlar("M_ORDER_LINE");
    Json liste = Json::array();
    for (int i = 1; ok && i <= kBeklenen + kTaranan; ++i) {
        ok = kartlar.insertOrUpdate(kart(i)).ok();
        if (i <= kBeklenen) {
            liste.push_back(kart(i));
            g_beklenen.push_back(kart(i));
        }
    }
    // 4,999 lines already counted: half expected, half not.
    for (int i = 1; ok && i < kTaranan; ++i) {
        const int k = i % 2 ? i : kBeklenen + i;
        Json s = satir(k);
        s["TUP_SAYIM_DURUM"] = k <= kBeklenen ? 1 : 2;
        ok = satirlar.insertOrUpdate(s).ok();
        g_satirlar.push_back(*M_ORDER_LINE::fromJson(s));
    }
    ok = ok && gercek::calistir(db, "COMMIT");
    g_satirlar.push_back(*M_ORDER_LINE::fromJson(satir(kBeklenen + kTaranan)));
    g_beklenenGovde = QByteArray::fromStdString(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", liste}}.dump());
    return ok;
}

void sonEklenenSil(int k) { QevSqlite::exec("DELETE FROM M_ORDER_LINE WHERE ORDFICHEREF = -70 AND SPECODE2 = ?", {seri(k)}); }

// The place's count holds `n` - 1 lines, half of them expected cards, half cylinders of no
// card (set once for each argument).
void sayilanlariKur(int n)
{
    static int kurulu = -1;
    if (kurulu == n)
        return;
    kurulu = n;
    sqlite3 *db = QevSqlite::handle();
    gercek::calistir(db, "BEGIN");
    QevSqlite::exec("DELETE FROM M_ORDER_LINE WHERE ORDFICHEREF = -70");
    const BaseRepository satirlar("M_ORDER_LINE");
    for (int i = 1; i < n; ++i) {
        Json s = satir(i);
        if (i % 2 == 0) {
            s["SPECODE2"] = s["TUP_BARKOD"] = yabanci(i);
            s["TUP_SAYIM_DURUM"] = 2;
        }
        satirlar.insertOrUpdate(s);
    }
    gercek::calistir(db, "COMMIT");
}

const char *const kEkle = "INSERT INTO M_ORDER_LINE (ORDFICHEREF, CLIENTREF, STOCKREF, UOMREF, TRCODE, AMOUNT, PRICE, SPECODE, "
                          "SPECODE2, TUP_BARKOD, TKK_ID, TUP_HAREKET_TUR_ID, TH_KISA_KOD, STOCK_NAME, TUP_SAYIM_DURUM, "
                          "TUP_SAYIM_YAPILAN_ISLEM, TUP_SAYIM_YENI_DEPO, TUP_SAYIM_YENI_CARI) "
                          "VALUES (-70, -1, ?, 1, 8, 1.0, 0.0, 'TUP', ?, ?, ?, 102, 'MUAYENE', 'Oksijen Tüpü 40 L', 2, 1, ?, -1)";

// The floor of the scan of card `kBeklenen + kTaranan` into a count of `n` lines: the new
// one (yeni) or the old one (the list read again).
double taramaTabani(benchmark::State &state, int n, bool yeni)
{
    sayilanlariKur(n);
    const int k = kBeklenen + kTaranan;
    const std::string s = seri(k);
    return taramaTabaniOlc(
        state,
        yeni ? "SELECT 1 FROM M_ORDER_LINE WHERE ORDFICHEREF = -70 AND CLIENTREF = -1 AND STOCKREF = ? AND SITEID = 0 "
                "AND SPECODE2 = ?" : nullptr,
        kEkle, yeni ? nullptr : "SELECT * FROM M_ORDER_LINE WHERE ORDFICHEREF = -70 and TUP_SAYIM_YENI_DEPO = ?",
        [&s](sqlite3_stmt *v) {
            sqlite3_bind_int(v, 1, kTupStok);
            sqlite3_bind_text(v, 2, s.c_str(), -1, SQLITE_TRANSIENT);
        },
        [&s, k](sqlite3_stmt *e) {
            sqlite3_bind_int(e, 1, kTupStok);
            sqlite3_bind_text(e, 2, s.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(e, 3, s.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(e, 4, k);
            sqlite3_bind_int(e, 5, kDepo);
        },
        [](sqlite3_stmt *o) { sqlite3_bind_int(o, 1, kDepo); }, [k] { sonEklenenSil(k); });
}

void BM_TaramaTaban(benchmark::State &state)
{
    const int n = int(state.range(0));
    g_taramaTaban[n] = taramaTabani(state, n, true);
    state.counters["satir"] = n;
}

void BM_TaramaEskiTaban(benchmark::State &state)
{
    const int n = int(state.range(0));
    g_eskiTaban[n] = taramaTabani(state, n, false);
    state.counters["satir"] = n;
}

void BM_Tarama(benchmark::State &state)
{
    const int n = int(state.range(0));
    sayilanlariKur(n);
    BenchSunucu sv([](RestDouble &d) {
        d.setDefault(QStringLiteral("/api/TupKimlikKarti/TupKimlikKartiAra"), RestReply(200, g_beklenenGovde));
    });
    QCoro::waitFor(QevLocalStorage().storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.adres())}}));
    QevTestDialogService dialogs;
    auto sayfa = std::make_unique<TupKimlikKartiSayimPage>(Json{{"NR", kDepo}, {"NAME", "Merkez Depo"}}, std::nullopt);
    QSignalSpy geldi(sayfa.get(), &TupKimlikKartiSayimPage::beklenenlerYuklendi);
    sayfa->resize(900, 900);
    sayfa->show();
    geldi.wait(30000);
    const int k = kBeklenen + kTaranan;
    double toplam = 0, bosluk = 0;
    int adet = 0;
    size_t gosterilen = 0;
    for (auto _ : state) {
        sayfa->aramaMetni()->setText(QString::fromStdString(seri(k)));
        BoslukOlcer olcer;
        const auto t0 = Saat::now();
        QCoro::waitFor(sayfa->tupStokAra());
        QCoreApplication::processEvents();
        toplam += msArasi(t0, Saat::now());
        bosluk = std::max(bosluk, olcer.durdur());
        gosterilen = sayfa->sayilanlar().DETAYLAR.size();
        ++adet;
        state.PauseTiming();
        sonEklenenSil(k);
        QCoro::waitFor(sayfa->detayListele());
        state.ResumeTiming();
    }
    if (gosterilen != size_t(n))
        state.SkipWithError("the scan did not show its line");
    const double ort = toplam / std::max(1, adet);
    g_taramaMs[n] = ort;
    const double taban = g_taramaTaban[n], eski = g_eskiTaban[n];
    state.counters["beklenen"] = double(sayfa->beklenenler().size());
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

void BM_BolumTaban(benchmark::State &state)
{
    double toplam = 0;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = Saat::now();
        std::unordered_set<QString, QStringHash> sayilan;
        sayilan.reserve(g_satirlar.size());
        for (const M_ORDER_LINE &d : g_satirlar)
            sayilan.insert(QevAlan::duzMetin(d.get("SPECODE2")));
        size_t eksik = 0;
        for (const Json &k : g_beklenen)
            eksik += sayilan.count(QevAlan::duzMetin(k, "SERI_NO")) ? 0 : 1;
        benchmark::DoNotOptimize(eksik);
        toplam += msArasi(t0, Saat::now());
        ++n;
    }
    g_bolumTaban = toplam / std::max(1, n);
}

void BM_Bolum(benchmark::State &state)
{
    double toplam = 0;
    int n = 0;
    size_t sistem = 0;
    for (auto _ : state) {
        const auto t0 = Saat::now();
        const auto b = TupKimlikKartiSayimOnayPage::init(g_beklenen, g_satirlar);
        sistem = b.sistemTupleri.size();
        benchmark::DoNotOptimize(sistem);
        toplam += msArasi(t0, Saat::now());
        ++n;
    }
    const double ort = toplam / std::max(1, n);
    state.counters["sistem"] = double(sistem);
    state.counters["ms"] = ort;
    state.counters["taban_ms"] = g_bolumTaban;
    state.counters["oran"] = g_bolumTaban > 0 ? ort / g_bolumTaban : 0;
    state.counters["hedef"] = 1.5;
}
} // namespace

// Each size: its floors first, then the scan, so the ratios of one size read that size's floors.
BENCHMARK(BM_TaramaTaban)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_TaramaEskiTaban)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_Tarama)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_TaramaTaban)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_TaramaEskiTaban)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_Tarama)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_TaramaTaban)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_TaramaEskiTaban)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_Tarama)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_BolumTaban)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_Bolum)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, hazirla);
}
