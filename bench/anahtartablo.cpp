// The simple keyed table with a long collections list: 10,000 rows × 8 columns (a raw
// number, a compact date, two money columns and four texts).
//
//   - `BM_Taban` is the floor: the texts the table shows, made beforehand, the rows of two
//     values of a column kept, sorted by another column and written to a spreadsheet
//     with raw libxlsxwriter calls.
//   - `BM_Tablo` is the table doing the same from its rows: it is made and drawn, a value
//     of a column is ticked, the sort button pressed and the shown rows exported to a
//     spreadsheet (written off the window's thread). `taban_orani` is its time against the
//     floor (goal: 1.5 at most), `en_uzun_bosluk_ms` the longest gap of a 10 ms timer of
//     the window's event loop meanwhile (goal: under 100); `ciz_ms`, `filtre_ms`,
//     `sirala_ms` and `aktar_ms` are its steps.
#include "benchcalistir.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "platform/platform.h"
#include "ui/qwtable.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <xlsxwriter.h>

namespace {

constexpr int kSatir = 10000;
const QStringList kAnahtarlar = {QStringLiteral("!TRANNO!"), QStringLiteral("DATE_"), QStringLiteral("TUTAR"),
                                 QStringLiteral("KALAN"),    QStringLiteral("CARI"),  QStringLiteral("TUR"),
                                 QStringLiteral("ACIKLAMA"), QStringLiteral("KASA")};
const QStringList kBasliklar = {QStringLiteral("Fiş No"), QStringLiteral("Tarih"),    QStringLiteral("Tutar"),
                                QStringLiteral("Kalan"),  QStringLiteral("Müşteri"),  QStringLiteral("Tür"),
                                QStringLiteral("Açıklama"), QStringLiteral("Kasa")};

QString g_klasor;
std::vector<Json> g_satirlar;
double g_tabanNs = 0;

using Clock = std::chrono::steady_clock;
double ns(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::nano>(b - a).count(); }

void veriHazirla()
{
    const char *cariler[] = {"Ankara Şube", "İzmir Bayi", "Bursa Depo", "Çorum Market", "Ömer Ticaret", "Güneş Gıda"};
    const char *turler[] = {"Nakit", "Çek", "Senet", "Kredi Kartı"};
    g_satirlar.reserve(kSatir);
    for (int i = 0; i < kSatir; ++i) {
        char tarih[16];
        std::snprintf(tarih, sizeof tarih, "2024%02d%02d", 1 + i % 12, 1 + (i * 7) % 28);
        g_satirlar.push_back(Json{{"TRANNO", "T" + std::to_string(100000 + i)},
                                  {"DATE_", tarih},
                                  {"TUTAR", double((i * 7919) % 1000000) / 100.0},
                                  {"KALAN", double((i * 104729) % 500000) / 100.0},
                                  {"CARI", std::string(cariler[i % 6]) + " " + std::to_string(i % 400)},
                                  {"TUR", turler[i % 4]},
                                  {"ACIKLAMA", "Tahsilat açıklaması " + std::to_string(i)},
                                  {"KASA", "Merkez Kasa " + std::to_string(i % 3)}});
    }
}

// The texts the table shows for the rows, as the floor is given them.
std::vector<std::vector<std::string>> gosterilenMetinler()
{
    std::vector<std::vector<std::string>> m(g_satirlar.size());
    for (size_t i = 0; i < g_satirlar.size(); ++i)
        for (const QString &k : kAnahtarlar)
            m[i].push_back(QwTable::typeFC(QevAlan::deger(g_satirlar[i], toStd(QwTable::alanAdi(k))), QwTable::hamSutun(k))
                               .toStdString());
    return m;
}

void BM_Taban(benchmark::State &state)
{
    const auto metinler = gosterilenMetinler();
    const std::string yol = (g_klasor + QStringLiteral("/taban.xlsx")).toStdString();
    const std::string tmp = g_klasor.toStdString();
    double toplam = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::vector<std::vector<std::string>> k;
        for (const auto &m : metinler)
            if (m[5] == "Nakit" || m[5] == "Çek")
                k.push_back(m);
        std::stable_sort(k.begin(), k.end(), [](const auto &a, const auto &b) { return b[4] < a[4]; });
        lxw_workbook_options o{};
        o.constant_memory = LXW_TRUE;
        o.tmpdir = const_cast<char *>(tmp.c_str());
        lxw_workbook *wb = workbook_new_opt(yol.c_str(), &o);
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
        for (int c = 0; c < kBasliklar.size(); ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), kBasliklar[c].toUtf8().constData(), nullptr);
        for (size_t i = 0; i < k.size(); ++i)
            for (size_t c = 0; c < k[i].size(); ++c)
                worksheet_write_string(ws, lxw_row_t(i + 1), lxw_col_t(c), k[i][c].c_str(), nullptr);
        workbook_close(wb);
        toplam += ns(t0, Clock::now());
    }
    g_tabanNs = toplam / double(state.iterations());
    state.counters["ms"] = g_tabanNs / 1e6;
}

// Runs the event loop until the views of the table have painted.
void ciz(QWidget &pencere)
{
    pencere.show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void BM_Tablo(benchmark::State &state)
{
    double toplam = 0, cizNs = 0, filtreNs = 0, siralaNs = 0, aktarNs = 0, bosluk = 0;
    bool yazildi = true;
    for (auto _ : state) {
        auto satirlar = std::make_shared<std::vector<Json>>(g_satirlar); // the caller's rows, made before
        QWidget pencere;
        pencere.resize(1200, 800);
        QwTable::Secenekler s;
        s.titles = kBasliklar;
        s.keys = kAnahtarlar;
        s.rows = satirlar;
        BoslukOlcer olcer;
        const auto t0 = Clock::now();
        auto *t = new QwTable(s, &pencere);
        t->resize(1200, 800);
        ciz(pencere);
        const auto t1 = Clock::now();
        t->setTBItemsFilter(5, QStringLiteral("Nakit"), true);
        t->setTBItemsFilter(5, QStringLiteral("Çek"), true);
        QCoreApplication::processEvents();
        const auto t2 = Clock::now();
        t->setTBSort(4);
        QCoreApplication::processEvents();
        const auto t3 = Clock::now();
        // The desktop has nothing to share the file with: what counts is that it is written.
        const QString dosya = QDir(Platform::get<StandardDirectories>().applicationSupport()).filePath(QwTable::dosyaAdi());
        QFile::remove(dosya);
        QCoro::waitFor(t->setExcel());
        yazildi = yazildi && QFileInfo(dosya).size() > 0;
        const auto t4 = Clock::now();
        bosluk = std::max(bosluk, olcer.durdur());
        cizNs += ns(t0, t1);
        filtreNs += ns(t1, t2);
        siralaNs += ns(t2, t3);
        aktarNs += ns(t3, t4);
        toplam += ns(t0, t4);
    }
    if (!yazildi)
        state.SkipWithError("the spreadsheet was not written");
    const double n = double(state.iterations());
    state.counters["ms"] = toplam / n / 1e6;
    state.counters["ciz_ms"] = cizNs / n / 1e6;
    state.counters["filtre_ms"] = filtreNs / n / 1e6;
    state.counters["sirala_ms"] = siralaNs / n / 1e6;
    state.counters["aktar_ms"] = aktarNs / n / 1e6;
    state.counters["en_uzun_bosluk_ms"] = bosluk;
    if (g_tabanNs > 0)
        state.counters["taban_orani"] = toplam / n / g_tabanNs;
}

} // namespace

BENCHMARK(BM_Taban)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Tablo)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        benchKlasorleriKur(dir.path());
        g_klasor = dir.path();
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        veriHazirla();
        return true;
    });
}
