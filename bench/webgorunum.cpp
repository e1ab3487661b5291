// The embedded web view with the map page, as a map screen shows it: a view made in a
// shown window of the offscreen platform, the map page loaded, until the page reports
// "mapHazir".
//
// Before the runs, the first view of the process (the web engine starts with it) is timed
// once: `ilk_gorunum_ms` (goal 1500 at most), with the memory the engine added to the
// process and its helper processes: `ek_bellek_mb` (proportional set size, so pages shared
// between the processes count once) and `ek_rss_mb` (resident sizes added up).
//
// `BM_HaritaSonraki` is every later view (goal 500 ms at most); `BM_Taban` is the floor
// measured in the same run: a new view on the same engine showing an empty page until it
// has loaded. `taban_orani` is a later map view against the floor.
#include "benchcalistir.h"
#include "classes/qevdeployment.h"
#include "platform/platform.h"
#include "platform/webview.h"
#include "qevwebmotoru.h"
#include "ui/qwwebgorunum.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <map>
#include <unistd.h>

namespace {

const bool motorHazir = qevWebMotorunuHazirla();
constexpr int bekleme = 60000;

double g_tabanMs = 0;

// Runs the event loop until `hazir` is set (`bitti` quits it at once) or the time is up.
struct Bekleyici
{
    QEventLoop dongu;
    bool hazir = false;
    void bitti()
    {
        hazir = true;
        dongu.quit();
    }
    bool bekle(int ms)
    {
        if (!hazir) {
            QTimer::singleShot(ms, &dongu, &QEventLoop::quit);
            dongu.exec();
        }
        return hazir;
    }
};

struct Bellek
{
    double pssMb = 0;
    double rssMb = 0;
};

// This process and every process below it (the engine's helpers).
Bellek agacBellegi()
{
    std::map<long, long> ebeveyn;
    for (const QString &ad : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool sayi = false;
        const long pid = ad.toLong(&sayi);
        if (!sayi)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray s = stat.readAll();
        const int son = s.lastIndexOf(')');
        const QList<QByteArray> alanlar = s.mid(son + 2).split(' ');
        if (alanlar.size() > 1)
            ebeveyn[pid] = alanlar[1].toLong();
    }
    const long ben = ::getpid();
    Bellek b;
    for (const auto &[pid, _] : ebeveyn) {
        long p = pid;
        while (p > 1 && p != ben) {
            auto it = ebeveyn.find(p);
            p = it == ebeveyn.end() ? 0 : it->second;
        }
        if (p != ben)
            continue;
        QFile f(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &satir : f.readAll().split('\n')) {
            const QList<QByteArray> p2 = satir.simplified().split(' ');
            if (p2.size() >= 2 && p2[0] == "Pss:")
                b.pssMb += p2[1].toDouble() / 1024;
            else if (p2.size() >= 2 && p2[0] == "Rss:")
                b.rssMb += p2[1].toDouble() / 1024;
        }
    }
    return b;
}

// One view in a shown window, from its making until the page is there: the map page until
// "mapHazir", any other page until it has loaded. Milliseconds; negative when it never came.
double gorunumAc(bool harita)
{
    QElapsedTimer sure;
    sure.start();
    QWidget pencere;
    pencere.resize(800, 600);
    auto *gorunum = new QwWebGorunum(&pencere);
    gorunum->setGeometry(0, 0, 800, 600);
    pencere.show();
    WebViewController *d = gorunum->denetleyici();
    if (!d)
        return -1;
    Bekleyici b;
    if (harita) {
        d->addJavascriptChannel(QStringLiteral("mapHazir"), [&](const QString &) { b.bitti(); });
        gorunum->haritaSayfasiniYukle();
    } else {
        QObject::connect(d, &WebViewController::pageFinished, [&](const QUrl &u, bool) {
            if (u.scheme() == QLatin1String("qrc"))
                b.bitti();
        });
        d->loadHtmlString(QStringLiteral("<html><body></body></html>"), QwWebGorunum::uygulamaSayfalariAdresi());
    }
    if (!b.bekle(bekleme))
        return -1;
    return double(sure.nsecsElapsed()) / 1e6;
}

void BM_Taban(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state) {
        const double ms = gorunumAc(false);
        if (ms < 0) {
            state.SkipWithError("the empty page did not load");
            return;
        }
        toplam += ms;
        state.SetIterationTime(ms / 1000);
    }
    g_tabanMs = toplam / double(state.iterations());
}

void BM_HaritaSonraki(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state) {
        const double ms = gorunumAc(true);
        if (ms < 0) {
            state.SkipWithError("the map page did not report ready");
            return;
        }
        toplam += ms;
        state.SetIterationTime(ms / 1000);
    }
    if (g_tabanMs > 0)
        state.counters["taban_orani"] = toplam / double(state.iterations()) / g_tabanMs;
}

BENCHMARK(BM_Taban)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HaritaSonraki)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(
        argc, argv,
        [](QTemporaryDir &dir) {
            benchKlasorleriKur(dir.path());
            return benchDagitimiYaz() && Platform::get<WebView>().available();
        },
        [] {
            const Bellek once = agacBellegi();
            const double ilk = gorunumAc(true);
            Bekleyici dinlen;
            dinlen.bekle(500);
            const Bellek sonra = agacBellegi();
            std::printf("ilk_gorunum_ms=%.0f ek_bellek_mb=%.1f ek_rss_mb=%.1f\n", ilk, sonra.pssMb - once.pssMb,
                        sonra.rssMb - once.rssMb);
            std::fflush(stdout);
        });
}
