// The customer assignment of a user with 20,000 customers not assigned to him (and 300
// that are), the replies served by the REST double in its own thread over loopback, the
// page in a shown window of the offscreen platform (1000 × 800: the panels side by side).
//
//   - `BM_Yuruyus`: the 20,000-customer reply walked with simdjson on-demand, every key and
//     value read; for a look.
//   - `BM_IlkBoyama`: the page opened up to the first paint of both lists: the two calls,
//     each reply decoded with its rows read into the row store in the decode's own pass,
//     the lists filled and painted. Its floor, measured in the same iteration: the same
//     two bodies fetched raw from the double, each walked keeping every value it reads
//     (`yuruVeYaz`, as any store of the rows must), and the same paint of the two lists of
//     a page already loaded; `tutan_taban_ms`.
//     `en_uzun_durak_ms` the longest gap of a 10 ms timer during the page's road, bound 100.
//   - `BM_BosSayfa`: the same page opened against replies with no rows, up to the first paint
//     of its two empty lists: the building of its panels and search bars and the two calls'
//     hops, which no program showing the page can skip. `oran` in `BM_IlkBoyama` is the page
//     against the floor plus this (the honest floor; goal ≤ 1.5). For reading, the old
//     floors, whose walk keeps nothing: `eski_oran` (the walk and the paint alone) and
//     `eski_oran_durust` (with the empty page).
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "buyukyanit.h"
#include "ekranyolu.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "pages/yonetim/personel_yonetimi/personelcarileripage.h"
#include "ui/qwmodellistesi.h"

#include <QApplication>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <chrono>
#include <simdjson.h>

namespace {

constexpr int kAtanmayan = 20000, kAtanan = 300;
QByteArray g_atanmayan, g_atanan, g_bos;
double g_bosSayfaNs = 0;
const QString kYol = QStringLiteral("/api/Kullanici/PersonelCarileri");

QByteArray yanit(int n, int ilk)
{
    const char *adlar[] = {"Ankara Gıda Ltd. Şti.", "İzmir Bayi", "Bursa Şarküteri", "Çorum Market",
                           "Ömer Ticaret", "Güneş Gıda"};
    Json l = Json::array();
    for (int i = 0; i < n; ++i)
        l.push_back(Json{{"LOGICALREF", ilk + i},
                         {"DEFINITION_", std::string(adlar[i % 6]) + " " + std::to_string(ilk + i)}});
    return QByteArray::fromStdString(
        Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", std::move(l)}, {"SonucEx", nullptr}, {"SonucJSON2", nullptr}}
            .dump());
}

size_t yuru(const QByteArray &b)
{
    simdjson::ondemand::parser parser;
    simdjson::padded_string p(b.constData(), size_t(b.size()));
    auto doc = parser.iterate(p);
    size_t n = 0;
    for (auto f : doc.get_object()) {
        n += f.unescaped_key().value().size();
        auto v = f.value();
        if (v.type().value() == simdjson::ondemand::json_type::array) {
            for (auto satir : v.get_array())
                for (auto a : satir.get_object()) {
                    n += a.unescaped_key().value().size();
                    auto d = a.value();
                    if (d.type().value() == simdjson::ondemand::json_type::string)
                        n += d.get_string().value().size();
                    else if (d.type().value() == simdjson::ondemand::json_type::number)
                        n += size_t(d.get_int64().value());
                }
        } else if (v.type().value() == simdjson::ondemand::json_type::string) {
            n += v.get_string().value().size();
        } else if (v.type().value() == simdjson::ondemand::json_type::number) {
            n += size_t(v.get_int64().value());
        } else {
            n += v.is_null().value();
        }
    }
    return n;
}

double nsOlc(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

// The floor's fetch of one of the page's two lists.
QByteArray hamGetir(QNetworkAccessManager &nam, const BenchSunucu &sv, int tur)
{
    return sv.hamPost(nam, kYol, QByteArrayLiteral("aramaTuru=") + QByteArray::number(tur)
                                     + QByteArrayLiteral("&personelSpecode=P01"));
}

// Paints both lists of the page now.
void listeleriBoya(PersonelCarileriPage *p)
{
    QCoreApplication::processEvents();
    p->liste(1)->viewport()->repaint();
    p->liste(2)->viewport()->repaint();
}

const Json kPersonel{{"ID", 7}, {"CLIENT_NAME", "Ayşe Satış"}, {"SPECODE", "P01"}};

void BM_Yuruyus(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state)
        toplam += nsOlc([] { benchmark::DoNotOptimize(yuru(g_atanmayan)); });
    state.counters["ms"] = toplam / double(state.iterations()) / 1e6;
}

void BM_BosSayfa(benchmark::State &state)
{
    BenchSunucu sv([](RestDouble &d) { d.setHandler(kYol, [](const RestRequest &) { return RestReply(200, g_bos); }); });
    sv.servisOlarakKaydet();
    // The page opened up to the paint of its empty lists (the road of bench/ekranyolu.h):
    // its time, or a negative one.
    const auto ac = [] {
        EkranYolu yol;
        PersonelCarileriPage *p = yol.olc<PersonelCarileriPage>(
            [] { return new PersonelCarileriPage(kPersonel); },
            [](PersonelCarileriPage *p) { return p->yuklemeSayisi() == 1 && p->cariler(1) && p->cariler(2); },
            [](PersonelCarileriPage *p) { return QList<QWidget *>{p->liste(1)->viewport(), p->liste(2)->viewport()}; });
        return p ? yol.ns : -1.0;
    };
    // The first page of the program also loads the fonts and the styles: once, untimed.
    ac();
    double toplam = 0;
    for (auto _ : state) {
        const double ns = ac();
        if (ns < 0) {
            state.SkipWithError("the empty page did not load");
            return;
        }
        toplam += ns;
    }
    g_bosSayfaNs = toplam / double(state.iterations());
    state.counters["ms"] = g_bosSayfaNs / 1e6;
}

void BM_IlkBoyama(benchmark::State &state)
{
    BenchSunucu sv([](RestDouble &d) {
        d.setHandler(kYol, [](const RestRequest &r) {
            return RestReply(200, r.field(QStringLiteral("aramaTuru")) == QLatin1String("2") ? g_atanan : g_atanmayan);
        });
    });
    sv.servisOlarakKaydet();
    QNetworkAccessManager nam;
    auto yuklu = [](PersonelCarileriPage *p) {
        return p->yuklemeSayisi() == 1 && p->cariler(1) && p->cariler(2);
    };
    double program = 0, taban = 0, tutanTaban = 0, enUzun = 0;
    for (auto _ : state) {
        // The floors: the raw bytes walked (the old floor: nothing kept; the honest one:
        // every value kept, as any store of the rows must), and the same paint of a page
        // already loaded.
        const double yuruyus = nsOlc([&] {
            benchmark::DoNotOptimize(yuru(hamGetir(nam, sv, 1)));
            benchmark::DoNotOptimize(yuru(hamGetir(nam, sv, 2)));
        });
        const double tutan = nsOlc([&] {
            const QByteArray a = hamGetir(nam, sv, 1), b = hamGetir(nam, sv, 2);
            benchmark::DoNotOptimize(yuruVeYaz(a.constData(), size_t(a.size()), size_t(kAtanmayan), {}));
            benchmark::DoNotOptimize(yuruVeYaz(b.constData(), size_t(b.size()), size_t(kAtanan), {}));
        });
        taban += yuruyus;
        tutanTaban += tutan;
        {
            QWidget pencere;
            pencere.resize(1000, 800);
            auto *duzen = new QVBoxLayout(&pencere);
            auto *p = new PersonelCarileriPage(kPersonel);
            duzen->addWidget(p);
            pencere.show();
            if (!olayBekle([&] { return yuklu(p); }, 60000)) {
                state.SkipWithError("the page did not load");
                return;
            }
            listeleriBoya(p);
            const double boya = nsOlc([&] {
                p->liste(1)->viewport()->update();
                p->liste(2)->viewport()->update();
                listeleriBoya(p);
            });
            taban += boya;
            tutanTaban += boya;
        }
        // The page's road.
        QWidget pencere;
        pencere.resize(1000, 800);
        auto *duzen = new QVBoxLayout(&pencere);
        pencere.show();
        QCoreApplication::processEvents();
        BoslukOlcer olcer;
        PersonelCarileriPage *p = nullptr;
        bool geldi = false;
        program += nsOlc([&] {
            p = new PersonelCarileriPage(kPersonel);
            duzen->addWidget(p);
            p->show();
            geldi = olayBekle([&] { return yuklu(p); }, 60000);
            if (geldi)
                listeleriBoya(p);
        });
        enUzun = std::max(enUzun, olcer.durdur());
        if (!geldi || p->cariler(1)->satirSayisi() != size_t(kAtanmayan)
            || p->cariler(2)->satirSayisi() != size_t(kAtanan) || !p->yanYana()) {
            state.SkipWithError("the page did not show the replies' rows side by side");
            return;
        }
    }
    const double n = double(state.iterations());
    state.counters["ilk_boyama_ms"] = program / n / 1e6;
    state.counters["taban_ms"] = taban / n / 1e6;
    state.counters["eski_oran"] = program / taban;
    state.counters["tutan_taban_ms"] = tutanTaban / n / 1e6;
    if (g_bosSayfaNs > 0) {
        state.counters["eski_oran_durust"] = program / (taban + n * g_bosSayfaNs);
        state.counters["oran"] = program / (tutanTaban + n * g_bosSayfaNs);
    }
    state.counters["hedef"] = 1.5;
    state.counters["en_uzun_durak_ms"] = enUzun;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}

} // namespace

BENCHMARK(BM_Yuruyus)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BosSayfa)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IlkBoyama)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        if (!benchVeritabaniKur(dir.path()))
            return false;
        Static::dilDosyasiYukle("tr");
        g_atanmayan = yanit(kAtanmayan, 1);
        g_atanan = yanit(kAtanan, 100000);
        g_bos = yanit(0, 1);
        return true;
    });
}
