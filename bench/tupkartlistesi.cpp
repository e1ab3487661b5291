// The cylinder card list over 250,000 cards of the local table, every row as wide as its
// table, in 40 cylinder stocks, last test dates (days) spread over 2016–2031 (the clock at
// 1 June 2026: about two thirds come within the 90 days, in some 3,800 days).
//
//   - `BM_ListeTaban`: the floor of the list's empty search: the screen's own statement run
//     with raw sqlite3 calls, every column of every row read, plus the bare grid (the same
//     report table, the same columns, grouped by stock with a plain title) given those rows
//     as a row store made beforehand.
//   - `BM_ListeDurustTaban`: the honest floor: the same, with the raw read keeping what it
//     reads, as any list the grid shows must (each cell's kind and eight bytes written into
//     its column, each text copied after its length into one buffer), the floor above only
//     adds the values up.
//   - `BM_Liste`: the screen's empty search, from the Enter until its rows are in the grid
//     grouped by stock (the read on a worker into the row store, the grid). `oran` against
//     the floor (goal <= 1.5); `en_uzun_bosluk_ms` the longest gap between two ticks of a
//     10 ms timer of the window's loop meanwhile (goal < 100); `durust_oran` against the
//     honest floor.
//   - `BM_TestTarihiTaban`: `std::sort` over the 250,000 dates parsed beforehand (the old
//     floor, `eski_oran`); `BM_TestTarihiDurustTaban`, the honest floor: the dates read
//     from the store's texts by their digits, the whole-day cut and the sort of what is
//     left, by date and place; `BM_TestTarihi`: the near-test-date narrowing and sort (the
//     dates read from the store's texts, the whole-day cut, the sort). `oran` against the
//     honest floor (goal <= 1.5).
//   - `BM_TestTarihiListesi`: the near-test-date screen's search end to end, with its gap
//     (goal < 100 ms).
#include "benchcalistir.h"
#include "business/blltupkimlikkarti.h"
#include "classes/qevalan.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsqliteisci.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_kartlari/tupkimlikkartlaripage.h"
#include "ui/advancedtable/groupitemmodel.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwcell.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <sqlite3.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kKart = 250000;
constexpr int kStok = 40;
const QDateTime kSimdi(QDate(2026, 6, 1), QTime(10, 0));

double g_listeTaban = 0, g_listeDurustTaban = 0, g_testTaban = 0, g_testDurustTaban = 0;

std::string tarih(int r)
{
    // A test date is a day: spread over 2016-01-01 … 2031-12-31.
    const QDate d = QDate(2016, 1, 1).addDays((qint64(r) * 7919) % 5844);
    char b[40];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d 00:00:00.000", d.year(), d.month(), d.day());
    return b;
}

bool kartlariYaz()
{
    sqlite3 *db = QevSqlite::handle();
    const auto rows = QevSqlite::query("SELECT name, lower(type) AS type FROM pragma_table_info('M_TUP_KIMLIK_KARTI')");
    if (!rows)
        return false;
    std::vector<std::pair<std::string, std::string>> s;
    for (const Json &r : *rows)
        if (r["name"] != "PK_ID")
            s.emplace_back(r["name"].get<std::string>(), r["type"].get<std::string>());
    std::string sql = "INSERT INTO M_TUP_KIMLIK_KARTI (", isaret;
    for (size_t i = 0; i < s.size(); ++i) {
        sql += (i ? "," : "") + QevSqlite::quoteName(s[i].first);
        isaret += i ? ",?" : "?";
    }
    sql += ") VALUES (" + isaret + ")";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int r = 0; r < kKart; ++r) {
        for (size_t i = 0; i < s.size(); ++i) {
            const std::string &ad = s[i].first, &tip = s[i].second;
            const int k = int(i) + 1;
            std::string metin;
            if (ad == "ID")
                sqlite3_bind_int64(st, k, r + 1);
            else if (ad == "TUP_STOK_ID")
                sqlite3_bind_int64(st, k, 1900 + r % kStok);
            else if (ad == "SERI_NO")
                metin = "TS" + std::to_string(1000000 + r);
            else if (ad == "TUP_STOK_ADI")
                metin = "OKSİJEN TÜPÜ " + std::to_string(r % kStok) + " L";
            else if (ad == "SON_TEST_TARIHI")
                metin = tarih(r);
            else if (tip.find("int") != std::string::npos || tip == "smallint")
                sqlite3_bind_int64(st, k, (r + int(i)) % 300);
            else if (tip == "double")
                sqlite3_bind_double(st, k, (r % 97) * 1.5);
            else if (tip == "datetime")
                metin = "2024-03-01 00:00:00.000";
            else
                metin = "METIN " + std::to_string(r % 50);
            if (!metin.empty())
                sqlite3_bind_text(st, k, metin.c_str(), int(metin.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(st) != SQLITE_DONE)
            return false;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The screen's statement of the empty search with its filters left out.
std::pair<std::string, DbParams> bosArama()
{
    BllTupKimlikKarti bll;
    TupKimlikKartiAraSecenekleri s;
    s.parametreler = TupKimlikKartlariPage::aramaAlanlari();
    s.takeDahil = false;
    auto q = bll.tupKimlikKartiAraSorgusu(QString(), s);
    return {bll.specificQuerySql(q->first, false), q->second};
}

// The columns of the screen, grouped by stock with a plain title.
QwAdvancedTable *yalinTablo()
{
    std::vector<QwCell> c;
    for (const auto &[baslik, alan] : std::vector<std::pair<const char *, const char *>>{
             {"Seri No", "SERI_NO"}, {"Tüp Stok", "TUP_STOK_ADI"}, {"Seri No Ürt.", "SERI_NO_URETICI"},
             {"Son Durum Müş.", "SON_DURUM_MUSTERI"}, {"Son Hareket", "HAREKET_DURUM_ADI"},
             {"Tüp Sahibi", "TUP_SAHIBI"}, {"Son Durum Depo", "SON_DURUM_DEPO"}, {"Barkod", "SON_DURUM_DEPO"}}) {
        QwCell h = QwCell::sutun(QString::fromUtf8(baslik), alan);
        if (std::string_view(alan) == "TUP_STOK_ADI") {
            h.groupedAtStart = true;
            h.groupTitleBuilder = QwGroupTitleBuilder{[](const GroupItemModel &g) -> QWidget * {
                return new QLabel(g.rows.empty() ? QString() : QevAlan::jsonMetni(QevAlan::deger(g.rows.front(), "TUP_STOK_ADI")));
            }, true};
        }
        c.push_back(h);
    }
    QwAdvancedTable::Secenekler ts;
    ts.rows = std::make_shared<std::vector<Json>>();
    ts.columns = std::make_shared<std::vector<QwCell>>(std::move(c));
    return new QwAdvancedTable(ts);
}

double hamOkuma(const std::pair<std::string, DbParams> &q)
{
    const auto t0 = Clock::now();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(QevSqlite::handle(), q.first.c_str(), -1, &st, nullptr);
    size_t bayt = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        bayt += hamSutunlariOku(st);
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(bayt);
    return msArasi(t0, Clock::now());
}

// The raw read keeping every value it reads (see the header); the bytes kept.
double hamOkuVeTut(const std::pair<std::string, DbParams> &q)
{
    const auto t0 = Clock::now();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(QevSqlite::handle(), q.first.c_str(), -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    std::vector<std::vector<uint8_t>> turler(static_cast<size_t>(n));
    std::vector<std::vector<uint64_t>> degerler(static_cast<size_t>(n));
    std::string havuz;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < n; ++c) {
            const int tur = sqlite3_column_type(st, c);
            uint64_t deger = 0;
            if (tur == SQLITE_INTEGER) {
                deger = uint64_t(sqlite3_column_int64(st, c));
            } else if (tur == SQLITE_FLOAT) {
                const double d = sqlite3_column_double(st, c);
                std::memcpy(&deger, &d, sizeof d);
            } else if (tur == SQLITE_TEXT) {
                const auto *m = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
                const auto boy = uint32_t(sqlite3_column_bytes(st, c));
                deger = havuz.size();
                havuz.append(reinterpret_cast<const char *>(&boy), sizeof boy);
                havuz.append(m, boy);
            }
            turler[size_t(c)].push_back(uint8_t(tur));
            degerler[size_t(c)].push_back(deger);
        }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(havuz.size());
    benchmark::DoNotOptimize(degerler.data());
    return msArasi(t0, Clock::now());
}

void listeTaban(benchmark::State &state, bool durust, double &sonuc)
{
    const auto q = bosArama();
    auto depo = QevSqliteIsci::isciSorgusuDeposu(q.first, q.second);
    if (!depo) {
        state.SkipWithError("the cards could not be read");
        return;
    }
    std::shared_ptr<const QevSatirDeposu> kartlar = std::move(*depo);
    QWidget pencere;
    pencere.resize(1200, 800);
    QwAdvancedTable *t = yalinTablo();
    t->setParent(&pencere);
    t->resize(1200, 800);
    pencere.show();
    double toplam = 0;
    for (auto _ : state) {
        double ms = durust ? hamOkuVeTut(q) : hamOkuma(q);
        const auto t0 = Clock::now();
        t->setDepo(kartlar);
        ms += msArasi(t0, Clock::now());
        toplam += ms;
        state.PauseTiming();
        t->setDepo(std::make_shared<const QevSatirDeposu>());
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    sonuc = toplam / double(state.iterations());
    state.counters["ms"] = sonuc;
}

void BM_ListeTaban(benchmark::State &state) { listeTaban(state, false, g_listeTaban); }
void BM_ListeDurustTaban(benchmark::State &state) { listeTaban(state, true, g_listeDurustTaban); }

// One search of a shown screen, until its rows are in the grid; its time and longest gap.
std::pair<double, double> aramaOlc(TupKimlikKartlariPage *p)
{
    QEventLoop dongu;
    const auto bag = QObject::connect(p, &TupKimlikKartlariPage::arandi, &dongu, &QEventLoop::quit);
    BoslukOlcer bosluk;
    const auto t0 = Clock::now();
    p->tupKimlikKartiAra();
    if (p->aramaSuruyor())
        dongu.exec();
    const double ms = msArasi(t0, Clock::now());
    const double gap = bosluk.durdur();
    QObject::disconnect(bag);
    return {ms, gap};
}

void ekranOlc(benchmark::State &state, TupKimlikKartlariPageEnum tur, double taban, double durustTaban = 0)
{
    auto *p = new TupKimlikKartlariPage(0, Json::array(), tur);
    p->resize(1200, 800);
    p->show();
    while (p->aramaSuruyor())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    double toplam = 0, enUzun = 0;
    size_t satir = 0;
    for (auto _ : state) {
        const auto [ms, gap] = aramaOlc(p);
        toplam += ms;
        enUzun = std::max(enUzun, gap);
        satir = p->tablo()->getDataSource().size();
    }
    delete p;
    const double ms = toplam / double(state.iterations());
    state.counters["ms"] = ms;
    state.counters["satir"] = double(satir);
    state.counters["en_uzun_bosluk_ms"] = enUzun;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
    if (taban > 0) {
        state.counters["oran"] = ms / taban;
        state.counters["hedef"] = 1.5;
    }
    if (durustTaban > 0)
        state.counters["durust_oran"] = ms / durustTaban;
}

void BM_Liste(benchmark::State &state)
{
    ekranOlc(state, TupKimlikKartlariPageEnum::tupListesi, g_listeTaban, g_listeDurustTaban);
}

void BM_TestTarihiListesi(benchmark::State &state)
{
    ekranOlc(state, TupKimlikKartlariPageEnum::testTarihiYaklasanTupListesi, 0);
}

std::shared_ptr<const QevSatirDeposu> &kartDeposu()
{
    static std::shared_ptr<const QevSatirDeposu> d = [] {
        const auto q = bosArama();
        auto r = QevSqliteIsci::isciSorgusuDeposu(q.first, q.second);
        return r ? std::shared_ptr<const QevSatirDeposu>(std::move(*r)) : std::make_shared<const QevSatirDeposu>();
    }();
    return d;
}

void BM_TestTarihiTaban(benchmark::State &state)
{
    const QevSatirDeposu &d = *kartDeposu();
    const int c = d.sutun("SON_TEST_TARIHI");
    std::vector<std::pair<qint64, int>> tarihler;
    for (size_t i = 0; i < d.satirSayisi(); ++i) {
        QString m = QString::fromUtf8(d.hucre(i, c).metin.data(), qsizetype(d.hucre(i, c).metin.size()));
        m.replace(QLatin1Char(' '), QLatin1Char('T'));
        tarihler.emplace_back(QDateTime::fromString(m, Qt::ISODateWithMs).toMSecsSinceEpoch(), int(i));
    }
    double toplam = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto kopya = tarihler;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        std::sort(kopya.begin(), kopya.end());
        toplam += msArasi(t0, Clock::now());
        benchmark::DoNotOptimize(kopya.data());
    }
    g_testTaban = toplam / double(state.iterations());
    state.counters["ms"] = g_testTaban;
}

// A date of the store's text ("yyyy-MM-dd HH:mm:ss" and what of it is given) in ms from
// the start of the Julian days, the least reading of it: digits at their places.
qint64 tarihMs(std::string_view t)
{
    auto s = [&t](size_t b, size_t n) {
        int d = 0;
        for (size_t i = b; i < b + n && i < t.size(); ++i)
            d = d * 10 + (t[i] - '0');
        return d;
    };
    if (t.size() < 10)
        return QDate(1970, 1, 1).toJulianDay() * 86400000;
    const qint64 gun = QDate(s(0, 4), s(5, 2), s(8, 2)).toJulianDay();
    const qint64 ms = t.size() >= 16 ? (s(11, 2) * 3600 + s(14, 2) * 60 + (t.size() >= 19 ? s(17, 2) : 0)) * 1000 : 0;
    return gun * 86400000 + ms;
}

void BM_TestTarihiDurustTaban(benchmark::State &state)
{
    const QevSatirDeposu &d = *kartDeposu();
    const int c = d.sutun("SON_TEST_TARIHI");
    const qint64 sinir = kSimdi.date().toJulianDay() * 86400000 + kSimdi.time().msecsSinceStartOfDay() + 90LL * 86400000;
    double toplam = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::vector<std::pair<qint64, int>> kalan;
        kalan.reserve(d.satirSayisi());
        for (size_t i = 0; i < d.satirSayisi(); ++i) {
            const qint64 t = tarihMs(d.hucre(i, c).metin);
            if ((t - sinir) / 86400000 <= 0)
                kalan.emplace_back(t, int(i));
        }
        std::sort(kalan.begin(), kalan.end());
        toplam += msArasi(t0, Clock::now());
        benchmark::DoNotOptimize(kalan.data());
    }
    g_testDurustTaban = toplam / double(state.iterations());
    state.counters["ms"] = g_testDurustTaban;
}

void BM_TestTarihi(benchmark::State &state)
{
    const QevSatirDeposu &d = *kartDeposu();
    double toplam = 0;
    size_t kalan = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::vector<int> yerler = TupKimlikKartlariPage::testTarihiYerleri(d, kSimdi);
        toplam += msArasi(t0, Clock::now());
        kalan = yerler.size();
        benchmark::DoNotOptimize(yerler.data());
    }
    const double ms = toplam / double(state.iterations());
    state.counters["ms"] = ms;
    state.counters["kalan"] = double(kalan);
    if (g_testDurustTaban > 0) {
        state.counters["oran"] = ms / g_testDurustTaban;
        state.counters["hedef"] = 1.5;
    }
    if (g_testTaban > 0)
        state.counters["eski_oran"] = ms / g_testTaban;
}

} // namespace

BENCHMARK(BM_ListeTaban)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ListeDurustTaban)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Liste)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TestTarihiTaban)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_TestTarihiDurustTaban)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_TestTarihi)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_TestTarihiListesi)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        if (!benchVeritabaniKur(dir.path()))
            return false;
        TupKimlikKartlariPage::simdiSaati() = kSimdi;
        return kartlariYaz();
    });
}
