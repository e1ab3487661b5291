// The quote board ("Teklif fişleri") over a company's server quotes: 1,200 quotes of
// 15 ERP columns (status 1 in the three stages of their WFSTATUS, one in four rejected),
// none waiting on this computer, served by the REST double in its own thread over
// loopback; the board in a shown window of the offscreen platform (1000 × 800).
//
//   - `BM_TeklifPanosu`: the board opened up to the first paint of its five columns: the
//     call, the reply decoded, the quotes parted into their stages, the cards in sight
//     made and the board painted. Figures: `ilk_boyama_ms` (wall), `pencere_cpu_ms`
//     (processor time of the window's thread over the road: what the user waits on, free
//     of the waits for a core on a loaded machine) and `islemci_ms` (the whole process's,
//     the decoding worker and the double's thread included).
//     Its floor, measured in the same iteration: the same body fetched raw from the
//     double and walked with simdjson keeping every value (`yuruVeYaz`: the least any
//     store of the rows does), then the same paint of a board already loaded. `x_floor`
//     against it, goal ≤ 2 (`x_yalin`, for reading: against the same with the bare walk,
//     which keeps nothing); `en_uzun_durak_ms` the longest gap of a 10 ms timer during the
//     board's road, bound 100. The floor does not make the cards it paints: the board
//     makes those in sight before its first paint (`yapilan_kart`, of the 1,200 it lists;
//     a column beside the view makes its own once the window is painted), and `kart_ms` is what
//     its quotes cost beyond an empty board (the road of the board over the same quotes
//     less its road over none). Nor does it make the board: its header and five columns,
//     the list request, the first layout and paint of a new page are the work of any
//     board before it shows a quote.
//     Honest floor (`durust_taban_ms`, `x_durust`, goal ≤ 2), measured in the same
//     iteration: the road of an empty board (the page built, its empty list fetched and
//     shown), then what the quotes add at the least: their bytes fetched raw and walked
//     keeping every value less the raw fetch of the empty list, and the paint of the loaded
//     board less the paint of the empty one.
//   - `BM_TeklifKaydirma`: one stage column of the loaded board (300 quotes) scrolled down
//     a screen at a time to its end, each step painted: the cards that come in sight are
//     made then. `adim_ms` the mean step; goal: `en_uzun_durak_ms`, the longest gap over
//     the whole scroll, ≤ 100. Beside it, for reading and with no goal of its own (a
//     scroll must make or draw the cards it brings in sight), `x_floor` against the same
//     steps over the column scrolled once already, every card made.
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "buyukyanit.h"
#include "ekranyolu.h"
#include "business/view/bllviewsiparisbaslik.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "pages/teklif/tekliffislerianasayfapage.h"

#include <QApplication>
#include <QCoroTask>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>

namespace {

constexpr int kTeklif = 1200;
QByteArray g_teklifler, g_bos;
double g_bosPanoNs = 0;
// The double answers the empty list while it is set (the empty board of the honest floor).
std::atomic<bool> g_bosVer{false};
const QString kYol = QStringLiteral("/api/belge/teklifListesi");

QByteArray yanit(int n)
{
    const char *adlar[] = {"Ankara Gıda Ltd. Şti.", "İzmir Bayi", "Bursa Şarküteri", "Çorum Market", "Ömer Ticaret",
                           "Güneş Gıda"};
    const int asamalar[] = {-1, 1, 2};
    Json l = Json::array();
    for (int i = 0; i < n; ++i) {
        char tarih[32];
        std::snprintf(tarih, sizeof tarih, "2024-%02d-%02dT00:00:00", 1 + i % 12, 1 + i % 28);
        const bool red = i % 4 == 3;
        l.push_back(Json{{"LOGICALREF", 90000 + i},
                         {"CLIENTREF", 500 + i % 300},
                         {"TRCODE", i % 10 == 0 ? 1 : 8},
                         {"STATUS", red ? 2 : 1},
                         {"WFSTATUS", asamalar[i % 3]},
                         {"FICHENO", "TKL-" + std::to_string(100000 + i)},
                         {"DATE_", tarih},
                         {"CLCARD_DEFINITION", std::string(adlar[i % 6]) + " " + std::to_string(i % 300)},
                         {"CLCARD_CODE", "120." + std::to_string(500 + i % 300)},
                         {"SLSMAN_DEFINITION", i % 2 ? "Ahmet Yılmaz" : "Ayşe Demir"},
                         {"SPECODE", "BLG-" + std::to_string(i % 7)},
                         {"GROSSTOTAL", double((i * 7919) % 1000000) / 100.0 + 100.0},
                         {"TOTALVAT", double((i * 104729) % 100000) / 100.0},
                         {"NETTOTAL", double((i * 7919) % 1000000) / 100.0 + 118.0},
                         {"GENEXP1", "Teklif açıklaması " + std::to_string(i)}});
    }
    return QByteArray::fromStdString(
        Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", std::move(l)}, {"SonucEx", nullptr}, {"SonucJSON2", nullptr}}
            .dump());
}

double pencereCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A shown window of the board's size; its layout takes the board.
QVBoxLayout *pencereKur(QWidget &pencere)
{
    pencere.resize(1000, 800);
    auto *duzen = new QVBoxLayout(&pencere);
    pencere.show();
    return duzen;
}

// The board made in the window, up to its first reload; null when it did not load.
TeklifFisleriAnasayfaPage *panoAc(QVBoxLayout *duzen)
{
    auto *p = new TeklifFisleriAnasayfaPage;
    auto yuklemeler = std::make_shared<int>(0);
    QObject::connect(p, &TeklifFisleriAnasayfaPage::yuklendi, p, [yuklemeler] { ++*yuklemeler; });
    duzen->addWidget(p);
    p->show();
    return olayBekle([yuklemeler] { return *yuklemeler > 0; }, 120000) ? p : nullptr;
}

double nsDen(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

struct Yol
{
    double ns = 0, pencereMs = 0, islemciMs = 0, enUzunMs = 0;
    double boyamaNs = 0; // the board painted again once loaded
    int kartlar = -1, yapilan = 0;
};

// The board's road in a window of its own: made, loaded and painted.
Yol yolOlc()
{
    QWidget pencere;
    QVBoxLayout *duzen = pencereKur(pencere);
    QCoreApplication::processEvents();
    Yol y;
    BoslukOlcer olcer;
    const double c0 = pencereCpuMs(), p0 = islemciMs();
    const auto t0 = std::chrono::steady_clock::now();
    TeklifFisleriAnasayfaPage *p = panoAc(duzen);
    if (p)
        EkranYolu::boya({p});
    y.ns = nsDen(t0);
    y.pencereMs = pencereCpuMs() - c0;
    y.islemciMs = islemciMs() - p0;
    y.enUzunMs = olcer.durdur();
    if (p) {
        // The cards made for the first paint (asking a column for its cards would make
        // those beside the view).
        y.yapilan = int(p->findChildren<QWidget *>(QStringLiteral("teklifKarti")).size());
        y.kartlar = 0;
        for (qint64 a : {-2, -1, 1, 2, 3})
            y.kartlar += int(p->kartSayisi(a));
        QCoreApplication::processEvents();
        const auto t1 = std::chrono::steady_clock::now();
        p->update();
        EkranYolu::boya({p});
        y.boyamaNs = nsDen(t1);
    }
    return y;
}

void BM_BosPano(benchmark::State &state)
{
    BenchSunucu sv([](RestDouble &d) { d.setHandler(kYol, [](const RestRequest &) { return RestReply(200, g_bos); }); });
    sv.servisOlarakKaydet();
    EkranYolu::programAcildi();
    yolOlc(); // the first board of the process loads its icons: once, untimed
    double toplam = 0;
    for (auto _ : state) {
        const Yol y = yolOlc();
        if (y.kartlar != 0) {
            state.SkipWithError("the empty board did not load");
            return;
        }
        toplam += y.ns;
    }
    g_bosPanoNs = toplam / double(state.iterations());
    state.counters["ms"] = g_bosPanoNs / 1e6;
}

void BM_TeklifPanosu(benchmark::State &state)
{
    BenchSunucu sv([](RestDouble &d) {
        d.setHandler(kYol, [](const RestRequest &) { return RestReply(200, g_bosVer ? g_bos : g_teklifler); });
    });
    sv.servisOlarakKaydet();
    EkranYolu::programAcildi();
    QNetworkAccessManager nam;
    double program = 0, taban = 0, yalinTaban = 0, durust = 0, enUzun = 0, pencere = 0, islemci = 0;
    int yapilan = 0;
    for (auto _ : state) {
        // The floor: the raw bytes walked keeping every value, and the same paint of a
        // board already loaded.
        {
            const auto t0 = std::chrono::steady_clock::now();
            const QByteArray b = sv.hamPost(nam, kYol, QByteArrayLiteral("statusList=%5B1%2C2%5D"));
            const auto tw = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(yuruVeYaz(b.constData(), size_t(b.size()), kTeklif, {}));
            const double tutanYuru = nsDen(tw);
            const double yuru = nsDen(t0);
            // Beside, for reading: the same bytes walked keeping nothing (the bare walk).
            const auto tb = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(simdjsonYuru(b.constData(), size_t(b.size()), {}));
            const double yalinYuru = nsDen(tb);
            QWidget w;
            TeklifFisleriAnasayfaPage *p = panoAc(pencereKur(w));
            if (!p) {
                state.SkipWithError("the board did not load");
                return;
            }
            EkranYolu::boya({p});
            // Loaded: the cards beside the view made once it was painted.
            QCoreApplication::processEvents();
            const auto t1 = std::chrono::steady_clock::now();
            p->update();
            EkranYolu::boya({p});
            const double boya = nsDen(t1);
            taban += yuru + boya;
            yalinTaban += yuru - tutanYuru + yalinYuru + boya;
            // The honest floor: the empty board's road, and beyond it the quotes' raw
            // bytes walked and their paint.
            g_bosVer = true;
            const auto t2 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(sv.hamPost(nam, kYol, QByteArrayLiteral("statusList=%5B1%2C2%5D")));
            const double bosHam = nsDen(t2);
            const Yol bos = yolOlc();
            g_bosVer = false;
            if (bos.kartlar != 0) {
                state.SkipWithError("the empty board did not load");
                return;
            }
            durust += bos.ns + std::max(0.0, yuru - bosHam) + std::max(0.0, boya - bos.boyamaNs);
        }
        const Yol y = yolOlc();
        if (y.kartlar != kTeklif) {
            state.SkipWithError("the board did not show every quote");
            return;
        }
        program += y.ns;
        yapilan = y.yapilan;
        pencere += y.pencereMs;
        islemci += y.islemciMs;
        enUzun = std::max(enUzun, y.enUzunMs);
    }
    const double n = double(state.iterations());
    state.counters["ilk_boyama_ms"] = program / n / 1e6;
    state.counters["pencere_cpu_ms"] = pencere / n;
    state.counters["islemci_ms"] = islemci / n;
    state.counters["taban_ms"] = taban / n / 1e6;
    state.counters["x_floor"] = program / taban;
    state.counters["x_yalin"] = program / yalinTaban;
    state.counters["hedef"] = 2;
    if (g_bosPanoNs > 0)
        state.counters["kart_ms"] = (program / n - g_bosPanoNs) / 1e6;
    state.counters["durust_taban_ms"] = durust / n / 1e6;
    state.counters["x_durust"] = program / durust;
    state.counters["yapilan_kart"] = yapilan;
    state.counters["en_uzun_durak_ms"] = enUzun;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}

struct Kaydirma
{
    double ns = 0, enUzunMs = 0;
    int adimlar = 0;
};

// The column from its top to its end a screen at a time, each step painted.
Kaydirma kaydir(QScrollArea *alan)
{
    QScrollBar *b = alan->verticalScrollBar();
    b->setValue(0);
    EkranYolu::boya({alan->viewport()});
    Kaydirma k;
    BoslukOlcer olcer;
    const auto t0 = std::chrono::steady_clock::now();
    while (b->value() < b->maximum() && k.adimlar < 10000) {
        b->setValue(b->value() + b->pageStep());
        EkranYolu::boya({alan->viewport()});
        ++k.adimlar;
    }
    k.ns = nsDen(t0);
    k.enUzunMs = olcer.durdur();
    return k;
}

void BM_TeklifKaydirma(benchmark::State &state)
{
    BenchSunucu sv([](RestDouble &d) { d.setHandler(kYol, [](const RestRequest &) { return RestReply(200, g_teklifler); }); });
    sv.servisOlarakKaydet();
    EkranYolu::programAcildi();
    double program = 0, taban = 0, enUzun = 0;
    int adimlar = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QWidget pencere;
        TeklifFisleriAnasayfaPage *p = panoAc(pencereKur(pencere));
        QScrollArea *alan = p ? p->kolon(-1)->findChild<QScrollArea *>() : nullptr;
        if (!alan || p->kartSayisi(-1) < 100) {
            state.SkipWithError("the board did not load its quotes");
            return;
        }
        EkranYolu::boya({p});
        state.ResumeTiming();
        const Kaydirma ilk = kaydir(alan);
        // The floor: the same steps over the cards made by the first scroll.
        const Kaydirma ikinci = kaydir(alan);
        program += ilk.ns;
        taban += ikinci.ns;
        adimlar = ilk.adimlar;
        enUzun = std::max(enUzun, ilk.enUzunMs);
    }
    const double n = double(state.iterations());
    state.counters["adim"] = adimlar;
    state.counters["adim_ms"] = adimlar ? program / n / adimlar / 1e6 : 0;
    state.counters["taban_ms"] = taban / n / 1e6;
    state.counters["x_floor"] = program / taban;
    state.counters["en_uzun_durak_ms"] = enUzun;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}

} // namespace

BENCHMARK(BM_BosPano)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TeklifPanosu)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TeklifKaydirma)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        if (!benchVeritabaniKur(dir.path()))
            return false;
        if (!QCoro::waitFor(BllViewSiparisBaslik().createOrderFicheView(true)))
            return false;
        Static::dilDosyasiYukle("tr");
        // The salesman sees prices: every card shows its amount.
        QevLocalStorage depo;
        const Json yetki{{"YETKI_ROOT", {{"BELGE_YETKI", {{"BELGE_FIYAT_GOR", 1}}}}}};
        if (!QCoro::waitFor(depo.setLocalStorageString("yetki", toQString(yetki.dump()))))
            return false;
        g_teklifler = yanit(kTeklif);
        g_bos = yanit(0);
        return true;
    });
}
