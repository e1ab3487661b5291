// The quote board ("Teklif fişleri") over a company's server quotes: 1,200 quotes of
// 15 ERP columns (status 1 in the three stages of their WFSTATUS, one in four rejected),
// none waiting on this computer, served by the REST double in its own thread over
// loopback; the board in a shown window of the offscreen platform (1000 × 800).
//
//   - `BM_TeklifPanosu`: the board opened up to the first paint of its five columns: the
//     call, the reply decoded, the quotes parted into their stages, every card drawn and
//     the board painted. Figures: `ilk_boyama_ms` (wall), `pencere_cpu_ms` (processor
//     time of the window's thread over the road: what the user waits on, free of the
//     waits for a core on a loaded machine) and `islemci_ms` (the whole process's, the
//     decoding worker and the double's thread included).
//     Its floor, measured in the same iteration: the same body fetched raw from the
//     double and walked with simdjson keeping every value (`yuruVeYaz`: the least any
//     store of the rows does), then the same paint of a board already loaded. `x_floor`
//     against it, goal ≤ 2; `en_uzun_durak_ms` the longest gap of a 10 ms timer during the
//     board's road, bound 100. The floor does not build the cards: a board of a widget per
//     quote pays for its widgets beyond it (`kart_ms` is what the cards alone cost: the
//     road of the board over the same quotes less its road over none).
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
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>

namespace {

constexpr int kTeklif = 1200;
QByteArray g_teklifler, g_bos;
double g_bosPanoNs = 0;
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

// The board made in the window, up to its first reload; null when it did not load.
TeklifFisleriAnasayfaPage *panoAc(QVBoxLayout *duzen, int *yuklemeler)
{
    auto *p = new TeklifFisleriAnasayfaPage;
    QObject::connect(p, &TeklifFisleriAnasayfaPage::yuklendi, p, [yuklemeler] { ++*yuklemeler; });
    duzen->addWidget(p);
    p->show();
    return olayBekle([yuklemeler] { return *yuklemeler > 0; }, 120000) ? p : nullptr;
}

struct Yol
{
    double ns = 0, pencereMs = 0, islemciMs = 0, enUzunMs = 0;
    int kartlar = -1;
};

// The board's road in a window of its own: made, loaded and painted.
Yol yolOlc()
{
    QWidget pencere;
    pencere.resize(1000, 800);
    auto *duzen = new QVBoxLayout(&pencere);
    pencere.show();
    QCoreApplication::processEvents();
    Yol y;
    int yuklemeler = 0;
    BoslukOlcer olcer;
    const double c0 = pencereCpuMs(), p0 = islemciMs();
    const auto t0 = std::chrono::steady_clock::now();
    TeklifFisleriAnasayfaPage *p = panoAc(duzen, &yuklemeler);
    if (p)
        EkranYolu::boya({p});
    y.ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    y.pencereMs = pencereCpuMs() - c0;
    y.islemciMs = islemciMs() - p0;
    y.enUzunMs = olcer.durdur();
    if (p) {
        y.kartlar = 0;
        for (qint64 a : {-2, -1, 1, 2, 3})
            y.kartlar += int(p->kartlar(a).size());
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
    BenchSunucu sv([](RestDouble &d) { d.setHandler(kYol, [](const RestRequest &) { return RestReply(200, g_teklifler); }); });
    sv.servisOlarakKaydet();
    EkranYolu::programAcildi();
    QNetworkAccessManager nam;
    double program = 0, taban = 0, enUzun = 0, pencere = 0, islemci = 0;
    for (auto _ : state) {
        // The floor: the raw bytes walked keeping every value, and the same paint of a
        // board already loaded.
        {
            const auto t0 = std::chrono::steady_clock::now();
            const QByteArray b = sv.hamPost(nam, kYol, QByteArrayLiteral("statusList=%5B1%2C2%5D"));
            benchmark::DoNotOptimize(yuruVeYaz(b.constData(), size_t(b.size()), kTeklif, {}));
            taban += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
            QWidget w;
            w.resize(1000, 800);
            auto *duzen = new QVBoxLayout(&w);
            w.show();
            int yuklemeler = 0;
            TeklifFisleriAnasayfaPage *p = panoAc(duzen, &yuklemeler);
            if (!p) {
                state.SkipWithError("the board did not load");
                return;
            }
            EkranYolu::boya({p});
            const auto t1 = std::chrono::steady_clock::now();
            p->update();
            EkranYolu::boya({p});
            taban += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t1).count();
        }
        const Yol y = yolOlc();
        if (y.kartlar != kTeklif) {
            state.SkipWithError("the board did not show every quote");
            return;
        }
        program += y.ns;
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
    state.counters["hedef"] = 2;
    if (g_bosPanoNs > 0)
        state.counters["kart_ms"] = (program / n - g_bosPanoNs) / 1e6;
    state.counters["en_uzun_durak_ms"] = enUzun;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}

} // namespace

BENCHMARK(BM_BosPano)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TeklifPanosu)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        benchKlasorleriKur(dir.path());
        if (!benchDagitimiYaz() || !QevSqlite::createAndOpenDatabase())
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
