// The serial/lot picker with 10,000 serial numbers of one item.
//
//   - `BM_SimdjsonYuruyusu` walks the reply with simdjson on-demand, reading every value of
//     every row and keeping none: the bare walk.
//   - `BM_TutanYuruyus`, the floor: the same walk keeping every value it reads
//     (`yuruVeYaz`: each cell's kind and eight bytes, each text copied into one buffer).
//   - `BM_YanittanSecime` is the picker's road on the same bytes: the reply decoded into
//     its envelope with the rows read into the picker's row store in the same pass (as the
//     reply's worker does; `okuma_ms` is what is left to hand them over),
//     the list's new content, one local filter, a hundred quantities and the check button
//     handing back the chosen rows as maps. `oran` is against the walk that keeps (goal:
//     at most 3), `simdjson_orani` against the bare walk.
//   - `BM_SunucudanIlkBoyama` opens the picker over the REST double (in its own thread) and
//     waits for the rows and the first paint: `ilk_boyama_ms` the whole, `en_uzun_durak_ms`
//     the longest gap of a 10 ms timer meanwhile (goal: under 100), `cizilen` the rows
//     painted (only those in view).
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "buyukyanit.h"
#include "classes/qevhttpyuku.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "pages/belge_islemleri/seri_lot/serilotlistepage.h"
#include "pages/belge_islemleri/seri_lot/serilotsatirlari.h"
#include "ui/qwmodellistesi.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <chrono>
#include <simdjson.h>

namespace {

constexpr int kSatir = 10000;

QByteArray g_govde;
double g_yuruyus = 0, g_tutan = 0;

void veriHazirla()
{
    Json satirlar = Json::array();
    for (int i = 0; i < kSatir; ++i) {
        char kod[32];
        std::snprintf(kod, sizeof kod, "SN-1008-%06d", i);
        satirlar.push_back(Json{{"SLREF", 100000 + i},
                                {"SERI_LOT_CODE", kod},
                                {"STTRANSREF", 5000 + i / 10},
                                {"LOGICALREF", 700000 + i},
                                {"AMOUNT", 1.0},
                                {"CIKAN_MIKTAR", i % 7 == 0 ? 1.0 : 0.0},
                                {"EXPDATE", "2027-03-31T00:00:00"},
                                {"SLTYPE", 2},
                                {"DEPO_NR", i % 3},
                                {"ITEMREF", 1008},
                                {"UOMREF", 1},
                                {"VARIANTREF", 0},
                                {"STOCK_NAME", "Elektrikli Su Isıtıcı 1,7 lt"}});
    }
    const Json zarf{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", std::move(satirlar)}, {"SonucEx", nullptr},
                    {"SonucJSON2", nullptr}};
    g_govde = QByteArray::fromStdString(zarf.dump());
    benchmark::DoNotOptimize(QevHttpYuku::zarfCoz(g_govde, true).zarf);
}

double nsOlc(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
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
            for (auto satir : doc["SonucJSON"].get_array())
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
    state.counters["govde_mb"] = double(g_govde.size()) / 1e6;
}

void BM_TutanYuruyus(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state)
        toplam += nsOlc([] {
            benchmark::DoNotOptimize(yuruVeYaz(g_govde.constData(), size_t(g_govde.size()), size_t(kSatir), {}));
        });
    g_tutan = toplam / double(state.iterations());
    state.counters["ms"] = g_tutan / 1e6;
}

void BM_YanittanSecime(benchmark::State &state)
{
    SeriLotListePage sayfa(3, Json(), Json::array(), Json::array());
    sayfa.resize(480, 800);
    double toplam = 0, cozum = 0, okuma = 0, secme = 0;
    size_t secilen = 0, suzulen = 0;
    for (auto _ : state) {
        toplam += nsOlc([&] {
            // The rows are read in the decode's own pass, as the picker asks for them.
            std::optional<IslemSonucu> zarf;
            const SeriLotSatirlari::Dolum dolum = SeriLotSatirlari::dolum();
            cozum += nsOlc([&] { zarf = QevHttpYuku::zarfCoz(g_govde, true, false, dolum.okuyucu.get()).zarf; });
            std::shared_ptr<SeriLotSatirlari> satirlar;
            okuma += nsOlc([&] { satirlar = dolum.satirlar(zarf->yuk); });
            sayfa.goster(std::move(satirlar));
            suzulen = sayfa.satirlar().suz(QStringLiteral("SN-1008-0042")).size();
            for (int i = 0; i < kSatir; i += kSatir / 100)
                sayfa.dokunuldu(i);
            secme += nsOlc([&] {
                Json sonuc = sayfa.satirlar().secilenler();
                secilen = sonuc.size();
                benchmark::DoNotOptimize(sonuc);
            });
        });
    }
    const double n = double(state.iterations());
    const double ns = toplam / n;
    state.counters["ms"] = ns / 1e6;
    state.counters["cozum_ms"] = cozum / n / 1e6;
    state.counters["okuma_ms"] = okuma / n / 1e6;
    state.counters["secme_ms"] = secme / n / 1e6;
    state.counters["suzulen"] = double(suzulen);
    state.counters["secilen"] = double(secilen);
    if (g_yuruyus > 0)
        state.counters["simdjson_orani"] = ns / g_yuruyus;
    if (g_tutan > 0)
        state.counters["oran"] = ns / g_tutan;
    state.counters["hedef"] = 3;
}

void BM_SunucudanIlkBoyama(benchmark::State &state)
{
    BenchSunucu sv([&](RestDouble &d) {
        d.setRecordLimit(4);
        d.setDefault(QStringLiteral("/api/Malzeme/GirenSeriLotHareketleri"), RestReply(200, g_govde));
    });
    QevLocalStorage depo;
    QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.adres())}}));
    QCoro::waitFor(depo.storagePersonelEkle(Json{{"ID", 7}, {"AUTH_ID", 1}, {"WAREHOUSE_REF", 0}}));
    double toplam = 0, enUzun = 0;
    int cizilen = 0;
    for (auto _ : state) {
        BoslukOlcer olcer;
        QElapsedTimer t;
        toplam += nsOlc([&] {
            SeriLotListePage sayfa(1, Json{{"LOGICALREF", 1008}, {"TRACKTYPE", 2}, {"NAME", "Isıtıcı"}}, Json::array(),
                                   Json::array());
            bool geldi = false;
            QObject::connect(&sayfa, &SeriLotListePage::yuklendi, [&] { geldi = true; });
            sayfa.resize(480, 800);
            sayfa.show();
            t.start();
            while (!geldi && t.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            sayfa.liste()->viewport()->repaint();
            const QRect gorunen = sayfa.liste()->viewport()->rect();
            cizilen = 0;
            for (int i = 0; i < sayfa.liste()->satirSayisi(); ++i) {
                const QRect r = sayfa.liste()->satirAlani(i);
                if (r.top() > gorunen.bottom())
                    break;
                ++cizilen;
            }
        });
        enUzun = std::max(enUzun, olcer.durdur());
    }
    state.counters["ilk_boyama_ms"] = toplam / double(state.iterations()) / 1e6;
    state.counters["en_uzun_durak_ms"] = enUzun;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
    state.counters["cizilen"] = cizilen;
}

BENCHMARK(BM_SimdjsonYuruyusu)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TutanYuruyus)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_YanittanSecime)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SunucudanIlkBoyama)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        if (!benchVeritabaniKur(dir.path()))
            return false;
        veriHazirla();
        return true;
    });
}
