// The report table with a large report: 100,000 rows × 15 columns (five money, five date
// and five text columns).
//
//   - `BM_XlsxTaban` writes the same cells, made beforehand, with raw libxlsxwriter calls in
//     constant-memory mode; `BM_XlsxAktarim` is the table's spreadsheet export (dates and texts formatted,
//     amounts rounded as their texts read back, written off the window's thread). `taban_orani` is the export against
//     the floor; `en_uzun_durak_ms` the longest pause of the window's event loop while the
//     export runs (a 5 ms timer).
//   - `BM_PdfSayfasi` builds the PDF page of 20,000 rows; its floor `BM_PdfTaban` joins the
//     same precomputed texts into the same tags.
//   - The table's five jobs each against a floor of its own doing that job's unavoidable
//     work over the same rows with the least code (`taban_orani`, goal ≤ 1.5 each): the
//     load against a plain view over a bare model of the rows' places
//     (`BM_YuklemeTaban`); the sorts by a money and by a text column against the column's
//     values read and the places sorted stably by them, a text by its first sixteen
//     bytes before the rest (`BM_SiralaTaban`); the grouping by
//     a column against the places gathered by value with each group's title
//     (`BM_GruplaTaban`); two search words on two columns against each column's texts
//     matched case-blind, a distinct text once (`BM_AraTaban`). Every floor reads its column
//     with the table's own field reader: the reading is work both must do alike.
#include "benchcalistir.h"
#include "classes/ortak.h"
#include "classes/qevalanokuyucu.h"
#include "classes/static.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvtableback.h"
#include "ui/advancedtable/qwcell.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QTableView>
#include <QDir>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <map>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <xlsxwriter.h>

namespace {

constexpr int kSatir = 100000;
constexpr int kPdfSatir = 20000;

QString g_klasor;
std::vector<Json> g_satirlar;
std::vector<QwCell> g_sutunlar;
double g_xlsxTaban = 0, g_pdfTaban = 0;

void veriHazirla()
{
    const char *adlar[] = {"Ankara Şube", "İzmir Bayi", "Bursa Depo", "Çorum Market", "Ömer Ticaret", "Güneş Gıda"};
    for (int c = 0; c < 5; ++c) {
        QwCell m{QStringLiteral("Tutar %1").arg(c), QStringLiteral("TUTAR%1").arg(c)};
        m.cellType = EnmCellType::money;
        QwCell d{QStringLiteral("Tarih %1").arg(c), QStringLiteral("TARIH%1").arg(c)};
        d.cellType = EnmCellType::dateTime;
        QwCell t{QStringLiteral("Ad %1").arg(c), QStringLiteral("AD%1").arg(c)};
        g_sutunlar.push_back(m);
        g_sutunlar.push_back(d);
        g_sutunlar.push_back(t);
    }
    g_satirlar.reserve(kSatir);
    for (int i = 0; i < kSatir; ++i) {
        Json r = Json::object();
        for (int c = 0; c < 5; ++c) {
            r["TUTAR" + std::to_string(c)] = double((i * 7919 + c * 104729) % 1000000) / 100.0;
            char tarih[32];
            std::snprintf(tarih, sizeof tarih, "2024-%02d-%02dT%02d:%02d:00", 1 + (i + c) % 12, 1 + (i * 3 + c) % 28,
                          i % 24, (i * 7) % 60);
            r["TARIH" + std::to_string(c)] = tarih;
            r["AD" + std::to_string(c)] = std::string(adlar[(i + c) % 6]) + " " + std::to_string(i % 50);
        }
        g_satirlar.push_back(std::move(r));
    }
    // The rows as a copy lays them out (each row's parts one after another), as the
    // table's own copy of them is: floors and table read memory laid out alike.
    std::vector<Json> kopya(g_satirlar);
    g_satirlar.swap(kopya);
}

double nsOlc(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

// ---- spreadsheet ---------------------------------------------------------------------

void BM_XlsxTaban(benchmark::State &state)
{
    // The exported cells are made beforehand, laid one after another in memory (texts with
    // their ends, amounts as numbers): the floor is the writer alone.
    std::string metinler;
    std::vector<size_t> yerler;
    std::vector<double> sayilar;
    for (const Json &r : g_satirlar)
        for (const QwCell &c : g_sutunlar) {
            if (c.cellType == EnmCellType::money) {
                sayilar.push_back(QwAdvTableBack::aktarimSayisi(c, r));
                yerler.push_back(std::string::npos);
            } else {
                yerler.push_back(metinler.size());
                metinler += QwAdvTableBack::aktarimMetni(c, r).toStdString();
                metinler.push_back('\0');
            }
        }
    const std::string yol = (g_klasor + QStringLiteral("/taban.xlsx")).toStdString();
    const std::string tmp = g_klasor.toStdString();
    double toplam = 0;
    for (auto _ : state) {
        toplam += nsOlc([&] {
            lxw_workbook_options o{};
            o.constant_memory = LXW_TRUE;
            o.tmpdir = const_cast<char *>(tmp.c_str());
            lxw_workbook *wb = workbook_new_opt(yol.c_str(), &o);
            lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
            for (size_t c = 0; c < g_sutunlar.size(); ++c)
                worksheet_write_string(ws, 1, lxw_col_t(c), g_sutunlar[c].header.toUtf8().constData(), nullptr);
            size_t k = 0, n = 0;
            for (size_t i = 0; i < g_satirlar.size(); ++i)
                for (size_t c = 0; c < g_sutunlar.size(); ++c, ++k) {
                    if (yerler[k] == std::string::npos)
                        worksheet_write_number(ws, lxw_row_t(i + 2), lxw_col_t(c), sayilar[n++], nullptr);
                    else
                        worksheet_write_string(ws, lxw_row_t(i + 2), lxw_col_t(c), metinler.data() + yerler[k], nullptr);
                }
            workbook_close(wb);
        });
    }
    g_xlsxTaban = toplam / double(state.iterations());
    state.counters["ms"] = g_xlsxTaban / 1e6;
}

void BM_XlsxAktarim(benchmark::State &state)
{
    QwAdvTableBack back;
    double toplam = 0, enUzun = 0;
    for (auto _ : state) {
        QElapsedTimer son;
        son.start();
        double durak = 0;
        QTimer tik;
        tik.setInterval(5);
        QObject::connect(&tik, &QTimer::timeout, [&] {
            durak = std::max(durak, double(son.restart()));
        });
        tik.start();
        std::vector<Json> kopya = g_satirlar; // the rows shown, as the table hands them over
        son.restart();
        toplam += nsOlc([&] { QCoro::waitFor(back.setExcel(std::move(kopya), g_sutunlar)); });
        enUzun = std::max(enUzun, durak);
    }
    const double ns = toplam / double(state.iterations());
    state.counters["ms"] = ns / 1e6;
    state.counters["en_uzun_durak_ms"] = enUzun;
    if (g_xlsxTaban > 0)
        state.counters["taban_orani"] = ns / g_xlsxTaban;
    state.counters["hedef"] = 1.5;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}

// ---- PDF page ------------------------------------------------------------------------

void BM_PdfTaban(benchmark::State &state)
{
    std::vector<QStringList> metinler;
    for (int i = 0; i < kPdfSatir; ++i) {
        QStringList s;
        for (const QwCell &c : g_sutunlar)
            s << QwAdvTableBack::aktarimMetni(c, g_satirlar[size_t(i)]);
        metinler.push_back(s);
    }
    double toplam = 0;
    for (auto _ : state) {
        toplam += nsOlc([&] {
            QString g;
            for (const QStringList &s : metinler) {
                g += QStringLiteral("<tr>");
                for (const QString &v : s)
                    g += QStringLiteral("<td>") + v + QStringLiteral("</td>");
                g += QStringLiteral("</tr>");
            }
            benchmark::DoNotOptimize(g);
        });
    }
    g_pdfTaban = toplam / double(state.iterations());
    state.counters["ms"] = g_pdfTaban / 1e6;
}

void BM_PdfSayfasi(benchmark::State &state)
{
    const std::vector<Json> satirlar(g_satirlar.begin(), g_satirlar.begin() + kPdfSatir);
    double toplam = 0;
    for (auto _ : state)
        toplam += nsOlc([&] { benchmark::DoNotOptimize(QwAdvTableBack::pdfSayfasi(satirlar, g_sutunlar, {}, {})); });
    const double ns = toplam / double(state.iterations());
    state.counters["ms"] = ns / 1e6;
    if (g_pdfTaban > 0)
        state.counters["taban_orani"] = ns / g_pdfTaban;
    state.counters["hedef"] = 1.5;
}

// ---- the table -----------------------------------------------------------------------

// The floors of the table's five jobs, each doing that job's own unavoidable work over the
// same rows with the least code: nanoseconds by job.
std::map<std::string, double> g_isTabani;

void tabanKaydet(benchmark::State &state, const char *is, double toplam)
{
    g_isTabani[is] = toplam / double(state.iterations());
    state.counters["ms"] = g_isTabani[is] / 1e6;
}

// The field of the rows at the places, in order: the reading is the same unavoidable
// work for a floor and the table, so a floor reads a column as the table does (where the
// row before held the field, the rows ahead asked for early from memory).
template <class Yer>
std::vector<const Json *> sutunOku(const char *alan, const std::vector<Yer> &yerler)
{
    std::vector<const Json *> v;
    v.reserve(yerler.size());
    QevAlanOkuyucu okuyucu{std::string(alan)};
    okuyucu.hepsi(g_satirlar, yerler, [&v](Yer, const Json &d) { v.push_back(&d); });
    return v;
}

std::vector<uint32_t> hepsi()
{
    std::vector<uint32_t> y(g_satirlar.size());
    std::iota(y.begin(), y.end(), 0u);
    return y;
}

// Loading: a plain view over a bare model of the rows' places, in a window of the size.
class TabanModeli final : public QAbstractTableModel
{
public:
    std::vector<int> yerler;
    int rowCount(const QModelIndex &p) const override { return p.isValid() ? 0 : int(yerler.size()); }
    int columnCount(const QModelIndex &p) const override { return p.isValid() ? 0 : int(g_sutunlar.size()); }
    QVariant data(const QModelIndex &, int) const override { return {}; }
};

void BM_YuklemeTaban(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state) {
        auto kopya = std::make_shared<std::vector<Json>>(g_satirlar);
        toplam += nsOlc([&] {
            QWidget pencere;
            auto *v = new QTableView(&pencere);
            auto *m = new TabanModeli;
            m->setParent(v);
            m->yerler.resize(kopya->size());
            std::iota(m->yerler.begin(), m->yerler.end(), 0);
            v->setModel(m);
            pencere.resize(1200, 800);
            v->resize(1200, 800);
        });
    }
    tabanKaydet(state, "yukle", toplam);
}

// A sort: the column's values read from the rows, the places sorted stably by them.
void BM_SiralaTaban(benchmark::State &state, const char *alan, bool sayi)
{
    double toplam = 0;
    for (auto _ : state) {
        toplam += nsOlc([&] {
            std::vector<uint32_t> sira = hepsi();
            const std::vector<const Json *> v = sutunOku(alan, sira);
            if (sayi) {
                std::vector<double> d(g_satirlar.size());
                for (size_t i = 0; i < d.size(); ++i)
                    d[i] = v[i]->get<double>();
                std::stable_sort(sira.begin(), sira.end(), [&](uint32_t x, uint32_t y) { return d[y] < d[x]; });
            } else {
                // A text's first sixteen bytes, high byte first, decide most comparisons
                // without reading the text, which lies elsewhere in memory.
                struct Anahtar
                {
                    uint64_t on1, on2;
                    std::string_view t;
                };
                auto paket = [](const std::string &t, size_t bas) {
                    uint64_t on = 0;
                    for (size_t k = bas; k < bas + 8; ++k)
                        on = (on << 8) | (k < t.size() ? static_cast<unsigned char>(t[k]) : 0u);
                    return on;
                };
                std::vector<Anahtar> d(g_satirlar.size());
                for (size_t i = 0; i < d.size(); ++i) {
                    const std::string &t = v[i]->get_ref<const std::string &>();
                    d[i] = {paket(t, 0), paket(t, 8), t};
                }
                std::stable_sort(sira.begin(), sira.end(), [&](uint32_t x, uint32_t y) {
                    const Anahtar &a = d[y], &b = d[x];
                    if (a.on1 != b.on1)
                        return a.on1 < b.on1;
                    if (a.on2 != b.on2)
                        return a.on2 < b.on2;
                    return a.t.size() <= 16 && b.t.size() <= 16 ? a.t.size() < b.t.size() : a.t < b.t;
                });
            }
            benchmark::DoNotOptimize(sira.data());
        });
    }
    tabanKaydet(state, sayi ? "sirala_tutar" : "sirala_metin", toplam);
}

// Grouping: the rows' places gathered by the column's value, groups in the order their
// values first occur, each group's title made.
void BM_GruplaTaban(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state) {
        toplam += nsOlc([&] {
            std::unordered_map<std::string_view, size_t> bul;
            std::vector<std::vector<int>> gruplar;
            QStringList basliklar;
            const std::vector<const Json *> d = sutunOku("AD0", hepsi());
            for (size_t i = 0; i < g_satirlar.size(); ++i) {
                const std::string &v = d[i]->get_ref<const std::string &>();
                auto [it, yeni] = bul.try_emplace(v, gruplar.size());
                if (yeni) {
                    gruplar.emplace_back();
                    basliklar << QStringLiteral("Ad 0 : ") + QString::fromUtf8(v.data(), qsizetype(v.size()));
                }
                gruplar[it->second].push_back(int(i));
            }
            benchmark::DoNotOptimize(gruplar.data());
        });
    }
    tabanKaydet(state, "grupla", toplam);
}

// Search: two columns each holding its word (letter case aside), a value read once per
// distinct text.
void BM_AraTaban(benchmark::State &state)
{
    double toplam = 0;
    const QString a = QStringLiteral("şube"), b = QStringLiteral("2024-03");
    for (auto _ : state) {
        toplam += nsOlc([&] {
            std::vector<int> kalan;
            std::unordered_map<std::string_view, bool> bilinen;
            auto eslesir = [&](const std::string &v, const QString &k) {
                auto it = bilinen.find(v);
                if (it == bilinen.end())
                    it = bilinen.emplace(v, QString::fromUtf8(v.data(), qsizetype(v.size())).toLower().contains(k)).first;
                return it->second;
            };
            const std::vector<uint32_t> tum = hepsi();
            const std::vector<const Json *> ilk = sutunOku("AD0", tum);
            for (size_t i = 0; i < ilk.size(); ++i)
                if (eslesir(ilk[i]->get_ref<const std::string &>(), a))
                    kalan.push_back(int(i));
            bilinen.clear();
            std::vector<int> son;
            const std::vector<const Json *> ikinci = sutunOku("TARIH1", kalan);
            for (size_t k = 0; k < kalan.size(); ++k)
                if (eslesir(ikinci[k]->get_ref<const std::string &>(), b))
                    son.push_back(kalan[k]);
            benchmark::DoNotOptimize(son.data());
        });
    }
    tabanKaydet(state, "ara", toplam);
}

struct Tablo
{
    QWidget pencere;
    QwAdvancedTable *t = nullptr;
    QwRowList satirlar;
    explicit Tablo(QwRowList rows = std::make_shared<std::vector<Json>>(g_satirlar)) : satirlar(std::move(rows))
    {
        QwAdvancedTable::Secenekler s;
        s.rows = satirlar;
        s.columns = std::make_shared<std::vector<QwCell>>(g_sutunlar);
        t = new QwAdvancedTable(s, &pencere);
        pencere.resize(1200, 800);
        t->resize(1200, 800);
    }
};

void oranla(benchmark::State &state, double ns, const char *is)
{
    state.counters["ms"] = ns / 1e6;
    if (g_isTabani[is] > 0)
        state.counters["taban_orani"] = ns / g_isTabani[is];
    state.counters["hedef"] = 1.5;
}

void BM_TabloYukle(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state) {
        auto kopya = std::make_shared<std::vector<Json>>(g_satirlar); // the caller's rows, made before
        toplam += nsOlc([&] { Tablo t(kopya); });
    }
    oranla(state, toplam / double(state.iterations()), "yukle");
}

void BM_TabloSirala(benchmark::State &state, const char *alan)
{
    Tablo t;
    double toplam = 0;
    for (auto _ : state)
        toplam += nsOlc([&] { t.t->setTBSort(QString::fromLatin1(alan)); });
    oranla(state, toplam / double(state.iterations()), std::string_view(alan) == "AD0" ? "sirala_metin" : "sirala_tutar");
}

void BM_TabloGrupla(benchmark::State &state)
{
    Tablo t;
    double toplam = 0;
    for (auto _ : state) {
        toplam += nsOlc([&] { t.t->grubaEkle(2); });
        t.t->gruptanCikar(QStringLiteral("AD0"));
    }
    oranla(state, toplam / double(state.iterations()), "grupla");
}

void BM_TabloAra(benchmark::State &state)
{
    Tablo t;
    double toplam = 0;
    const AramaKelime a{QStringLiteral("AD0"), QStringLiteral("şube"), QStringLiteral("Ad 0")};
    const AramaKelime b{QStringLiteral("TARIH1"), QStringLiteral("2024-03"), QStringLiteral("Tarih 1")};
    for (auto _ : state) {
        toplam += nsOlc([&] {
            t.t->aramaKelimesiEkle(a);
            t.t->aramaKelimesiEkle(b);
        });
        t.t->aramaKelimesiSil(a);
        t.t->aramaKelimesiSil(b);
    }
    oranla(state, toplam / double(state.iterations()), "ara");
}

} // namespace

BENCHMARK(BM_XlsxTaban)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_XlsxAktarim)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PdfTaban)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PdfSayfasi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_YuklemeTaban)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_SiralaTaban, tutar, "TUTAR0", true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_SiralaTaban, metin, "AD0", false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GruplaTaban)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AraTaban)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TabloYukle)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_TabloSirala, tutar, "TUTAR0")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_TabloSirala, metin, "AD0")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TabloGrupla)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TabloAra)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    benchKlasorleriKur(dir.path());
    g_klasor = dir.path();
    Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
    veriHazirla();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
