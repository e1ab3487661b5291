// The agenda's notes: 10,000 rows of a user (dates over two years, title and description
// in OZEL_ALAN1), laid out once per load and read by the calendar and the day list.
//
//   - `BM_OkumaTaban`: each row's `TARIH` read as a date and its `OZEL_ALAN1` decoded
//     once with the program's own readers (title and description taken out), nothing kept.
//     Beside, for reading (`eski_oran`): it decodes with the program's map parser.
//   - Floor `BM_DurustTaban`: the load's unavoidable work by the least means: each row's
//     `OZEL_ALAN1` walked with simdjson on-demand for its title and description, the date
//     and time cut out of `TARIH` by hand, the entry (id, the three texts as the screen
//     shows them, date, time) kept and its place put under its day in a flat table of days.
//   - `BM_DizinKur`: `AjandaGunDizini::kur`, the load's one pass (each row's date read,
//     its note's title and description read straight from the note's text with no map
//     made, the entries kept and grouped by their date). `oran` against the honest
//     floor; goal ≤ 1.5. `en_uzun_durak_ms`: the longest gap of a 10 ms timer while the
//     load's pass runs on the window's thread; goal ≤ 100.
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
#include <simdjson.h>

namespace {

constexpr int kSatir = 10000;

std::vector<Json> g_satirlar;
AjandaGunDizini g_dizin;
std::array<std::vector<uint32_t>, 12 * 31> g_kovalar;
double g_okumaTaban = 0, g_kovaTaban = 0, g_durustTaban = 0;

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

// Two digits of a date's text as a number.
int iki(const char *p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

void BM_DurustTaban(benchmark::State &state)
{
    struct Giris
    {
        qint64 id;
        QString baslik, aciklama, cariUnvan;
        QDate gun;
        QTime saat;
    };
    std::vector<Giris> girisler;
    std::vector<std::vector<uint32_t>> gunler; // by the day's number from the first day
    simdjson::ondemand::parser parser;
    simdjson::padded_string tampon(size_t(4096));
    for (auto _ : state) {
        const double t = ns([&] {
            girisler.clear();
            girisler.reserve(g_satirlar.size());
            gunler.clear();
            qint64 ilkGun = 0;
            for (const Json &s : g_satirlar) {
                Giris g;
                g.id = s["ID"].get<qint64>();
                const std::string &ozel = s["OZEL_ALAN1"].get_ref<const std::string &>();
                if (ozel.size() + simdjson::SIMDJSON_PADDING > tampon.size())
                    tampon = simdjson::padded_string(ozel.size() * 2);
                std::memcpy(tampon.data(), ozel.data(), ozel.size());
                simdjson::ondemand::document d;
                if (!parser.iterate(tampon.data(), ozel.size(), tampon.size()).get(d)) {
                    simdjson::ondemand::object o;
                    if (!d.get_object().get(o))
                        for (auto alan : o) {
                            std::string_view ad, deger;
                            if (alan.unescaped_key().get(ad) || alan.value().get_string().get(deger))
                                continue;
                            if (ad == "BASLIK")
                                g.baslik = QString::fromUtf8(deger.data(), qsizetype(deger.size()));
                            else if (ad == "ACIKLAMA")
                                g.aciklama = QString::fromUtf8(deger.data(), qsizetype(deger.size()));
                        }
                }
                const std::string &unvan = s["CARI_UNVAN"].get_ref<const std::string &>();
                g.cariUnvan = QString::fromUtf8(unvan.data(), qsizetype(unvan.size()));
                const std::string &tarih = s["TARIH"].get_ref<const std::string &>();
                if (tarih.size() >= 19) {
                    const char *p = tarih.data();
                    g.gun = QDate(iki(p) * 100 + iki(p + 2), iki(p + 5), iki(p + 8));
                    g.saat = QTime(iki(p + 11), iki(p + 14), iki(p + 17));
                }
                if (g.gun.isValid()) {
                    if (gunler.empty())
                        ilkGun = g.gun.toJulianDay() - 1000;
                    const qint64 n = g.gun.toJulianDay() - ilkGun;
                    if (n >= 0) {
                        if (size_t(n) >= gunler.size())
                            gunler.resize(size_t(n) + 1);
                        gunler[size_t(n)].push_back(uint32_t(girisler.size()));
                    }
                }
                girisler.push_back(std::move(g));
            }
        });
        benchmark::DoNotOptimize(girisler.data());
        g_durustTaban = g_durustTaban == 0 ? t : std::min(g_durustTaban, t);
    }
    state.counters["ms"] = g_durustTaban / 1e6;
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
    if (g_durustTaban > 0)
        state.counters["oran"] = enIyi / g_durustTaban;
    if (g_okumaTaban > 0)
        state.counters["eski_oran"] = enIyi / g_okumaTaban;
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
                    dolu += g_dizin.dolu(QDate(2025, ay, gun));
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
BENCHMARK(BM_DurustTaban)->Unit(benchmark::kMillisecond)->Iterations(10);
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
