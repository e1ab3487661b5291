// The inspection screen and the conversion job with long lists, over a company of real
// size (200,000 items, 20,000 customers).
//
// A scan into an inspection list of 1,000 lines: a cylinder's serial typed and submitted,
// the card found, its line added and the list read again and redrawn.
//   - `BM_TaramaTaban`: the floor: the look-up that finds the serial is not in the list
//     yet, the raw insert of the line and the line read back whole (every column), what
//     the shown list needs of it; sqlite3 calls on the same connection.
//   - `BM_TaramaEskiTaban`: the floor this benchmark had before: the raw insert and the raw
//     SELECT of every -75 line (the list read again).
//   - `BM_Tarama`: the screen's `tupStokAra`; `oran` against the floor (goal <= 2),
//     `eski_oran` against the old one, and `en_uzun_bosluk_ms`, the longest gap of a 10 ms
//     timer of the window's loop (goal < 100).
//   - `BM_Listele`: the line logic's totals of the 1,000 lines alone; `durust_oran` of
//     `BM_Tarama` is against the old floor plus these totals (a whole reading priced).
// The 2,000th card added to a conversion job that holds 1,999:
//   - `BM_IsSatirTaban`: the honest floor: what adding a card must do where the job keeps
//     its cards one row each: the job's cards looked through for the new card's ID (it is
//     not in the list yet), the card's text written, and that one row inserted raw into
//     the job's table (a prepared sqlite3 statement on the same connection, on its own
//     transaction, as the program's insert is).
//   - `BM_IsTaban`: the old floor: the same job text (2,000 cards) written raw to a file
//     of its own, as the local store writes its file (a whole new file put in place).
//   - `BM_IsEkle`: the screen's `detayEkle`, until the job is stored (the job kept as
//     the program keeps it: its head in the local store, its cards one row each in the
//     local database, so the added card is one row); `oran` against the honest floor
//     (goal <= 2), `eski_oran` against the old one, and `en_uzun_bosluk_ms` (goal < 100).
#include "benchcalistir.h"
#include "taramatabani.h"
#include "business/bllsiparisdetay.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/qevalan.h"
#include "classes/qevdonusumisi.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "models/m_tup_kimlik_karti.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_donusum_degisim/tupkimlikkartidonusumdegisimpage.h"
#include "pages/nivro/tup_kimlik_karti/tup_muayene/tupmuayenepage.h"
#include "qevtestdialogservice.h"
#include "ui/qwtextcontroller.h"

#include <QApplication>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <sqlite3.h>

#include "gercekveri.h"

namespace {
constexpr int kSatir = 1000;
constexpr int kIs = 2000;
constexpr int kTupStok = 2;
using Saat = std::chrono::steady_clock;
double g_taramaTaban = 0;
double g_eskiTaban = 0;
double g_isTaban = 0;
double g_isSatirTaban = 0;
double g_listele = 0;
QString g_klasor;

Json kart(int i)
{
    return Json{{"ID", i},
                {"SERI_NO", "MU-" + std::to_string(i)},
                {"TUP_STOK_ID", kTupStok},
                {"TUP_STOK_ADI", "Oksijen Tüpü 40 L"},
                {"SERI_NO_URETICI", "MK-" + std::to_string(i)},
                {"HAREKET_DURUM_ID", 5},
                {"HAREKET_DURUM_ADI", "Dolu Tüp Girişi"},
                {"SON_DURUM_DEPO_ID", 3},
                {"SON_DURUM_DEPO", "Merkez Depo"},
                {"SON_DURUM_MUSTERI_ID", -1},
                {"TUP_SAHIBI_ID", 1001},
                {"TUP_SAHIBI", "Kaya Market"}};
}

bool hazirla(QTemporaryDir &dir)
{
    g_klasor = dir.path();
    sqlite3 *db = nullptr;
    if (!benchVeritabaniKur(dir.path()) || !(db = QevSqlite::handle())
        || !gercek::urunlerVeCariler(db) || !QCoro::waitFor(BllViewStokKarti().createStokKartiView(false)))
        return false;
    const Json personel{{"ID", 7}, {"AUTH_ID", 1}, {"WAREHOUSE_REF", 3}};
    if (!QCoro::waitFor(QevLocalStorage().setLocalStorageString("personel", QString::fromStdString(personel.dump()))))
        return false;
    bool ok = QevSqlite::exec("UPDATE M_ITEMS SET SPECODE = 'TUP' WHERE LOGICALREF = ?", {kTupStok}).ok();
    ok = ok && gercek::calistir(db, "BEGIN");
    const BaseRepository kartlar("M_TUP_KIMLIK_KARTI");
    for (int i = 1; ok && i <= kSatir + kIs + 200; ++i)
        ok = kartlar.insertOrUpdate(kart(i)).ok();
    // The inspection list: 999 cylinders already scanned.
    const BaseRepository satirlar("M_ORDER_LINE");
    for (int i = 1; ok && i < kSatir; ++i)
        ok = satirlar
                 .insertOrUpdate(Json{{"ORDFICHEREF", -75}, {"CLIENTREF", -1}, {"STOCKREF", kTupStok}, {"UOMREF", 1},
                                      {"TRCODE", 8}, {"AMOUNT", 1.0}, {"PRICE", 0.0}, {"SPECODE", "TUP"},
                                      {"SPECODE2", "MU-" + std::to_string(i)}, {"TUP_BARKOD", "MU-" + std::to_string(i)},
                                      {"TKK_ID", i}, {"TUP_HAREKET_TUR_ID", 102}, {"TH_KISA_KOD", "MUAYENE"},
                                      {"STOCK_NAME", "Oksijen Tüpü 40 L"}, {"VARIANTREF", 0}, {"SITEID", 0},
                                      {"ARA_SATIS_ID", -1}, {"SERI_LOT_ID", -1}})
                 .ok();
    ok = ok && gercek::calistir(db, "COMMIT");
    // The conversion job of 1,999 cards.
    Json detaylar = Json::array();
    for (int i = 1; ok && i < kIs; ++i)
        detaylar.push_back(M_TUP_KIMLIK_KARTI::fromJson(kart(kSatir + i))->toJson());
    const Json is{{"tupSahibi", Json{{"LOGICALREF", -1}, {"DEFINITION_", "Seçmek için tıklayınız.."}}},
                  {"tupStok", Json{{"LOGICALREF", -1}, {"NAME", "Seçmek için tıklayınız.."}}}};
    ok = ok && QCoro::waitFor(QevDonusumIsi::yaz(is, detaylar));
    return ok;
}

void sonEklenenSil(int seri)
{
    QevSqlite::exec("DELETE FROM M_ORDER_LINE WHERE ORDFICHEREF = -75 AND SPECODE2 = ?", {"MU-" + std::to_string(seri)});
}

// The floor of the scan of card `kSatir + kIs + 100`: the new one (yeni) or the old one
// (the list read again).
double taramaTabani(benchmark::State &state, bool yeni)
{
    const int seri = kSatir + kIs + 100;
    const std::string s = "MU-" + std::to_string(seri);
    return taramaTabaniOlc(
        state,
        yeni ? "SELECT 1 FROM M_ORDER_LINE WHERE ORDFICHEREF = -75 AND CLIENTREF = -1 AND STOCKREF = ? AND SITEID = 0 "
                "AND SPECODE2 = ?" : nullptr,
        "INSERT INTO M_ORDER_LINE (ORDFICHEREF, CLIENTREF, STOCKREF, UOMREF, TRCODE, AMOUNT, PRICE, SPECODE, "
        "SPECODE2, TUP_BARKOD, TKK_ID, TUP_HAREKET_TUR_ID, TH_KISA_KOD, STOCK_NAME) "
        "VALUES (-75, -1, ?, 1, 8, 1.0, 0.0, 'TUP', ?, ?, ?, 102, 'MUAYENE', 'Oksijen Tüpü 40 L')",
        yeni ? nullptr : "SELECT * FROM M_ORDER_LINE WHERE ORDFICHEREF = -75",
        [&s](sqlite3_stmt *v) {
            sqlite3_bind_int(v, 1, kTupStok);
            sqlite3_bind_text(v, 2, s.c_str(), -1, SQLITE_TRANSIENT);
        },
        [&s, seri](sqlite3_stmt *e) {
            sqlite3_bind_int(e, 1, kTupStok);
            sqlite3_bind_text(e, 2, s.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(e, 3, s.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(e, 4, seri);
        },
        [](sqlite3_stmt *) {}, [seri] { sonEklenenSil(seri); });
}

void BM_TaramaTaban(benchmark::State &state) { g_taramaTaban = taramaTabani(state, true); }
void BM_TaramaEskiTaban(benchmark::State &state) { g_eskiTaban = taramaTabani(state, false); }

void BM_Tarama(benchmark::State &state)
{
    QevTestDialogService dialogs;
    auto sayfa = std::make_unique<TupMuayenePage>(1);
    sayfa->resize(480, 900);
    sayfa->show();
    QSignalSpy ilk(sayfa.get(), &TupMuayenePage::listelendi);
    ilk.wait(10000);
    double toplam = 0, bosluk = 0;
    int n = 0;
    for (auto _ : state) {
        const int seri = kSatir + kIs + 100;
        sayfa->aramaMetni()->setText(QStringLiteral("MU-%1").arg(seri));
        BoslukOlcer olcer;
        const auto t0 = Saat::now();
        QCoro::waitFor(sayfa->tupStokAra());
        QCoreApplication::processEvents();
        toplam += msArasi(t0, Saat::now());
        bosluk = std::max(bosluk, olcer.durdur());
        ++n;
        state.PauseTiming();
        sonEklenenSil(seri);
        QCoro::waitFor(sayfa->detayListele());
        state.ResumeTiming();
    }
    const double ort = toplam / std::max(1, n);
    state.counters["satir"] = double(sayfa->satirlar().size());
    state.counters["ms"] = ort;
    state.counters["taban_ms"] = g_taramaTaban;
    state.counters["oran"] = g_taramaTaban > 0 ? ort / g_taramaTaban : 0;
    state.counters["hedef"] = 2;
    state.counters["eski_taban_ms"] = g_eskiTaban;
    state.counters["eski_oran"] = g_eskiTaban > 0 ? ort / g_eskiTaban : 0;
    state.counters["en_uzun_bosluk_ms"] = bosluk;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
    state.counters["durust_oran"] = g_eskiTaban + g_listele > 0 ? ort / (g_eskiTaban + g_listele) : 0;
}

void BM_Listele(benchmark::State &state)
{
    BllSiparisDetay detay;
    auto oku = [](BllSiparisDetay *d) -> QCoro::Task<size_t> {
        auto t = d->detayListele("ORDFICHEREF = -75", 8);
        const DbResult<LINE_DETAILS> r = co_await std::move(t);
        co_return r ? r->DETAYLAR.size() : 0;
    };
    double toplam = 0;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = Saat::now();
        benchmark::DoNotOptimize(QCoro::waitFor(oku(&detay)));
        toplam += msArasi(t0, Saat::now());
        ++n;
    }
    g_listele = toplam / std::max(1, n);
}

void BM_IsTaban(benchmark::State &state)
{
    Json is = QevLocalStorage().getLocalStorageJson().value_or(Json::object());
    is["detaylar"].push_back(M_TUP_KIMLIK_KARTI::fromJson(kart(kSatir + kIs))->toJson());
    const QByteArray metin = QByteArray::fromStdString(is.dump());
    double toplam = 0;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = Saat::now();
        QSaveFile f(g_klasor + QStringLiteral("/is.json"));
        f.open(QIODevice::WriteOnly);
        f.write(metin);
        f.commit();
        toplam += msArasi(t0, Saat::now());
        ++n;
    }
    g_isTaban = toplam / std::max(1, n);
}

void BM_IsSatirTaban(benchmark::State &state)
{
    const Json is = QevLocalStorage().getLocalStorageJson().value_or(Json::object());
    const Json kartlar = QevAlan::deger(is, "detaylar");
    const Json yeni = M_TUP_KIMLIK_KARTI::fromJson(kart(kSatir + kIs))->toJson();
    sqlite3 *db = QevSqlite::handle();
    sqlite3_stmt *ekle = nullptr;
    if (!kartlar.is_array() || kartlar.size() != size_t(kIs - 1)
        || sqlite3_prepare_v2(db, "INSERT INTO TUP_DONUSUM_KARTI (KART) VALUES (?)", -1, &ekle, nullptr) != SQLITE_OK) {
        state.SkipWithError("the job is not kept in rows");
        return;
    }
    const qint64 id = kSatir + kIs;
    double toplam = 0;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = Saat::now();
        bool listede = false;
        for (const Json &k : kartlar)
            listede = listede || k["ID"].get<qint64>() == id;
        const std::string metin = yeni.dump();
        sqlite3_bind_text(ekle, 1, metin.c_str(), int(metin.size()), SQLITE_TRANSIENT);
        const bool yazildi = !listede && sqlite3_step(ekle) == SQLITE_DONE;
        sqlite3_reset(ekle);
        toplam += msArasi(t0, Saat::now());
        ++n;
        state.PauseTiming();
        if (!yazildi) {
            state.SkipWithError("the card was not stored");
            break;
        }
        gercek::calistir(db, "DELETE FROM TUP_DONUSUM_KARTI WHERE SIRA = (SELECT MAX(SIRA) FROM TUP_DONUSUM_KARTI)");
        state.ResumeTiming();
    }
    sqlite3_finalize(ekle);
    g_isSatirTaban = toplam / std::max(1, n);
    state.counters["ms"] = g_isSatirTaban;
}

void BM_IsEkle(benchmark::State &state)
{
    QevTestDialogService dialogs;
    auto sayfa = std::make_unique<TupKimlikKartiDonusumDegisimPage>(TupKimlikKartiDonusumDegisimPageEnum::donusum);
    sayfa->resize(480, 900);
    sayfa->show();
    QCoreApplication::processEvents();
    const Json yeni = kart(kSatir + kIs);
    double toplam = 0, bosluk = 0;
    int n = 0;
    for (auto _ : state) {
        BoslukOlcer olcer;
        const auto t0 = Saat::now();
        QCoro::waitFor(sayfa->detayEkle(yeni));
        toplam += msArasi(t0, Saat::now());
        bosluk = std::max(bosluk, olcer.durdur());
        ++n;
        state.PauseTiming();
        QCoro::waitFor(sayfa->detayCikar(int(sayfa->kartlar().size()) - 1));
        state.ResumeTiming();
    }
    const double ort = toplam / std::max(1, n);
    state.counters["kart"] = double(sayfa->kartlar().size() + 1);
    state.counters["ms"] = ort;
    state.counters["taban_ms"] = g_isSatirTaban;
    state.counters["oran"] = g_isSatirTaban > 0 ? ort / g_isSatirTaban : 0;
    state.counters["hedef"] = 2;
    state.counters["eski_taban_ms"] = g_isTaban;
    state.counters["eski_oran"] = g_isTaban > 0 ? ort / g_isTaban : 0;
    state.counters["en_uzun_bosluk_ms"] = bosluk;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
}
} // namespace

BENCHMARK(BM_TaramaTaban)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_TaramaEskiTaban)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_Listele)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_Tarama)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_IsSatirTaban)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_IsTaban)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_IsEkle)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, hazirla);
}
