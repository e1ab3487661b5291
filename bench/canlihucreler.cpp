// The report table with controls in its cells: 10,000 rows × 6 columns, three of them made
// by cell builders (a bold label, a check box with its text, a filled button), as the
// cost-type and statement screens make them.
//
//   - `BM_CanliTaban` is the floor: Qt's plain table view over a bare model of the same
//     rows, its cells' texts drawn by the view itself; made, shown and first painted
//     (`ilk_ms`), then scrolled by a page thirty times, each step painted and what was let
//     go deleted, as the window's loop does (`kaydir_ms`).
//   - `BM_CanliTablo` does the same with the table: made with the rows, shown and first
//     painted, then scrolled by a page thirty times through the view's scroll bar. Each pass
//     runs next to a pass of the floor, by turns before and after it; `ilk_orani` and
//     `kaydir_orani` are its steps against the floor's in those passes.
#include "benchcalistir.h"
#include "classes/static.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwcell.h"
#include "ui/qwbutton.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kSatir = 10000;
constexpr int kAdim = 30;

std::vector<Json> g_satirlar;

using Clock = std::chrono::steady_clock;
double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void veriHazirla()
{
    const char *adlar[] = {"Ankara Şube", "İzmir Bayi", "Bursa Depo", "Çorum Market", "Ömer Ticaret", "Güneş Gıda"};
    g_satirlar.reserve(kSatir);
    for (int i = 0; i < kSatir; ++i)
        g_satirlar.push_back(Json{{"ID", i},
                                  {"KODU", "K" + std::to_string(100000 + i)},
                                  {"ADI", adlar[i % 6]},
                                  {"TUTAR", double(i * 7919 % 1000000) / 100.0},
                                  {"SECILI", i % 3 == 0},
                                  {"ACIKLAMA", "Satır " + std::to_string(i)}});
}

// The floor's model: the rows' texts under six columns.
class TabanModeli : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(g_satirlar.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex &ix, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        static const char *const alanlar[] = {"KODU", "ADI", "TUTAR", "SECILI", "ACIKLAMA", "ID"};
        return QString::fromStdString(g_satirlar[size_t(ix.row())][alanlar[ix.column()]].dump());
    }
};

struct Olcum
{
    double ilk = 0, kaydir = 0;
};

// Shows the view in a window, paints it, then scrolls it a page at a time.
Olcum goster(const std::function<QWidget *()> &kur, const std::function<QAbstractScrollArea *(QWidget *)> &govde)
{
    Olcum o;
    QWidget pencere;
    auto *l = new QVBoxLayout(&pencere);
    l->setContentsMargins(0, 0, 0, 0);
    pencere.resize(1200, 800);
    const auto t0 = Clock::now();
    QWidget *w = kur();
    l->addWidget(w);
    pencere.show();
    QCoreApplication::processEvents();
    QAbstractScrollArea *v = govde(w);
    v->viewport()->repaint();
    const auto t1 = Clock::now();
    QScrollBar *b = v->verticalScrollBar();
    for (int i = 0; i < kAdim; ++i) {
        b->setValue(b->value() + b->pageStep());
        QCoreApplication::processEvents();
        // What the window's loop does between steps: components let go are deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const auto t2 = Clock::now();
    o.ilk = ms(t0, t1);
    o.kaydir = ms(t1, t2);
    return o;
}

Olcum taban()
{
    return goster(
        [] {
            auto *v = new QTableView;
            auto *m = new TabanModeli;
            m->setParent(v);
            v->setModel(m);
            v->verticalHeader()->setDefaultSectionSize(45);
            return v;
        },
        [](QWidget *w) { return static_cast<QAbstractScrollArea *>(w); });
}

Olcum tablo()
{
    return goster(
        [] {
            auto kod = QwCell::sutun(QStringLiteral("Kodu"), "KODU");
            auto ad = QwCell::sutun(QStringLiteral("Adı"), "ADI");
            ad.cellBuilder = [](const Json &r) -> QWidget * {
                auto *e = new QLabel(QString::fromStdString(r["ADI"].get<std::string>()));
                e->setStyleSheet(QStringLiteral("font-weight:bold;"));
                return e;
            };
            auto tutar = QwCell::sutun(QStringLiteral("Tutar"), "TUTAR", EnmCellType::money);
            auto secim = QwCell::sutun(QStringLiteral("Seçim"), "SECILI");
            secim.width = 200;
            secim.cellBuilder = [](const Json &r) -> QWidget * {
                auto *w = new QWidget;
                auto *h = new QHBoxLayout(w);
                h->setContentsMargins(0, 0, 0, 0);
                auto *c = new QCheckBox(QStringLiteral("Tanımlı Fiyat"));
                c->setChecked(r["SECILI"].get<bool>());
                h->addWidget(c);
                return w;
            };
            auto aciklama = QwCell::sutun(QStringLiteral("Açıklama"), "ACIKLAMA");
            auto sil = QwCell::sutun(QStringLiteral("Sil"), "ID");
            sil.width = 120;
            sil.cellBuilder = [](const Json &) -> QWidget * {
                QwButton::Stil st;
                st.arkaPlan = QColor(0xF4, 0x43, 0x36);
                st.onPlan = QColor(Qt::white);
                return new QwButton(true, QStringLiteral("Sil"), [] {}, QIcon(), st);
            };
            QwAdvancedTable::Secenekler s;
            s.rows = std::make_shared<std::vector<Json>>(g_satirlar);
            s.columns = std::make_shared<std::vector<QwCell>>(std::vector<QwCell>{kod, ad, tutar, secim, aciklama, sil});
            return new QwAdvancedTable(s);
        },
        [](QWidget *w) { return static_cast<QAbstractScrollArea *>(static_cast<QwAdvancedTable *>(w)->govde()); });
}

void BM_CanliTaban(benchmark::State &state)
{
    Olcum t;
    for (auto _ : state) {
        const Olcum o = taban();
        t.ilk += o.ilk;
        t.kaydir += o.kaydir;
    }
    const double n = double(state.iterations());
    state.counters["ilk_ms"] = t.ilk / n;
    state.counters["kaydir_ms"] = t.kaydir / n;
}

void BM_CanliTablo(benchmark::State &state)
{
    Olcum t, f;
    const auto ekle = [](Olcum &a, const Olcum &b) {
        a.ilk += b.ilk;
        a.kaydir += b.kaydir;
    };
    bool tabanOnce = true;
    for (auto _ : state) {
        if (tabanOnce)
            ekle(f, taban());
        ekle(t, tablo());
        if (!tabanOnce)
            ekle(f, taban());
        tabanOnce = !tabanOnce;
    }
    const double n = double(state.iterations());
    state.counters["ilk_ms"] = t.ilk / n;
    state.counters["kaydir_ms"] = t.kaydir / n;
    state.counters["taban_ilk_ms"] = f.ilk / n;
    state.counters["taban_kaydir_ms"] = f.kaydir / n;
    if (f.ilk > 0)
        state.counters["ilk_orani"] = t.ilk / f.ilk;
    if (f.kaydir > 0)
        state.counters["kaydir_orani"] = t.kaydir / f.kaydir;
}

} // namespace

BENCHMARK(BM_CanliTaban)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CanliTablo)->Unit(benchmark::kMillisecond)->Iterations(6);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    benchKlasorleriKur(dir.path());
    Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
    veriHazirla();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
