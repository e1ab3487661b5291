// The page tree of the rights editor with 2,000 page rows (100 top-level pages, 400 under
// them, 1,500 a level deeper), each line with the four flag switches of the editor, in a
// shown window of the offscreen platform (1000 × 800, in a scroll area as on the screen).
//
//   - Floor `BM_TekGecis`: one pass over the rows, each row's parent read, and the lines
//     that show at first (the top-level pages, the tree opening collapsed) made as the tree
//     makes them, laid out and painted once.
//   - `BM_Agac`: `QwUI::treeView` over the rows (the children of every page found through
//     one index by parent) built and first painted the same way. `oran` against the floor
//     on the thread's CPU time (the machine is shared: wall times are in `ms`), goal ≤ 3,
//     `oran_duvar` on wall time; `ilk_boyama_ms` (wall) and `ilk_boyama_cpu_ms` the build
//     and the first paint, bound 100.
//   - `BM_DugumAc`: one top-level page opened on the shown tree (its 4 lines made, laid out
//     and painted), for a look; no goal.
#include "benchcalistir.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <time.h>

namespace {

constexpr int kUst = 100, kOrta = 400, kAlt = 1500;
std::vector<Json> g_sayfalar;
double g_tabanNs = 0, g_tabanCpu = 0;

const char *const kBayraklar[] = {"C_ACCESS", "C_ADD", "C_UPDATE", "C_DELETE"};

void sayfalariKur()
{
    auto satir = [](int id, int ust, const std::string &ad) {
        return Json{{"PAGE_ID", id},           {"PARENT_PAGE_ID", ust}, {"PAGE_NAME", ad},      {"CULTURE", "tr-TR"},
                    {"C_ACCESS", id % 2 == 0}, {"C_ADD", id % 3 == 0},   {"C_UPDATE", false}, {"C_DELETE", false}};
    };
    for (int i = 1; i <= kUst; ++i)
        g_sayfalar.push_back(satir(i, 0, "Bölüm " + std::to_string(i)));
    for (int i = 0; i < kOrta; ++i)
        g_sayfalar.push_back(satir(1000 + i, 1 + i % kUst, "Sayfa " + std::to_string(1000 + i)));
    for (int i = 0; i < kAlt; ++i)
        g_sayfalar.push_back(satir(10000 + i, 1000 + i % kOrta, "Alt sayfa " + std::to_string(10000 + i)));
}

// The editor's four switches at the end of a page's line.
QWidget *anahtarlar(const Json &pageId)
{
    auto *kutu = new QWidget;
    kutu->setObjectName(QStringLiteral("bayraklar_") + QString::fromStdString(pageId.dump()));
    auto *kh = new QHBoxLayout(kutu);
    kh->setContentsMargins(0, 0, 0, 0);
    for (const char *b : kBayraklar) {
        auto *c = new QCheckBox;
        c->setObjectName(QLatin1String(b));
        c->setChecked(b[2] == 'A');
        kh->addWidget(c);
    }
    return kutu;
}

// A shown window holding `icerik`, laid out and painted once; the window is closed after.
void gosterVeBoya(QWidget *icerik)
{
    QScrollArea alan;
    alan.setWidgetResizable(true);
    alan.setWidget(icerik);
    alan.resize(1000, 800);
    alan.show();
    benchmark::DoNotOptimize(alan.grab());
}

double cpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Wall nanoseconds of `f`; its CPU nanoseconds on this thread are added to `cpu`.
double nsOlc(const std::function<void()> &f, double *cpu = nullptr)
{
    const double c0 = cpuNs();
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    if (cpu)
        *cpu += cpuNs() - c0;
    return ns;
}

void BM_TekGecis(benchmark::State &state)
{
    const QPixmap ikon = QwEkranIkonu::ikon(QStringLiteral("pages"), QwUI::pembe()).pixmap(24, 24);
    double toplam = 0, cpu = 0;
    for (auto _ : state)
        toplam += nsOlc([&] {
            auto *kutu = new QWidget;
            auto *l = new QVBoxLayout(kutu);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(0);
            size_t altta = 0;
            for (const Json &p : g_sayfalar) {
                const Json &ust = p["PARENT_PAGE_ID"];
                if (!ust.is_null() && ust.get<int>() != 0) {
                    ++altta;
                    continue;
                }
                auto *baslik = new QWidget;
                auto *bl = new QHBoxLayout(baslik);
                bl->setContentsMargins(0, 0, 0, 0);
                bl->setSpacing(8);
                auto *i = new QLabel;
                i->setPixmap(ikon);
                bl->addWidget(i);
                auto *m = new QLabel(QString::fromStdString(p["PAGE_NAME"].get<std::string>()));
                m->setWordWrap(true);
                bl->addWidget(m, 1);
                QwAcilirSatir::Secenekler a;
                a.title = baslik;
                a.trailing = anahtarlar(p["PAGE_ID"]);
                a.padding = QMargins(8, 8, 8, 8);
                l->addWidget(new QwAcilirSatir(std::move(a)));
            }
            benchmark::DoNotOptimize(altta);
            gosterVeBoya(kutu);
        }, &cpu);
    g_tabanNs = toplam / double(state.iterations());
    g_tabanCpu = cpu / double(state.iterations());
    state.counters["ms"] = g_tabanNs / 1e6;
    state.counters["cpu_ms"] = g_tabanCpu / 1e6;
}

QWidget *agac()
{
    const QIcon ikon = QwEkranIkonu::ikon(QStringLiteral("expand"), QColor(0x1E, 0x88, 0xE5));
    return QwUI::treeView(g_sayfalar, ikon, [](const Json &id, const QString &) { return anahtarlar(id); });
}

void BM_Agac(benchmark::State &state)
{
    double toplam = 0, cpu = 0;
    for (auto _ : state)
        toplam += nsOlc([] { gosterVeBoya(agac()); }, &cpu);
    const double ns = toplam / double(state.iterations());
    cpu /= double(state.iterations());
    state.counters["ms"] = ns / 1e6;
    state.counters["ilk_boyama_ms"] = ns / 1e6;
    state.counters["ilk_boyama_cpu_ms"] = cpu / 1e6;
    state.counters["ilk_boyama_ms_siniri"] = 100;
    if (g_tabanNs > 0) {
        state.counters["oran"] = cpu / g_tabanCpu;
        state.counters["oran_duvar"] = ns / g_tabanNs;
    }
    state.counters["hedef"] = 3;
}

void BM_DugumAc(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QScrollArea alan;
        alan.setWidgetResizable(true);
        alan.setWidget(agac());
        alan.resize(1000, 800);
        alan.show();
        benchmark::DoNotOptimize(alan.grab());
        auto *satir = alan.widget()->findChild<QwAcilirSatir *>(QStringLiteral("sayfaSatiri"));
        state.ResumeTiming();
        toplam += nsOlc([&] {
            satir->setAcik(true);
            benchmark::DoNotOptimize(alan.grab());
        });
        if (!satir->icerik()) {
            state.SkipWithError("the first page opened nothing");
            return;
        }
    }
    state.counters["ms"] = toplam / double(state.iterations()) / 1e6;
}

} // namespace

BENCHMARK(BM_TekGecis)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Agac)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DugumAc)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        benchKlasorleriKur(dir.path());
        sayfalariKur();
        return g_sayfalar.size() == size_t(kUst + kOrta + kAlt);
    });
}
