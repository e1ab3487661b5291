// The agenda's notes: 10,000 rows of a user (dates over two years, title and description
// in OZEL_ALAN1), laid out once per load and read by the calendar and the day list.
//
//   - Floor `BM_OkumaTaban`: each row's `TARIH` read as a date and its `OZEL_ALAN1` decoded
//     once (title and description taken out), nothing kept.
//   - `BM_DizinKur`: `AjandaGunDizini::kur`, the load's one pass (the same reading and
//     decoding, the entries kept and grouped by month and day). `oran` against the floor;
//     goal ≤ 1.5. `en_uzun_durak_ms`: the longest gap of a 10 ms timer while the load's pass
//     runs on the window's thread; goal ≤ 100.
//   - Floor `BM_KovaTaban`: for each of the 12 months the 31 days' groups looked at and one
//     day's entries (the day given as a date, as the calendar gives it) read, over groups
//     made beforehand.
//   - `BM_AyVeGun`: the same through the index (`dolu` for every day of the month, `gun`
//     for the day listed, each entry's texts touched). `oran` goal ≤ 2.
#include "benchcalistir.h"
#include "boslukolcer.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevsqlite.h"
#include "pages/kullanici_islemleri/ajanda/ajandagundizini.h"

#include <QApplication>
#include <QTimer>
#include <array>

namespace {

constexpr int kSatir = 10000;

std::vector<Json> g_satirlar;
AjandaGunDizini g_dizin;
std::array<std::vector<uint32_t>, 12 * 31> g_kovalar;
double g_okumaTaban = 0, g_kovaTaban = 0;

std::vector<Json> satirlar()
{
    std::vector<Json> l;
    l.reserve(kSatir);
    const QDate ilk(2024, 1, 1);
    for (int i = 0; i < kSatir; ++i) {
        const QDateTime t(ilk.addDays(i % 730), QTime(8 + i % 10, (i * 7) % 60));
        Json ozel{{"BASLIK", "Ziyaret " + std::to_string(i)}, {"ACIKLAMA", "Müşteri görüşmesi ve sipariş notu " + std::to_string(i)}};
        l.push_back(Json{{"ID", i + 1}, {"TARIH", QevDateTime::fromQDateTime(t).toSqlText()}, {"OZEL_ALAN1", ozel.dump()},
                         {"CARI_UNVAN", i % 3 ? "" : "Kaya Market Ltd. Şti."}});
    }
    return l;
}

template <class F>
double ns(F &&f)
{
    const auto bas = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - bas).count();
}

void BM_OkumaTaban(benchmark::State &state)
{
    for (auto _ : state) {
        const double t = ns([] {
            for (const Json &s : g_satirlar) {
                benchmark::DoNotOptimize(QevDateTime::fromIso(QevAlan::metin(s, "TARIH").value_or(std::string())));
                const Json j = Json::parse(QevAlan::metin(s, "OZEL_ALAN1").value_or(std::string("{}")), nullptr, false);
                benchmark::DoNotOptimize(QevAlan::duzMetin(j, "BASLIK"));
                benchmark::DoNotOptimize(QevAlan::duzMetin(j, "ACIKLAMA"));
            }
        });
        g_okumaTaban = g_okumaTaban == 0 ? t : std::min(g_okumaTaban, t);
    }
    state.counters["ms"] = g_okumaTaban / 1e6;
}

void BM_DizinKur(benchmark::State &state)
{
    double enIyi = 0, durak = 0;
    for (auto _ : state) {
        BoslukOlcer olcer;
        double t = 0;
        bool bitti = false;
        QTimer::singleShot(0, [&] {
            t = ns([] { g_dizin.kur(g_satirlar); });
            bitti = true;
        });
        while (!bitti)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        durak = std::max(durak, olcer.durdur());
        enIyi = enIyi == 0 ? t : std::min(enIyi, t);
    }
    state.counters["ms"] = enIyi / 1e6;
    if (g_okumaTaban > 0)
        state.counters["oran"] = enIyi / g_okumaTaban;
    state.counters["hedef"] = 1.5;
    state.counters["en_uzun_durak_ms"] = durak;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}

void BM_KovaTaban(benchmark::State &state)
{
    for (auto _ : state) {
        const double t = ns([] {
            for (int ay = 1; ay <= 12; ++ay) {
                int dolu = 0;
                for (int gun = 1; gun <= 31; ++gun)
                    dolu += !g_kovalar[size_t((ay - 1) * 31 + gun - 1)].empty();
                benchmark::DoNotOptimize(dolu);
                const QDate d(2025, ay, 15);
                for (uint32_t n : g_kovalar[size_t((d.month() - 1) * 31 + d.day() - 1)])
                    benchmark::DoNotOptimize(g_dizin.kayitlar()[n].baslik.size());
            }
        });
        g_kovaTaban = g_kovaTaban == 0 ? t : std::min(g_kovaTaban, t);
    }
    state.counters["us"] = g_kovaTaban / 1e3;
}

void BM_AyVeGun(benchmark::State &state)
{
    double enIyi = 0;
    for (auto _ : state) {
        const double t = ns([] {
            for (int ay = 1; ay <= 12; ++ay) {
                int dolu = 0;
                for (int gun = 1; gun <= 31; ++gun)
                    dolu += g_dizin.dolu(ay, gun);
                benchmark::DoNotOptimize(dolu);
                for (uint32_t n : g_dizin.gun(QDate(2025, ay, 15)))
                    benchmark::DoNotOptimize(g_dizin.kayitlar()[n].baslik.size());
            }
        });
        enIyi = enIyi == 0 ? t : std::min(enIyi, t);
    }
    state.counters["us"] = enIyi / 1e3;
    if (g_kovaTaban > 0)
        state.counters["oran"] = enIyi / g_kovaTaban;
    state.counters["hedef"] = 2;
}

} // namespace

BENCHMARK(BM_OkumaTaban)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DizinKur)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_KovaTaban)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_AyVeGun)->Unit(benchmark::kMicrosecond)->Iterations(200);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        if (!benchVeritabaniKur(dir.path()))
            return false;
        g_satirlar = satirlar();
        g_dizin.kur(g_satirlar);
        for (uint32_t i = 0; i < g_dizin.kayitlar().size(); ++i)
            if (const QDate g = g_dizin.kayitlar()[i].gun; g.isValid())
                g_kovalar[size_t((g.month() - 1) * 31 + g.day() - 1)].push_back(i);
        return true;
    });
}
