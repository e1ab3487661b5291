// The cylinder card screens with many rows.
//
// Bulk cylinder-card creation: 5,000 cards generated from a barcode start and a serial
// start and shown in the screen's list.
//
//   - `BM_UretTaban`: the floor: the same 10,000 `Ortak::setStringNumber` steps, 5,000
//     card maps made raw (the fields the screen sets, the dates as their texts), and a
//     bare list model over them in a plain list view of the same size, its rows laid out.
//     The screen makes no map at the press: it keeps the generation's card and each card's
//     two numbers, and makes a card's map when that card is saved; so this floor does more
//     than the screen, and no other floor is needed.
//   - `BM_Uret`: the screen's "Tüpleri Üret" with 5,000 (the numbers counted on a worker
//     under the loading overlay while the window's loop turns), until the list holds them
//     and has laid them out. `oran` against the floor (goal <= 1.5), `cpu_oran` the same in
//     CPU time of the process; `en_uzun_bosluk_ms` the longest gap between two ticks of a
//     10 ms timer of the window's loop (goal < 100).
//
// A card's life cycle: 5,000 movements in 10 groups (one per serial), as the detail's
// "Hareketler" tab shows them.
//
//   - `BM_HareketTaban`: the floor: per group a plain table view over a bare model of the
//     group's 500 rows and the eight columns, as high as its rows, one under the other in
//     a scrolled column of the same size, laid out.
//   - `BM_Hareketler`: the detail's tables (one `QwTable` per group, its title line
//     above), until laid out. `oran` against the floor (goal <= 1.5).
#include "benchcalistir.h"
#include "classes/ortak.h"
#include "classes/qevdatetime.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_detay/tupkimlikkartidetaypage.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_yonetim/toplutupkimlikkartiolusturpage.h"
#include "qevtestdialogservice.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwtextcontroller.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QApplication>
#include <QCoroTask>
#include <QListView>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kAdet = 5000;
double g_taban = 0, g_tabanCpu = 0;

class TabanModeli final : public QAbstractListModel
{
public:
    const Json *kartlar = nullptr;
    int rowCount(const QModelIndex &p) const override { return p.isValid() || !kartlar ? 0 : int(kartlar->size()); }
    QVariant data(const QModelIndex &, int) const override { return {}; }
};

void BM_UretTaban(benchmark::State &state)
{
    const QDateTime simdi(QDate(2026, 3, 1), QTime(12, 0));
    double toplam = 0, cpu = 0;
    for (auto _ : state) {
        const double c0 = islemciMs();
        const auto t0 = Clock::now();
        Json kartlar = Json::array();
        QString barkod, seri;
        const std::string bugun = QevDateTime::fromQDateTime(simdi).toIso();
        const std::string sonraki = QevDateTime::fromQDateTime(simdi.addSecs(315360000)).toIso();
        for (int i = 0; i < kAdet; ++i) {
            barkod = i == 0 ? QStringLiteral("TK000001") : Ortak::setStringNumber(barkod);
            seri = i == 0 ? QStringLiteral("S-100") : Ortak::setStringNumber(seri);
            kartlar.push_back(Json{{"ID", -1},
                                   {"SERI_NO", barkod.toStdString()},
                                   {"SERI_NO_URETICI", seri.toStdString()},
                                   {"TUP_STOK_ID", 1901},
                                   {"TUP_STOK_ADI", "Oksijen Tüpü"},
                                   {"TUP_SAHIBI_ID", 501},
                                   {"TUP_SAHIBI", "Kaya Market"},
                                   {"DEGISIM_FIRMA_ID", 501},
                                   {"DEGISIM_TUPU", 1},
                                   {"HAREKET_DURUM_ID", 9},
                                   {"HAREKET_MODUL_KODU", "MU"},
                                   {"SON_DURUM_DEPO_ID", -99},
                                   {"URETICI_FIRMA_ID", -1},
                                   {"URETIM_TARIHI", bugun},
                                   {"SON_TEST_TARIHI", bugun},
                                   {"GELECEK_TEST_TARIHI", sonraki}});
        }
        QListView v;
        v.resize(1000, 700);
        TabanModeli m;
        m.kartlar = &kartlar;
        v.setModel(&m);
        v.show();
        v.doItemsLayout();
        toplam += msArasi(t0, Clock::now());
        cpu += islemciMs() - c0;
        benchmark::DoNotOptimize(kartlar.size());
    }
    g_taban = toplam / double(state.iterations());
    g_tabanCpu = cpu / double(state.iterations());
    state.counters["ms"] = g_taban;
    state.counters["cpu_ms"] = g_tabanCpu;
}

void BM_Uret(benchmark::State &state)
{
    QevTestDialogService dialogs;
    auto *p = new TopluTupKimlikKartiOlusturPage;
    p->resize(1000, 800);
    p->show();
    dialogs.cevapla(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}});
    QCoro::waitFor(p->firmaSecModal());
    dialogs.cevapla(Json{{"LOGICALREF", 1901}, {"NAME", "Oksijen Tüpü"}});
    QCoro::waitFor(p->tupCinsiSecModal());
    p->barkodBaslangici()->setText(QStringLiteral("TK000001"));
    p->seriBaslangici()->setText(QStringLiteral("S-100"));
    p->adetMetni()->setText(QString::number(kAdet));
    double toplam = 0, enUzun = 0, cpu = 0;
    for (auto _ : state) {
        BoslukOlcer bosluk;
        const double c0 = islemciMs();
        const auto t0 = Clock::now();
        auto uretim = p->uret();
        olayBekle([&] { return uretim.isReady(); });
        p->liste()->doItemsLayout();
        toplam += msArasi(t0, Clock::now());
        cpu += islemciMs() - c0;
        QCoreApplication::processEvents();
        enUzun = std::max(enUzun, bosluk.durdur());
        if (p->kartSayisi() != kAdet) {
            state.SkipWithError("the cards were not made");
            break;
        }
    }
    delete p;
    const double ms = toplam / double(state.iterations());
    state.counters["ms"] = ms;
    state.counters["en_uzun_bosluk_ms"] = enUzun;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
    if (g_taban > 0) {
        state.counters["oran"] = ms / g_taban;
        state.counters["hedef"] = 1.5;
    }
    // The same in CPU time of the process (every thread: the cards are made on a worker).
    const double cpuMs = cpu / double(state.iterations());
    state.counters["cpu_ms"] = cpuMs;
    if (g_tabanCpu > 0)
        state.counters["cpu_oran"] = cpuMs / g_tabanCpu;
}

constexpr int kGrup = 10;
constexpr int kGrupSatiri = 500;
double g_hareketTaban = 0;

const Json &gruplar()
{
    static const Json g = [] {
        Json l = Json::array();
        const char *turler[] = {"MUAYENE", "DOLUM", "SEVK"};
        for (int k = 0; k < kGrup; ++k) {
            Json detay = Json::array();
            for (int i = 0; i < kGrupSatiri; ++i) {
                char tarih[32];
                std::snprintf(tarih, sizeof tarih, "2025-%02d-%02dT%02d:%02d:00.000", 1 + i % 12, 1 + i % 28, i % 24,
                              i % 60);
                detay.push_back(Json{{"ID", k * kGrupSatiri + i},
                                     {"HAREKET_TIPI", i % 3 == 0 ? 102 : i % 3 == 1 ? 12 : 8},
                                     {"ISLEM_TARIHI", tarih},
                                     {"TUP_STOK_ADI", "Oksijen Tüpü 40 L"},
                                     {"TUP_SERI", "TS" + std::to_string(100 + k)},
                                     {"MUSTERI", "Kaya Market " + std::to_string(i % 7)},
                                     {"HAREKET_ADI", turler[i % 3]},
                                     {"TUP_SAHIBI_UNVAN", "Gaz A.Ş."},
                                     {"ISLEM_CIKIS_DEPO", "Merkez"},
                                     {"ISLEM_HEDEF_DEPO", "Dolum"}});
            }
            l.push_back(Json{{"TUP_SERI", "TS" + std::to_string(100 + k)}, {"DETAYLAR", std::move(detay)}});
        }
        return l;
    }();
    return g;
}

class HareketModeli final : public QAbstractTableModel
{
public:
    const Json *satirlar = nullptr;
    int rowCount(const QModelIndex &p) const override { return p.isValid() ? 0 : int(satirlar->size()); }
    int columnCount(const QModelIndex &p) const override { return p.isValid() ? 0 : 8; }
    QVariant data(const QModelIndex &, int) const override { return {}; }
};

void BM_HareketTaban(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        QScrollArea alan;
        alan.resize(1200, 800);
        alan.setWidgetResizable(true);
        auto *icerik = new QWidget;
        auto *v = new QVBoxLayout(icerik);
        for (const Json &g : gruplar()) {
            auto *t = new QTableView;
            auto *m = new HareketModeli;
            m->satirlar = &g["DETAYLAR"];
            m->setParent(t);
            t->setModel(m);
            t->setFixedHeight(kGrupSatiri * 36 + 2); // the row height of the kit's table
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            v->addWidget(t);
        }
        alan.setWidget(icerik);
        alan.show();
        icerik->layout()->activate();
        QCoreApplication::processEvents();
        toplam += msArasi(t0, Clock::now());
    }
    g_hareketTaban = toplam / double(state.iterations());
    state.counters["ms"] = g_hareketTaban;
}

void BM_Hareketler(benchmark::State &state)
{
    QevTestDialogService dialogs;
    auto *p = new TupKimlikKartiDetayPage(Json{{"ID", 15}, {"SERI_NO", "TS100"}}, 1);
    p->resize(1200, 800);
    p->show();
    QCoreApplication::processEvents();
    double toplam = 0;
    size_t tablo = 0;
    for (auto _ : state) {
        // The life cycle as the reply gives it to the page (moved in).
        Json yanit = gruplar();
        const auto t0 = Clock::now();
        p->hareketleriGoster(std::move(yanit));
        p->layout()->activate();
        QCoreApplication::processEvents();
        toplam += msArasi(t0, Clock::now());
        tablo = size_t(p->tablolar().size());
    }
    delete p;
    const double ms = toplam / double(state.iterations());
    state.counters["ms"] = ms;
    state.counters["tablo"] = double(tablo);
    if (g_hareketTaban > 0) {
        state.counters["oran"] = ms / g_hareketTaban;
        state.counters["hedef"] = 1.5;
    }
}

} // namespace

BENCHMARK(BM_HareketTaban)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Hareketler)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_UretTaban)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_Uret)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        TopluTupKimlikKartiOlusturPage::simdiSaati() = QDateTime(QDate(2026, 3, 1), QTime(12, 0));
        return benchVeritabaniKur(dir.path());
    });
}
