// The dynamic page's table with a large reply: 20,000 rows × 15 columns (three "datetime",
// four "decimal", eight text columns).
//
//   - `BM_ZarfCozumu` decodes the reply into its envelope (what the reply's worker does);
//     `BM_SimdjsonYuruyusu` walks the same body with simdjson on-demand, reading every
//     value. Both are floors of this run.
//   - `BM_YanittanTabloya` is the viewer's road from the reply's body to the grid: the
//     decode, the rows and columns taken out of the envelope, the grid over them and the
//     texts of its first screen (a text is made once, when its cell is first shown).
//     `taban_orani` is against the decode alone, `simdjson_orani` against the walk.
//   - `BM_IlkBoyama` runs that road on the window's event loop up to the grid's first
//     paint in a shown window: `ilk_boyama_ms` is the whole, `izgara_ms` the part after the
//     decode (rows, grid, show, paint), `en_uzun_durak_ms` the longest gap of a 10 ms timer
//     meanwhile.
#include "benchcalistir.h"
#include "classes/qevhttp.h"
#include "classes/qevhttpyuku.h"
#include "classes/static.h"
#include "pages/dinamik/dinamiksayfapage.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvancedtablemodel.h"

#include <QApplication>
#include <QCoroTask>
#include <QTableView>
#include <QVBoxLayout>
#include <chrono>
#include <simdjson.h>
#include <string>

namespace {

constexpr int kSatir = 20000;
constexpr int kIlkEkran = 20;

QByteArray g_govde;
double g_cozum = 0, g_yuruyus = 0;

void veriHazirla()
{
    const char *adlar[] = {"Ankara Şube", "İzmir Bayi", "Bursa Depo", "Çorum Market", "Ömer Ticaret", "Güneş Gıda"};
    Json ozellikler = Json::array();
    for (int c = 0; c < 3; ++c)
        ozellikler.push_back(Json{{"Name", "TARIH" + std::to_string(c)}, {"TypeName", "datetime"}});
    for (int c = 0; c < 4; ++c)
        ozellikler.push_back(Json{{"Name", "TUTAR" + std::to_string(c)}, {"TypeName", "decimal"}});
    for (int c = 0; c < 8; ++c)
        ozellikler.push_back(Json{{"Name", "AD" + std::to_string(c)}, {"TypeName", "nvarchar"}});
    Json satirlar = Json::array();
    for (int i = 0; i < kSatir; ++i) {
        Json r = Json::object();
        for (int c = 0; c < 3; ++c) {
            char tarih[32];
            std::snprintf(tarih, sizeof tarih, "2024-%02d-%02dT%02d:%02d:00", 1 + (i + c) % 12, 1 + (i * 3 + c) % 28,
                          i % 24, (i * 7) % 60);
            r["TARIH" + std::to_string(c)] = tarih;
        }
        for (int c = 0; c < 4; ++c)
            r["TUTAR" + std::to_string(c)] = double((i * 7919 + c * 104729) % 1000000) / 100.0;
        for (int c = 0; c < 8; ++c)
            r["AD" + std::to_string(c)] = std::string(adlar[(i + c) % 6]) + " " + std::to_string(i % 500);
        satirlar.push_back(std::move(r));
    }
    const Json zarf{{"Sonuc", 1},
                    {"SonucMesaji", ""},
                    {"SonucJSON", {{"PROPERTIES", std::move(ozellikler)}, {"ITEMS", std::move(satirlar)}}},
                    {"SonucEx", nullptr},
                    {"SonucJSON2", nullptr}};
    g_govde = QByteArray::fromStdString(zarf.dump());
    // One decode before any timing, so the first floor is not measured cold.
    benchmark::DoNotOptimize(QevHttpYuku::zarfCoz(g_govde, false).zarf);
}

double nsOlc(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

// The texts of the grid's first screen, as the view asks for them.
size_t ilkEkranMetinleri(QwAdvancedTable *t)
{
    size_t n = 0;
    QwAdvancedTableModel *m = t->model();
    for (int r = 0; r < std::min(kIlkEkran, m->rowCount()); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            n += size_t(m->data(m->index(r, c)).toString().size());
    return n;
}

void BM_ZarfCozumu(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state) {
        toplam += nsOlc([] {
            auto c = QevHttpYuku::zarfCoz(g_govde, false);
            benchmark::DoNotOptimize(c.zarf);
        });
    }
    g_cozum = toplam / double(state.iterations());
    state.counters["ms"] = g_cozum / 1e6;
    state.counters["govde_mb"] = double(g_govde.size()) / 1e6;
}

void BM_SimdjsonYuruyusu(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state) {
        toplam += nsOlc([] {
            simdjson::ondemand::parser parser;
            simdjson::padded_string p(g_govde.constData(), size_t(g_govde.size()));
            auto doc = parser.iterate(p);
            size_t n = 0;
            for (auto satir : doc["SonucJSON"]["ITEMS"].get_array())
                for (auto f : satir.get_object()) {
                    auto v = f.value();
                    if (v.type().value() == simdjson::ondemand::json_type::string)
                        n += v.get_string().value().size();
                    else
                        n += size_t(v.get_double().value());
                }
            benchmark::DoNotOptimize(n);
        });
    }
    g_yuruyus = toplam / double(state.iterations());
    state.counters["ms"] = g_yuruyus / 1e6;
}

void BM_YanittanTabloya(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state) {
        QwAdvancedTable *t = nullptr;
        toplam += nsOlc([&] {
            auto c = QevHttpYuku::zarfCoz(g_govde, false);
            auto veri = DinamikSayfaPage::tabloVerisi(std::move(*c.zarf));
            t = DinamikSayfaPage::tabloKur(*veri);
            benchmark::DoNotOptimize(ilkEkranMetinleri(t));
        });
        state.PauseTiming();
        delete t;
        state.ResumeTiming();
    }
    const double ns = toplam / double(state.iterations());
    state.counters["ms"] = ns / 1e6;
    if (g_cozum > 0)
        state.counters["taban_orani"] = ns / g_cozum;
    if (g_yuruyus > 0)
        state.counters["simdjson_orani"] = ns / g_yuruyus;
}

void BM_IlkBoyama(benchmark::State &state)
{
    double toplam = 0, enUzun = 0, izgara = 0;
    for (auto _ : state) {
        QWidget pencere;
        pencere.resize(1000, 800);
        auto *duzen = new QVBoxLayout(&pencere);
        pencere.show();
        QCoreApplication::processEvents();
        BoslukOlcer olcer;
        toplam += nsOlc([&] {
            // The reply is decoded in a worker, as the client does, while the loop runs.
            auto c = QCoro::waitFor(QevHttp::isoGetIslemSonucu(g_govde, false));
            izgara += nsOlc([&] {
                auto veri = DinamikSayfaPage::tabloVerisi(std::move(*c.zarf));
                QwAdvancedTable *t = DinamikSayfaPage::tabloKur(*veri);
                duzen->addWidget(t);
                t->show();
                QCoreApplication::processEvents();
                t->govde()->viewport()->repaint();
            });
        });
        enUzun = std::max(enUzun, olcer.durdur());
    }
    state.counters["ilk_boyama_ms"] = toplam / double(state.iterations()) / 1e6;
    state.counters["izgara_ms"] = izgara / double(state.iterations()) / 1e6;
    state.counters["en_uzun_durak_ms"] = enUzun;
}

} // namespace

BENCHMARK(BM_ZarfCozumu)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SimdjsonYuruyusu)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_YanittanTabloya)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IlkBoyama)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        benchKlasorleriKur(dir.path());
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        veriHazirla();
        return true;
    });
}
