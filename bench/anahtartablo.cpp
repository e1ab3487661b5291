// The simple keyed table with a long collections list: 10,000 rows × 8 columns (a raw
// number, a compact date, two money columns and four texts).
//
//   - `BM_Taban` is the floor, doing what the table does with the least code: the texts
//     made from the rows (on the pool's threads) and drawn by Qt's plain table view over a
//     bare model (`ciz_ms`); the rows of two values of a column kept and shown again
//     (`filtre_ms`); sorted by another column and shown again (`sirala_ms`); written to a
//     spreadsheet with raw libxlsxwriter calls (`yaz_ms`). `ms` is the whole, drawing
//     included, as the table's is.
//   - `BM_Tablo` is the table doing the same from its rows: it is made and drawn, a value
//     of a column is ticked, the sort button pressed and the shown rows exported to a
//     spreadsheet (written off the window's thread). Each of its passes runs next to a
//     pass of the floor, by turns before and after it; `taban_orani` is its time against
//     the floor's `ms` of those passes (`taban_ms`; goal: 1.5 at most), `en_uzun_bosluk_ms`
//     the longest gap of a 10 ms timer of the window's event loop meanwhile (goal: under
//     100); `ciz_ms`, `filtre_ms`, `sirala_ms` and `aktar_ms` are its steps, and `*_orani`
//     each step against its floor in the same passes.
#include "benchcalistir.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "platform/platform.h"
#include "ui/qwtable.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QAbstractTableModel>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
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

// Runs the event loop until the views have painted.
void ciz(QWidget &pencere)
{
    pencere.show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The floor's view of texts: a bare model Qt's plain table view reads cell by cell.
class HamModel final : public QAbstractTableModel
{
public:
    std::function<QString(int, int)> hucre;
    int satir = 0;
    void kur(int n, std::function<QString(int, int)> h)
    {
        beginResetModel();
        satir = n;
        hucre = std::move(h);
        endResetModel();
    }
    int rowCount(const QModelIndex &p) const override { return p.isValid() ? 0 : satir; }
    int columnCount(const QModelIndex &p) const override { return p.isValid() ? 0 : int(kAnahtarlar.size()); }
    QVariant data(const QModelIndex &i, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(hucre(i.row(), i.column())) : QVariant();
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        return o == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(kBasliklar.value(s)) : QVariant();
    }
};

// The times of one pass of the floor, in nanoseconds.
struct TabanSuresi
{
    double toplam = 0, ciz = 0, filtre = 0, sirala = 0, yaz = 0;
};

// One pass of the floor over the texts the table shows (made beforehand).
TabanSuresi tabanTuru(const std::vector<std::vector<std::string>> &metinler)
{
    const std::string yol = (g_klasor + QStringLiteral("/taban.xlsx")).toStdString();
    const std::string tmp = g_klasor.toStdString();
    QWidget pencere;
    pencere.resize(1200, 800);
    // The texts made from the rows and drawn.
    const auto c0 = Clock::now();
    const int n = int(kAnahtarlar.size());
    std::vector<QString> hucreler(g_satirlar.size() * size_t(n));
    std::vector<std::pair<std::string, bool>> alanlar;
    for (const QString &k : kAnahtarlar)
        alanlar.emplace_back(toStd(QwTable::alanAdi(k)), QwTable::hamSutun(k));
    // In parts of a thousand rows on the pool's threads, as the table makes them.
    std::vector<std::pair<size_t, size_t>> parcalar;
    for (size_t a = 0; a < g_satirlar.size(); a += 1024)
        parcalar.emplace_back(a, std::min(g_satirlar.size(), a + 1024));
    QtConcurrent::blockingMap(parcalar, [&](const std::pair<size_t, size_t> &p) {
        for (size_t i = p.first; i < p.second; ++i)
            for (int j = 0; j < n; ++j)
                hucreler[i * size_t(n) + size_t(j)] =
                    QwTable::typeFC(QevAlan::deger(g_satirlar[i], alanlar[size_t(j)].first), alanlar[size_t(j)].second);
    });
    auto *model = new HamModel;
    model->kur(int(g_satirlar.size()), [&hucreler, n](int r, int c) { return hucreler[size_t(r) * size_t(n) + size_t(c)]; });
    auto *v = new QTableView(&pencere);
    model->setParent(v);
    v->verticalHeader()->hide(); // as the table: no row numbers
    v->setModel(model);
    v->resize(1200, 800);
    ciz(pencere);
    const auto c1 = Clock::now();

    const auto t0 = Clock::now();
    std::vector<std::vector<std::string>> k;
    for (const auto &m : metinler)
        if (m[5] == "Nakit" || m[5] == "Çek")
            k.push_back(m);
    model->kur(int(k.size()), [&k](int r, int c) { return QString::fromStdString(k[size_t(r)][size_t(c)]); });
    QCoreApplication::processEvents();
    const auto f1 = Clock::now();
    std::stable_sort(k.begin(), k.end(), [](const auto &a, const auto &b) { return b[4] < a[4]; });
    model->kur(int(k.size()), [&k](int r, int c) { return QString::fromStdString(k[size_t(r)][size_t(c)]); });
    QCoreApplication::processEvents();
    const auto s1 = Clock::now();
    const auto w0 = Clock::now();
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
    const auto w1 = Clock::now();
    TabanSuresi t;
    t.ciz = ns(c0, c1);
    t.filtre = ns(t0, f1);
    t.sirala = ns(f1, s1);
    t.yaz = ns(w0, w1);
    // The same work as the table's: the texts made and drawn, the kept rows and the sorted
    // rows each shown again, the spreadsheet written.
    t.toplam = t.ciz + ns(t0, w1);
    return t;
}

// The times of one pass of the table, in nanoseconds, and the longest event-loop gap in ms.
struct TabloSuresi
{
    double toplam = 0, ciz = 0, filtre = 0, sirala = 0, aktar = 0, bosluk = 0;
    bool yazildi = false;
};

// One pass of the table from the caller's rows.
TabloSuresi tabloTuru()
{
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
    TabloSuresi r;
    r.yazildi = QFileInfo(dosya).size() > 0;
    const auto t4 = Clock::now();
    r.bosluk = olcer.durdur();
    r.ciz = ns(t0, t1);
    r.filtre = ns(t1, t2);
    r.sirala = ns(t2, t3);
    r.aktar = ns(t3, t4);
    r.toplam = ns(t0, t4);
    return r;
}

void BM_Taban(benchmark::State &state)
{
    const auto metinler = gosterilenMetinler();
    TabanSuresi top;
    // The first pass loads the fonts and warms the writer: it is not counted.
    tabanTuru(metinler);
    for (auto _ : state) {
        const TabanSuresi t = tabanTuru(metinler);
        top.toplam += t.toplam;
        top.ciz += t.ciz;
        top.filtre += t.filtre;
        top.sirala += t.sirala;
        top.yaz += t.yaz;
    }
    const double i = double(state.iterations());
    state.counters["ms"] = top.toplam / i / 1e6;
    state.counters["ciz_ms"] = top.ciz / i / 1e6;
    state.counters["filtre_ms"] = top.filtre / i / 1e6;
    state.counters["sirala_ms"] = top.sirala / i / 1e6;
    state.counters["yaz_ms"] = top.yaz / i / 1e6;
}

void BM_Tablo(benchmark::State &state)
{
    // Each pass of the table is measured with a pass of the floor next to it (by turns
    // before and after it), so that the ratios compare work done under the same load.
    const auto metinler = gosterilenMetinler();
    TabanSuresi taban;
    TabloSuresi top;
    bool yazildi = true;
    // As the floor's, the first passes are not counted.
    tabanTuru(metinler);
    tabloTuru();
    bool tabanOnce = true;
    for (auto _ : state) {
        TabanSuresi f;
        if (tabanOnce)
            f = tabanTuru(metinler);
        const TabloSuresi t = tabloTuru();
        if (!tabanOnce)
            f = tabanTuru(metinler);
        tabanOnce = !tabanOnce;
        yazildi = yazildi && t.yazildi;
        top.bosluk = std::max(top.bosluk, t.bosluk);
        top.toplam += t.toplam;
        top.ciz += t.ciz;
        top.filtre += t.filtre;
        top.sirala += t.sirala;
        top.aktar += t.aktar;
        taban.toplam += f.toplam;
        taban.ciz += f.ciz;
        taban.filtre += f.filtre;
        taban.sirala += f.sirala;
        taban.yaz += f.yaz;
    }
    if (!yazildi)
        state.SkipWithError("the spreadsheet was not written");
    const double n = double(state.iterations());
    state.counters["ms"] = top.toplam / n / 1e6;
    state.counters["ciz_ms"] = top.ciz / n / 1e6;
    state.counters["filtre_ms"] = top.filtre / n / 1e6;
    state.counters["sirala_ms"] = top.sirala / n / 1e6;
    state.counters["aktar_ms"] = top.aktar / n / 1e6;
    state.counters["en_uzun_bosluk_ms"] = top.bosluk;
    state.counters["taban_ms"] = taban.toplam / n / 1e6;
    state.counters["taban_orani"] = top.toplam / taban.toplam;
    state.counters["ciz_orani"] = top.ciz / taban.ciz;
    state.counters["filtre_orani"] = top.filtre / taban.filtre;
    state.counters["sirala_orani"] = top.sirala / taban.sirala;
    state.counters["aktar_orani"] = top.aktar / taban.yaz;
    state.counters["hedef"] = 1.5;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
}

} // namespace

BENCHMARK(BM_Taban)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Tablo)->Unit(benchmark::kMillisecond)->Iterations(5);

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
