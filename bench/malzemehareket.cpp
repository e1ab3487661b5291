// The customer's yearly item movements: a reply of 5,000 items with 20 lines each made into
// the screen. The reply's rows go into a row store and every item's lines into one store of
// lines in its decode (one pass, on the decoder's worker), the titles are summed on a worker,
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
//   - `BM_TutanYuruyus` is the honest floor of the worker's part: the same walk keeping
//     what it reads (the items' fields in a store of items, the lines' in a store of lines,
//     each cell's kind and eight bytes, the texts in one buffer) and the titles summed.
//   - `BM_YanittanYuklemeye` is the worker's part on one thread: the reply decoded with its
//     rows and their lines read into the two stores in the decode's pass, then the titles
//     summed (`MusteriMalzemeHareketDokumuPage::hazirla`);
//     `oran` against the walk that keeps (goal 2, as the grids' fill), `yuruyus_orani`
//     against the bare walk.
#include "classes/qevalan.h"
#include "classes/qevhttpyuku.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "pages/musteri/son_islemler/musterimalzemehareketdokumupage.h"

#include <QApplication>
#include <QEvent>
#include <benchmark/benchmark.h>
#include <bit>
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
double g_yuruyusNs = 0, g_tutanNs = 0;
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
    const QevSatirDeposu::Dolum dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, std::string(), "DETAILS");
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

// The rows as the least store keeps them: per key a column of kinds and eight bytes, the
// texts in one buffer after their lengths.
struct TutulanSatirlar
{
    std::vector<std::string> anahtarlar;
    std::vector<std::vector<uint8_t>> turler;
    std::vector<std::vector<uint64_t>> degerler;
    std::string havuz;
    size_t satir = 0;
    // The column of the key at place `k` of a row; -1 when the rows differ in their keys.
    int sutun(size_t k, std::string_view ad)
    {
        if (k == anahtarlar.size()) {
            anahtarlar.emplace_back(ad);
            turler.emplace_back();
            degerler.emplace_back();
        } else if (anahtarlar[k] != ad) {
            return -1;
        }
        return int(k);
    }
    void yaz(int c, uint8_t tur, uint64_t deger)
    {
        turler[size_t(c)].resize(satir + 1);
        degerler[size_t(c)].resize(satir + 1);
        turler[size_t(c)][satir] = tur;
        degerler[size_t(c)][satir] = deger;
    }
    uint64_t metin(std::string_view t)
    {
        const uint64_t yer = havuz.size();
        const uint32_t n = uint32_t(t.size());
        havuz.append(reinterpret_cast<const char *>(&n), sizeof n);
        havuz.append(t);
        return yer;
    }
    // A text, number or null into the column; the number, or 0.
    double deger(int c, simdjson::ondemand::value &v)
    {
        namespace od = simdjson::ondemand;
        const od::json_type tur = v.type().value();
        if (tur == od::json_type::number) {
            const double x = v.get_double().value();
            yaz(c, 4, std::bit_cast<uint64_t>(x));
            return x;
        }
        if (tur == od::json_type::string)
            yaz(c, 5, metin(v.get_string().value()));
        else
            yaz(c, 1, v.is_null().value());
        return 0;
    }
};

// The worker's part by the least means: the reply walked once with simdjson on-demand,
// each item's name and unit kept in a store of items, each line's fields in a store of
// lines (the item's first line noted), and each item's quantity and price × quantity
// summed for its title.
size_t tutanYuruyus()
{
    namespace od = simdjson::ondemand;
    od::parser p;
    simdjson::padded_string metin(g_govde.constData(), size_t(g_govde.size()));
    auto belge = p.iterate(metin);
    TutulanSatirlar urunler, satirlar;
    urunler.havuz.reserve(size_t(g_govde.size()) / 8);
    satirlar.havuz.reserve(size_t(g_govde.size()) / 2);
    std::vector<uint32_t> ilk;
    std::vector<std::pair<double, double>> toplamlar;
    for (auto u : belge["SonucJSON"].get_array()) {
        size_t k = 0;
        ilk.push_back(uint32_t(satirlar.satir));
        double miktarlar = 0, tutar = 0;
        for (auto f : u.get_object()) {
            const std::string_view ad = f.unescaped_key().value();
            const int c = urunler.sutun(k++, ad);
            if (c < 0)
                return 0;
            od::value v = f.value().value();
            if (v.type().value() == od::json_type::array) {
                for (auto l : v.get_array()) {
                    size_t m = 0;
                    double miktar = 0, fiyat = 0;
                    for (auto a : l.get_object()) {
                        const std::string_view lad = a.unescaped_key().value();
                        const int lc = satirlar.sutun(m++, lad);
                        if (lc < 0)
                            return 0;
                        od::value d = a.value().value();
                        const double x = satirlar.deger(lc, d);
                        if (lad == "AMOUNT")
                            miktar = x;
                        else if (lad == "PRICE")
                            fiyat = x;
                    }
                    ++satirlar.satir;
                    miktarlar += miktar;
                    tutar += miktar * fiyat;
                }
                urunler.yaz(c, 6, satirlar.satir);
            } else {
                urunler.deger(c, v);
            }
        }
        ++urunler.satir;
        toplamlar.emplace_back(miktarlar, tutar);
    }
    return urunler.havuz.size() + satirlar.havuz.size() + toplamlar.size() + ilk.size();
}

void BM_TutanYuruyus(benchmark::State &state)
{
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(tutanYuruyus());
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
    }
    g_tutanNs = toplamNs / double(tur);
    state.counters["ms"] = g_tutanNs / 1e6;
}
BENCHMARK(BM_TutanYuruyus)->Unit(benchmark::kMillisecond)->MinTime(1.0);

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
        state.counters["yuruyus_orani"] = ns / g_yuruyusNs;
    if (g_tutanNs > 0)
        state.counters["oran"] = ns / g_tutanNs;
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
