// The customer's yearly item movements: a reply of 5,000 items with 20 lines each made into
// the screen. The reply's rows go into a row store in its decode (on the decoder's worker),
// the titles are summed and every item's lines read into one store of lines on a worker,
// and the window's thread only makes the first batch of tiles (the rest are made as the
// list scrolls, a tile's table when it is opened).
//
//   - `BM_SatirGecisi` is the floor of the window's part: one pass over the decoded rows
//     that reads each line's quantity and price and sums them, the least any title needs
//     when it is summed on the window's thread.
//   - `BM_ListeyiKur` is the window thread's work per reply; it reports `yukleme_ms` (the
//     target is under 100 ms) and `taban_orani` against the floor of the same run.
//   - `BM_YanitYuruyusu` is the floor of the worker's part: the reply's bytes walked with
//     simdjson on-demand, every key and value of every item and line read, and each item's
//     quantity and price × quantity summed.
//   - `BM_YanittanYuklemeye` is the worker's part on one thread: the reply decoded with its
//     rows read into the row store in the decode's pass, then the titles summed and the
//     lines read into the store of lines (`MusteriMalzemeHareketDokumuPage::hazirla`);
//     `x_floor` against the walk (goal 2, as the grids' fill).
#include "classes/qevalan.h"
#include "classes/qevhttpyuku.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "pages/musteri/son_islemler/musterimalzemehareketdokumupage.h"

#include <QApplication>
#include <QEvent>
#include <benchmark/benchmark.h>
#include <chrono>
#include <simdjson.h>
#include <string>

namespace {

constexpr int kUrun = 5000;
constexpr int kSatir = 20;
Json g_satirlar;
QByteArray g_govde;
MusteriMalzemeHareketDokumuPage::Yukleme g_yukleme;
double g_tabanNs = 0;
double g_yuruyusNs = 0;
MusteriMalzemeHareketDokumuPage *g_sayfa = nullptr;

void veriHazirla()
{
    g_satirlar = Json::array();
    for (int i = 0; i < kUrun; ++i) {
        Json detaylar = Json::array();
        for (int k = 0; k < kSatir; ++k)
            detaylar.push_back(Json{{"DATE_", "2025-03-01T10:00:00"},
                                    {"AMOUNT", 1 + (i + k) % 9},
                                    {"PRICE", 10.0 + k},
                                    {"DISCOUNT", double(k % 4) * 5}});
        g_satirlar.push_back(Json{{"NAME", "Ürün " + std::to_string(i)}, {"UNITLINE_NAME", "Adet"}, {"DETAILS", detaylar}});
    }
    const Json zarf{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", g_satirlar}, {"SonucEx", nullptr}, {"SonucJSON2", nullptr}};
    g_govde = QByteArray::fromStdString(zarf.dump());
}

std::shared_ptr<const QevSatirDeposu> doldur()
{
    const QevSatirDeposu::Dolum dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, std::string());
    auto c = QevHttpYuku::zarfCoz(g_govde, true, false, dolum.okuyucu.get());
    return c.zarf ? dolum.depo() : nullptr;
}

// Every key and value of a value read; the quantities and amounts of the lines summed.
double yuru(simdjson::ondemand::value v, size_t &n)
{
    namespace od = simdjson::ondemand;
    switch (v.type().value()) {
    case od::json_type::object: {
        double miktar = 0, fiyat = 0, toplam = 0;
        for (auto f : v.get_object()) {
            const std::string_view ad = f.unescaped_key().value();
            n += ad.size();
            od::value d = f.value().value();
            if (d.type().value() == od::json_type::number) {
                const double x = d.get_double().value();
                if (ad == "AMOUNT")
                    miktar = x;
                else if (ad == "PRICE")
                    fiyat = x;
                n += size_t(x);
            } else {
                toplam += yuru(d, n);
            }
        }
        return toplam + miktar * fiyat + miktar;
    }
    case od::json_type::array: {
        double toplam = 0;
        for (auto e : v.get_array())
            toplam += yuru(e.value(), n);
        return toplam;
    }
    case od::json_type::string: n += v.get_string().value().size(); return 0;
    case od::json_type::number: n += size_t(v.get_double().value()); return 0;
    default: n += v.is_null().value(); return 0;
    }
}

void BM_SatirGecisi(benchmark::State &state)
{
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        double toplam = 0;
        for (const Json &s : g_satirlar)
            for (const Json &d : s["DETAILS"])
                toplam += QevAlan::ondalik(d, "AMOUNT").value_or(0) * QevAlan::ondalik(d, "PRICE").value_or(0);
        benchmark::DoNotOptimize(toplam);
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
    }
    g_tabanNs = toplamNs / double(tur);
    state.counters["gecis_ms"] = g_tabanNs / 1e6;
}
BENCHMARK(BM_SatirGecisi)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ListeyiKur(benchmark::State &state)
{
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        MusteriMalzemeHareketDokumuPage::Yukleme kopya = g_yukleme; // what the worker hands over
        const auto t0 = std::chrono::steady_clock::now();
        g_sayfa->satirlariKoy(std::move(kopya));
        QCoreApplication::sendPostedEvents();
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    const double ns = toplamNs / double(tur);
    state.counters["yukleme_ms"] = ns / 1e6;
    state.counters["kutu"] = double(g_sayfa->kutuSayisi());
    if (g_tabanNs > 0)
        state.counters["taban_orani"] = ns / g_tabanNs;
}
BENCHMARK(BM_ListeyiKur)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_YanitYuruyusu(benchmark::State &state)
{
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        simdjson::ondemand::parser p;
        simdjson::padded_string metin(g_govde.constData(), size_t(g_govde.size()));
        auto belge = p.iterate(metin);
        size_t n = 0;
        const double toplam = yuru(belge["SonucJSON"].value(), n);
        benchmark::DoNotOptimize(toplam);
        benchmark::DoNotOptimize(n);
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
    }
    g_yuruyusNs = toplamNs / double(tur);
    state.counters["yuruyus_ms"] = g_yuruyusNs / 1e6;
}
BENCHMARK(BM_YanitYuruyusu)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_YanittanYuklemeye(benchmark::State &state)
{
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        MusteriMalzemeHareketDokumuPage::Yukleme y = MusteriMalzemeHareketDokumuPage::hazirla(doldur(), 5);
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
        if (y.basliklar.size() != kUrun || !y.detaylar || y.detaylar->satirSayisi() != size_t(kUrun * kSatir)) {
            state.SkipWithError("the reply did not become the screen's rows");
            return;
        }
    }
    const double ns = toplamNs / double(tur);
    state.counters["ms"] = ns / 1e6;
    if (g_yuruyusNs > 0)
        state.counters["x_floor"] = ns / g_yuruyusNs;
    state.counters["hedef"] = 2;
}
BENCHMARK(BM_YanittanYuklemeye)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
    veriHazirla();
    g_yukleme = MusteriMalzemeHareketDokumuPage::hazirla(doldur(), 5);
    // The titles read from the stores are the ones the maps give.
    if (g_yukleme.basliklar.size() != kUrun
        || g_yukleme.basliklar[7] != MusteriMalzemeHareketDokumuPage::baslikMetni(g_satirlar[7])) {
        std::fprintf(stderr, "the stores' titles differ from the maps'\n");
        return 1;
    }
    MusteriMalzemeHareketDokumuPage sayfa(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}}, 5);
    sayfa.resize(480, 800);
    sayfa.show();
    g_sayfa = &sayfa;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
