// The customer statement of 20,000 movements in two currencies: what a change of a switch
// or of the start date costs (the running balances, the visible rows, the table's rows
// and model), and the account summary, each against a floor measured in the same run.
//
//   - `BM_TabanGecis` is the floor: one pass that reads DEBIT, CREDIT, TRCODE and DATE_
//     of every row, held as maps, with the readers the screen uses (the date read as a
//     date).
//   - `BM_TabanDepo` is the second floor: the same pass over the statement as the screen
//     holds it, a row store (each cell read from its column, a number as it stands).
//   - `BM_YenidenKur` is one rebuild after a switch: the all-rows switch flips each turn
//     (so half the turns show the rows that are not accounting movements too). It brings
//     the visible movements' table rows out of the statement's row store (kept per
//     statement; each rebuild copies the visible rows' cells column by column and writes
//     their balances), builds the model over them and reads the first screenful of cells,
//     which come out formatted (checked before the timing starts).
//   - `BM_TarihDegisimi` is one rebuild after a change of the start date.
//   - `BM_HesapOzeti` is the account summary.
//   - `BM_IlkGosterim` is a rebuild that shows every row for the first time (a fresh
//     screen with the all-rows switch on): the statement's row store is made.
// Each reports `taban_orani`, its time over the first floor's, and `depo_orani`, over the
// second's. The statement's arrival:
//   - `BM_YanitYuruyusu` is the floor of the decode: the reply's bytes (the same rows as
//     the server sends them) walked with simdjson on-demand, every value kept in columns
//     as any store of the rows must (`yuruVeYaz`).
//   - `BM_YanittanDepoya` is the decoder worker's part: the reply decoded with its rows
//     read into the row store in the decode's own pass; `x_floor` against the walk.
//   - `BM_ExtreHesapla` is the rest, on the window's thread: the rows normalised (the
//     currency text of each row written) and the totals per currency made; `x_floor`
//     against the walk too.
#include "buyukyanit.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevhttpyuku.h"
#include "classes/qevsatirdeposu.h"
#include "models/m_firma.h"
#include "classes/static.h"
#include "pages/musteri/musteri_raporlar/musteriextreback.h"
#include "ui/advancedtable/qwadvancedtablemodel.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSatir = 20000;
Json g_harita;   // the statement's rows as maps (the first floor's)
CariExtre g_extre; // the same statement as the screen holds it
QByteArray g_govde; // the server's reply of the same rows
double g_tabanNs = 0;
double g_depoNs = 0;
double g_yuruyusNs = 0;
const QDateTime kSimdi(QDate(2025, 6, 15), QTime(14, 30));

void veriHazirla()
{
    static const int kodlar[] = {38, 1, 61, 33, 20, 70, -1, 8, 14, 0};
    Json l = Json::array();
    for (int i = 0; i < kSatir; ++i) {
        char tarih[32], fis[16];
        std::snprintf(tarih, sizeof tarih, "%04d-%02d-%02dT%02d:%02d:00", 2020 + i % 6, 1 + i % 12, 1 + (i * 7) % 28,
                      i % 24, (i * 11) % 60);
        std::snprintf(fis, sizeof fis, "F%06d", i);
        const bool dolar = i % 3 == 0;
        const int kod = kodlar[i % 10];
        const double tutar = double((i * 7919) % 1000000) / 100.0;
        const bool borc = kod == 38 || kod == 14 || kod == 8;
        l.push_back(Json{{"DATE_", tarih},
                         {"TRANNO", fis},
                         {"ISLEM_ADI", "Toptan Satış Faturası"},
                         {"LINEEXP", i % 4 ? "" : "Haftalık sevkiyat"},
                         {"TRCODE", kod},
                         {"SOURCEFREF", 100000 + i},
                         {"DEBIT", borc ? tutar : 0.0},
                         {"CREDIT", borc ? 0.0 : tutar},
                         {"DEBIT_CUR", borc ? (dolar ? tutar / 34.32 : tutar) : 0.0},
                         {"CREDIT_CUR", borc ? 0.0 : (dolar ? tutar / 34.32 : tutar)},
                         {"DEBIT_CURSTR", dolar ? "12,50 $" : "0.0"},
                         {"CREDIT_CURSTR", "0.0"},
                         {"TRCURR", dolar ? 1 : 160},
                         {"PAYTRANS_JSON", "[]"}});
    }
    Json sunucu = l;
    for (Json &r : sunucu) {
        r.erase("DEBIT_CURSTR");
        r.erase("CREDIT_CURSTR");
    }
    const Json zarf{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", sunucu}, {"SonucEx", nullptr}, {"SonucJSON2", nullptr}};
    g_govde = QByteArray::fromStdString(zarf.dump());
    g_harita = std::move(l);
    g_extre = CariExtre::haritadan(Json{{"Toplamlar", Json::array()}, {"ExtreListesi", g_harita}});
}

std::vector<QwCell> sutunlar()
{
    return {QwCell::sutun(QStringLiteral("Tarih"), "DATE_", EnmCellType::dateTime),
            QwCell::sutun(QStringLiteral("Fiş No"), "TRANNO"),
            QwCell::sutun(QStringLiteral("İşlem Tipi"), "ISLEM_ADI"),
            QwCell::sutun(QStringLiteral("Borç"), "DEBIT", EnmCellType::money),
            QwCell::sutun(QStringLiteral("Alacak"), "CREDIT", EnmCellType::money),
            QwCell::sutun(QStringLiteral("Bakiye"), "BAKIYE", EnmCellType::money)};
}

// The screen's store of the table's rows, kept per statement (made by the first rebuild).
using TabloDeposu = std::shared_ptr<QevSatirDeposu>;

// One rebuild as the screen makes it: balances, visible rows, the table's rows (the
// statement's store made when the screen first shows it, the visible rows copied from it
// with their balances), the model over them and the cells of a first screen.
QString yenidenKur(const MusteriExtreSecimi &secim, const std::vector<QwCell> &hucreler, TabloDeposu &temel)
{
    const MusteriExtreSatirlari s = MusteriExtreBack::hesapla(g_extre, secim, kSimdi);
    if (!temel)
        temel = MusteriExtreBack::tabloDeposu(g_extre, false);
    const auto depo = MusteriExtreBack::tabloSatirlari(*temel, g_extre, s);
    std::vector<const QwCell *> sutun;
    for (const QwCell &c : hucreler)
        sutun.push_back(&c);
    std::vector<int> yerler(depo->satirSayisi());
    for (size_t i = 0; i < yerler.size(); ++i)
        yerler[i] = int(i);
    QwAdvancedTableModel model;
    model.kur(std::make_shared<std::vector<Json>>(), std::move(yerler), std::move(sutun), depo);
    QString son;
    for (int r = 0; r < std::min(20, model.rowCount()); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            son = model.data(model.index(r, c)).toString();
    return model.rowCount() ? model.data(model.index(0, 3)).toString() : QString();
}

void BM_TabanGecis(benchmark::State &state)
{
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        double toplam = 0;
        qint64 gunler = 0;
        for (const Json &r : g_harita) {
            toplam += QevAlan::ondalikMetinDahil(r, "DEBIT").value_or(0) - QevAlan::ondalikMetinDahil(r, "CREDIT").value_or(0);
            gunler += QevAlan::tamKismiMetinDahil(r, "TRCODE").value_or(0);
            if (const Json *d = QevAlan::bul(r, "DATE_"); d && d->is_string())
                if (const auto t = QevDateTime::fromIso(d->get_ref<const std::string &>()))
                    gunler += t->date().day();
        }
        benchmark::DoNotOptimize(toplam);
        benchmark::DoNotOptimize(gunler);
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
    }
    g_tabanNs = toplamNs / double(tur);
    state.counters["gecis_ms"] = g_tabanNs / 1e6;
}
BENCHMARK(BM_TabanGecis)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_TabanDepo(benchmark::State &state)
{
    const QevSatirDeposu &d = MusteriExtreBack::satirlar(g_extre);
    const int borcS = d.sutun("DEBIT"), alacakS = d.sutun("CREDIT"), kodS = d.sutun("TRCODE"), tarihS = d.sutun("DATE_");
    double toplamNs = 0;
    std::int64_t tur = 0;
    Json tampon;
    auto sayi = [&](size_t r, int c) {
        const QevSatirDeposu::Hucre h = d.hucre(r, c);
        if (h.tur == QevSatirDeposu::Tur::Gercek)
            return h.gercek;
        if (h.tur == QevSatirDeposu::Tur::Tamsayi)
            return double(h.tamsayi);
        d.degerYaz(r, c, tampon);
        return QevAlan::ondalikMetinDahil(tampon).value_or(0);
    };
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        double toplam = 0;
        qint64 gunler = 0;
        for (size_t r = 0; r < d.satirSayisi(); ++r) {
            toplam += sayi(r, borcS) - sayi(r, alacakS);
            const QevSatirDeposu::Hucre k = d.hucre(r, kodS);
            if (k.tur == QevSatirDeposu::Tur::Tamsayi)
                gunler += k.tamsayi;
            else {
                d.degerYaz(r, kodS, tampon);
                gunler += QevAlan::tamKismiMetinDahil(tampon).value_or(0);
            }
            if (const QevSatirDeposu::Hucre t = d.hucre(r, tarihS); t.tur == QevSatirDeposu::Tur::Metin)
                if (const auto an = QevDateTime::fromIso(t.metin))
                    gunler += an->date().day();
        }
        benchmark::DoNotOptimize(toplam);
        benchmark::DoNotOptimize(gunler);
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
    }
    g_depoNs = toplamNs / double(tur);
    state.counters["gecis_ms"] = g_depoNs / 1e6;
}
BENCHMARK(BM_TabanDepo)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void oranYaz(benchmark::State &state, double toplamNs, std::int64_t tur, const char *ad)
{
    const double ns = toplamNs / double(tur);
    state.counters[ad] = ns / 1e6;
    if (g_tabanNs > 0)
        state.counters["taban_orani"] = ns / g_tabanNs;
    if (g_depoNs > 0)
        state.counters["depo_orani"] = ns / g_depoNs;
}

void BM_YenidenKur(benchmark::State &state)
{
    const std::vector<QwCell> hucreler = sutunlar();
    MusteriExtreSecimi secim;
    TabloDeposu tablo;
    // The cells come out formatted as the screen shows them.
    const QString ornek = yenidenKur(secim, hucreler, tablo);
    if (!ornek.contains(QLatin1Char(','))) {
        std::fprintf(stderr, "Tablo hücresi biçimlenmemiş: %s\n", qPrintable(ornek));
        std::exit(1);
    }
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        secim.tumSatirlar = !secim.tumSatirlar;
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(yenidenKur(secim, hucreler, tablo));
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
    }
    oranYaz(state, toplamNs, tur, "yeniden_kurma_ms");
}
BENCHMARK(BM_YenidenKur)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_TarihDegisimi(benchmark::State &state)
{
    const std::vector<QwCell> hucreler = sutunlar();
    MusteriExtreSecimi secim;
    TabloDeposu tablo;
    benchmark::DoNotOptimize(yenidenKur(secim, hucreler, tablo)); // the screen opened
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        secim.baslangic = tur % 2 ? QDate(2022, 1, 1) : QDate(2024, 6, 1);
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(yenidenKur(secim, hucreler, tablo));
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
    }
    oranYaz(state, toplamNs, tur, "yeniden_kurma_ms");
}
BENCHMARK(BM_TarihDegisimi)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_HesapOzeti(benchmark::State &state)
{
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto ozet = MusteriExtreBack::hesapOzeti(g_extre);
        benchmark::DoNotOptimize(ozet.borc);
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
    }
    oranYaz(state, toplamNs, tur, "ozet_ms");
}
BENCHMARK(BM_HesapOzeti)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_IlkGosterim(benchmark::State &state)
{
    const std::vector<QwCell> hucreler = sutunlar();
    MusteriExtreSecimi secim;
    secim.tumSatirlar = true;
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        TabloDeposu tablo;
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(yenidenKur(secim, hucreler, tablo));
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
    }
    oranYaz(state, toplamNs, tur, "ilk_gosterim_ms");
}
BENCHMARK(BM_IlkGosterim)->Unit(benchmark::kMillisecond)->MinTime(1.0);

std::shared_ptr<const QevSatirDeposu> doldur()
{
    const QevSatirDeposu::Dolum dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, std::string());
    auto c = QevHttpYuku::zarfCoz(g_govde, true, false, dolum.okuyucu.get());
    return c.zarf ? dolum.depo() : nullptr;
}

void BM_YanitYuruyusu(benchmark::State &state)
{
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const size_t n = yuruVeYaz(g_govde.constData(), size_t(g_govde.size()), size_t(kSatir), {});
        benchmark::DoNotOptimize(n);
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
        if (n == 0) {
            state.SkipWithError("the floor did not read the rows");
            return;
        }
    }
    g_yuruyusNs = toplamNs / double(tur);
    state.counters["yuruyus_ms"] = g_yuruyusNs / 1e6;
}
BENCHMARK(BM_YanitYuruyusu)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_YanittanDepoya(benchmark::State &state)
{
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const auto depo = doldur();
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
        if (!depo || depo->satirSayisi() != size_t(kSatir)) {
            state.SkipWithError("the reply did not become the statement's rows");
            return;
        }
    }
    const double ns = toplamNs / double(tur);
    state.counters["ms"] = ns / 1e6;
    if (g_yuruyusNs > 0)
        state.counters["x_floor"] = ns / g_yuruyusNs;
}
BENCHMARK(BM_YanittanDepoya)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ExtreHesapla(benchmark::State &state)
{
    const auto depo = doldur();
    double toplamNs = 0;
    std::int64_t tur = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        CariExtre e = BllCariKart::depodanExtre(*depo);
        toplamNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++tur;
        if (e.Toplamlar.size() != 3) {
            state.SkipWithError("the statement has no totals per currency");
            return;
        }
    }
    const double ns = toplamNs / double(tur);
    state.counters["ms"] = ns / 1e6;
    if (g_yuruyusNs > 0)
        state.counters["x_floor"] = ns / g_yuruyusNs;
}
BENCHMARK(BM_ExtreHesapla)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
    Static::firma().set("LOCALCTYP", 160);
    Static::dovizListesi() = Json::array(
        {Json{{"ID", 160}, {"DovizAdi", "Türk Lirası"}, {"DovizKisaltma", "TL"}, {"DovizSimge", "₺"}, {"DovizTipi", 160}},
         Json{{"ID", 1}, {"DovizAdi", "Amerikan Doları"}, {"DovizKisaltma", "USD"}, {"DovizSimge", "$"}, {"DovizTipi", 1}}});
    veriHazirla();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
