// The detailed statement PDF's page: 5,000 movements with 5 item lines each (their lines
// as the server sends them, a JSON text per movement), filled into the statement template.
//
//   - `BM_AyrilmisMetin` is the floor: as many bytes as the page has appended, in pieces of
//     the size of one movement's rows, to a string reserved for them.
//   - `BM_AyristirVeBicimle` is a second floor, the work no page of these movements can
//     skip, done the raw fastest way: each movement's item-line text and each line's
//     discount text and the plan text parsed with simdjson and every field of every line
//     touched, the movement's three amounts read from its row, as many amounts as the page
//     prints (three per movement, four per line, three in the totals) written as Turkish
//     money (std::to_chars, then '.' groups and ',') and the rest of the page's characters
//     appended, all into one reserved string.
//   - `BM_DetayliSayfa` is the page itself; it reports `taban_orani` against the first
//     floor and `ayristirma_orani` against the second, both of the same run. A page built
//     by repeated concatenation of the whole text would grow with the square of the
//     movements and fall far behind.
#include "classes/static.h"
#include "pages/musteri/extre_pdf/musteriextrepdf.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <charconv>
#include <chrono>
#include <simdjson.h>

namespace {

constexpr int kHareket = 5000;
constexpr int kKalem = 5;
Json g_satirlar;
MusteriExtrePdfGirdisi g_girdi;
QString g_sablon;
qsizetype g_uzunluk = 0;
double g_tabanNs = 0;
double g_ayristirmaNs = 0;
const QDateTime kSimdi(QDate(2025, 6, 15), QTime(9, 0));

void veriHazirla()
{
    g_satirlar = Json::array();
    double bakiye = 0;
    for (int i = 0; i < kHareket; ++i) {
        Json kalemler = Json::array();
        for (int k = 0; k < kKalem; ++k)
            kalemler.push_back(Json{{"ITEM_CODE", "URN-" + std::to_string(k)},
                                    {"IS_DEFINITION", "Ürün " + std::to_string(k)},
                                    {"AMOUNT", 1 + (i + k) % 9},
                                    {"UNIT_NAME", "Adet"},
                                    {"PRICE", 10.0 + k},
                                    {"LINENET", (10.0 + k) * (1 + (i + k) % 9) * 0.9},
                                    {"VAT", 18},
                                    {"VATINC", "0"},
                                    {"TRRATE", 1.0},
                                    {"LINETYPE", "0"},
                                    {"INDIRIM_SATIRLARI_JSON", R"([{"INDIRIM_ORANI":10}])"}});
        const double borc = 100.0 + i % 50;
        bakiye += borc;
        g_satirlar.push_back(Json{{"DATE_", "2025-03-01T10:00:00"},
                                  {"TRANNO", "F-" + std::to_string(i)},
                                  {"ISLEM_ADI", "Satış Faturası"},
                                  {"LINEEXP", "açıklama"},
                                  {"TRCODE", 38},
                                  {"DEBIT", borc},
                                  {"CREDIT", 0.0},
                                  {"BAKIYE", bakiye},
                                  {"PAYTRANS_JSON", R"([{"DATE_":"2025-04-01T00:00:00"}])"},
                                  {"DETAYLAR_JSON", kalemler.dump()}});
    }
    QFile f(MusteriExtrePdf::sablonYolu());
    if (f.open(QIODevice::ReadOnly))
        g_sablon = QString::fromUtf8(f.readAll());
    g_girdi.cari = Json{{"CODE", "120.01"}, {"DEFINITION_", "Kaya Market"}};
    g_girdi.toplamlar = Json::array({Json{{"DovizKisaltma", "TL"}, {"Borc", bakiye}, {"Alacak", 0.0}, {"ToplamBakiye", bakiye}}});
    g_uzunluk = MusteriExtrePdf::html(g_sablon, g_girdi, g_satirlar, true, kSimdi).value_or(QString()).size();
}

void BM_AyrilmisMetin(benchmark::State &state)
{
    const QString parca(g_uzunluk / kHareket, QLatin1Char('x'));
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QString s;
        s.reserve(g_uzunluk);
        for (int i = 0; i < kHareket; ++i)
            s += parca;
        benchmark::DoNotOptimize(s.data());
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
    }
    g_tabanNs = toplamNs / double(tur);
    state.counters["metin_ms"] = g_tabanNs / 1e6;
    state.counters["karakter"] = double(g_uzunluk);
}
BENCHMARK(BM_AyrilmisMetin)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// An amount as Turkish money with two places, straight into the buffer.
char16_t *paraYaz(char16_t *o, double v)
{
    char b[40];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 2);
    const char *p = b;
    if (*p == '-')
        *o++ = u'-', ++p;
    const char *nokta = r.ptr - 3;
    for (const char *q = p; q < nokta; ++q) {
        if (q != p && (nokta - q) % 3 == 0)
            *o++ = u'.';
        *o++ = char16_t(*q);
    }
    *o++ = u',';
    *o++ = char16_t(nokta[1]);
    *o++ = char16_t(nokta[2]);
    return o;
}

// One pass of the second floor; the characters written.
qsizetype ayristirVeBicimle(char16_t *o, qsizetype parca, simdjson::dom::parser &kalemP, simdjson::dom::parser &yanP,
                            double &dokunulan)
{
    namespace dom = simdjson::dom;
    char16_t *const bas = o;
    for (const Json &satir : g_satirlar) {
        for (const char *alan : {"DEBIT", "CREDIT", "BAKIYE"})
            o = paraYaz(o, satir.find(alan)->get<double>());
        dom::element plan;
        if (!yanP.parse(satir.find("PAYTRANS_JSON")->get_ref<const std::string &>()).get(plan))
            dokunulan += double(plan.get_array().size());
        dom::element liste;
        if (kalemP.parse(satir.find("DETAYLAR_JSON")->get_ref<const std::string &>()).get(liste))
            continue;
        for (dom::object k : liste.get_array()) {
            for (dom::key_value_pair a : k) {
                std::string_view t;
                if (!a.value.get_string().get(t)) {
                    dokunulan += double(t.size());
                    if (a.key == "INDIRIM_SATIRLARI_JSON") {
                        dom::element indirimler;
                        if (!yanP.parse(t.data(), t.size()).get(indirimler))
                            dokunulan += double(indirimler.get_array().size());
                    }
                }
            }
            for (const char *alan : {"AMOUNT", "PRICE", "LINENET", "VAT"})
                o = paraYaz(o, double(k[alan]));
        }
        std::fill_n(o, parca, u'x');
        o += parca;
    }
    for (const char *alan : {"Borc", "Alacak", "ToplamBakiye"})
        o = paraYaz(o, g_girdi.toplamlar[0][alan].get<double>());
    return o - bas;
}

void BM_AyristirVeBicimle(benchmark::State &state)
{
    simdjson::dom::parser kalemP, yanP;
    double dokunulan = 0;
    // The filler per movement that brings the text to the page's length.
    std::vector<char16_t> deneme(size_t(g_uzunluk) * 2);
    const qsizetype bicimli = ayristirVeBicimle(deneme.data(), 0, kalemP, yanP, dokunulan);
    const qsizetype parca = std::max<qsizetype>(0, (g_uzunluk - bicimli) / kHareket);
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QString s;
        s.reserve(g_uzunluk);
        s.resize(g_uzunluk);
        const qsizetype n = ayristirVeBicimle(reinterpret_cast<char16_t *>(s.data()), parca, kalemP, yanP, dokunulan);
        s.resize(n);
        benchmark::DoNotOptimize(s.data());
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
    }
    benchmark::DoNotOptimize(dokunulan);
    g_ayristirmaNs = toplamNs / double(tur);
    state.counters["ayristirma_ms"] = g_ayristirmaNs / 1e6;
}
BENCHMARK(BM_AyristirVeBicimle)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_DetayliSayfa(benchmark::State &state)
{
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto sayfa = MusteriExtrePdf::html(g_sablon, g_girdi, g_satirlar, true, kSimdi);
        benchmark::DoNotOptimize(sayfa);
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
    }
    const double ns = toplamNs / double(tur);
    state.counters["sayfa_ms"] = ns / 1e6;
    if (g_tabanNs > 0)
        state.counters["taban_orani"] = ns / g_tabanNs;
    if (g_ayristirmaNs > 0)
        state.counters["ayristirma_orani"] = ns / g_ayristirmaNs;
}
BENCHMARK(BM_DetayliSayfa)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same page over the first n movements: the time per movement stays flat as n grows
// (`hareket_us`), so the page grows linearly.
void BM_DetayliSayfaBoyu(benchmark::State &state)
{
    const size_t n = size_t(state.range(0));
    Json satirlar(g_satirlar.begin(), g_satirlar.begin() + std::ptrdiff_t(n));
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto sayfa = MusteriExtrePdf::html(g_sablon, g_girdi, satirlar, true, kSimdi);
        benchmark::DoNotOptimize(sayfa);
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
    }
    state.counters["hareket_us"] = toplamNs / double(tur) / double(n) / 1e3;
}
BENCHMARK(BM_DetayliSayfaBoyu)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
    Static::ayarlarJsonSistem()["EXTRE_GOSTERILECEK_SUTUNLAR"] = Json::array({0, 1, 2, 3, 4, 5, 6, 7, 8});
    veriHazirla();
    if (g_uzunluk == 0) {
        std::fprintf(stderr, "Sayfa oluşturulamadı.\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
