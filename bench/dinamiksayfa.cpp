// The dynamic page's table with a large reply: 20,000 rows × 15 columns (three "datetime",
// four "decimal", eight text columns), 7 MB.
//
//   - Floor `BM_SimdjsonYuruyusu`: the body walked with simdjson on-demand, every value of
//     every row read (no program can show the rows with less).
//   - `BM_YanittanTabloya`: the viewer's road from the body to the grid on one thread: the
//     decode as the page asks for it (the rows read into the row store in the decode's own
//     pass), the grid over it and the texts of its first screen. `x_floor` against the walk;
//     goal ≤ 2.
//   - `BM_IlkBoyama`: the page opened against the REST double (its own thread, loopback) up
//     to the grid's first paint in a shown window. Its floor, measured in the same
//     iteration: the same bytes fetched raw from the double, walked as above, and the same
//     grid built over rows already stored, shown and painted. `x_floor` goal ≤ 2;
//     `en_uzun_durak_ms` (the longest gap of a 10 ms timer during the page's road) goal
//     ≤ 100.
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "buyukyanit.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevhttp.h"
#include "classes/qevhttpyuku.h"
#include "classes/static.h"
#include "pages/dinamik/dinamiksayfapage.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvancedtablemodel.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QCoroTask>
#include <QTableView>
#include <QVBoxLayout>
#include <chrono>
#include <simdjson.h>
#include <string>

namespace {

constexpr int kSatir = kBuyukYanitSatiri;
constexpr int kIlkEkran = 20;

QByteArray g_govde;
double g_yuruyus = 0;

void veriHazirla()
{
    g_govde = buyukYanit();
    // One reading before any timing, so the first floor is not measured cold.
    benchmark::DoNotOptimize(QevHttpYuku::zarfCoz(g_govde, true, true).zarf);
}

double nsOlc(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

// The texts of the grid's first screen, as the view asks for them.
size_t ilkEkranMetinleri(QwAdvancedTable *t)
{
    size_t n = 0;
    QwAdvancedTableModel *m = t->model();
    for (int r = 0; r < std::min(kIlkEkran, m->rowCount()); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            n += size_t(m->data(m->index(r, c)).toString().size());
    return n;
}

void BM_SimdjsonYuruyusu(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state)
        toplam += nsOlc([] { benchmark::DoNotOptimize(simdjsonYuru(g_govde.constData(), size_t(g_govde.size()))); });
    g_yuruyus = toplam / double(state.iterations());
    state.counters["ms"] = g_yuruyus / 1e6;
    state.counters["govde_mb"] = double(g_govde.size()) / 1e6;
}

// The page's own reading of a reply: the rows go into the row store in the decode's pass.
std::optional<DinamikSayfaPage::TabloVerisi> yanittanVeri(const QByteArray &govde)
{
    const QevSatirDeposu::Dolum dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, "ITEMS");
    auto c = QevHttpYuku::zarfCoz(govde, true, false, dolum.okuyucu.get());
    if (!c.zarf || !dolum.depo())
        return std::nullopt;
    return DinamikSayfaPage::tabloVerisi(std::move(*c.zarf), dolum.depo());
}

void BM_YanittanTabloya(benchmark::State &state)
{
    double toplam = 0;
    size_t bellek = 0;
    for (auto _ : state) {
        QwAdvancedTable *t = nullptr;
        toplam += nsOlc([&] {
            auto veri = yanittanVeri(g_govde);
            if (!veri)
                return;
            bellek = veri->satirlar->bellek();
            t = DinamikSayfaPage::tabloKur(*veri);
            benchmark::DoNotOptimize(ilkEkranMetinleri(t));
        });
        if (!t || t->satirSayisi() != size_t(kSatir)) {
            state.SkipWithError("the reply did not give the grid its rows");
            return;
        }
        state.PauseTiming();
        delete t;
        state.ResumeTiming();
    }
    const double ns = toplam / double(state.iterations());
    state.counters["ms"] = ns / 1e6;
    if (g_yuruyus > 0)
        state.counters["x_floor"] = ns / g_yuruyus;
    state.counters["bellek_orani"] = double(bellek) / double(g_govde.size());
    state.counters["hedef"] = 2;
    state.counters["bellek_orani_siniri"] = 2;
}

// Fetches the body from the double as it stands, nothing decoded.
QByteArray hamGetir(QNetworkAccessManager &nam, const QString &adres)
{
    QNetworkRequest r(QUrl(adres + QStringLiteral("/api/DinamikSonKullanici/GetBaseTableWithDynamicQuery")));
    r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *y = nam.post(r, QByteArrayLiteral("dinamikSayfaId=7"));
    olayBekle([y] { return y->isFinished(); }, 30000);
    QByteArray b = y->readAll();
    y->deleteLater();
    return b;
}

// Shows the grid in the window's layout and paints its first screen.
void gosterVeBoya(QVBoxLayout *duzen, QwAdvancedTable *t)
{
    duzen->addWidget(t);
    t->show();
    QCoreApplication::processEvents();
    t->govde()->viewport()->repaint();
}

void BM_IlkBoyama(benchmark::State &state)
{
    BenchSunucu sv([](RestDouble &d) {
        d.setDefault(QStringLiteral("/api/DinamikSonKullanici/GetBaseTableWithDynamicQuery"), RestReply(200, g_govde));
    });
    {
        QevLocalStorage depo;
        QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.adres())}}));
    }
    QNetworkAccessManager nam;
    double program = 0, taban = 0, enUzun = 0;
    for (auto _ : state) {
        // The floor: the raw bytes, the walk, the same grid over rows already stored.
        taban += nsOlc([&] {
            const QByteArray b = hamGetir(nam, sv.adres());
            benchmark::DoNotOptimize(simdjsonYuru(b.constData(), size_t(b.size())));
        });
        {
            auto veri = yanittanVeri(g_govde);
            QWidget pencere;
            pencere.resize(1000, 800);
            auto *duzen = new QVBoxLayout(&pencere);
            pencere.show();
            QCoreApplication::processEvents();
            taban += nsOlc([&] { gosterVeBoya(duzen, DinamikSayfaPage::tabloKur(*veri)); });
        }
        // The page's road.
        QWidget pencere;
        pencere.resize(1000, 800);
        auto *duzen = new QVBoxLayout(&pencere);
        pencere.show();
        QCoreApplication::processEvents();
        BoslukOlcer olcer;
        DinamikSayfaPage *p = nullptr;
        bool geldi = false;
        program += nsOlc([&] {
            p = new DinamikSayfaPage(Json{{"ID", 7}, {"PAGE_NAME", "Satışlar"}}, QString());
            duzen->addWidget(p);
            p->show();
            geldi = olayBekle([p] { return !p->yukleniyor(); }, 60000) && p->tablo();
            if (geldi) {
                QCoreApplication::processEvents();
                p->tablo()->govde()->viewport()->repaint();
            }
        });
        enUzun = std::max(enUzun, olcer.durdur());
        if (!geldi || p->tablo()->satirSayisi() != size_t(kSatir)) {
            state.SkipWithError("the page did not show the reply's rows");
            return;
        }
    }
    const double n = double(state.iterations());
    state.counters["ilk_boyama_ms"] = program / n / 1e6;
    state.counters["taban_ms"] = taban / n / 1e6;
    state.counters["x_floor"] = program / taban;
    state.counters["en_uzun_durak_ms"] = enUzun;
    state.counters["hedef"] = 2;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}

} // namespace

BENCHMARK(BM_SimdjsonYuruyusu)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_YanittanTabloya)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IlkBoyama)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        if (!benchVeritabaniKur(dir.path()))
            return false;
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
        veriHazirla();
        return true;
    });
}
