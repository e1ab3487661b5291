// The items' cost types: 2,000 item lines against 100,000 stored cost-type rows.
//
//   - `BM_HazirDizin` is the floor the goal names: the 2,000 display rows made from the
//     stored rows through a hash of ITEMREF that is already there (a stored row copied
//     with KODU and ADI written in, or a new row).
//   - `BM_DurustTaban` is the honest floor: the same with the hash built in the pass, as
//     every load must build it once (the stored rows change with each load).
//   - `BM_MaliyetTuru` is the page's own work of a load: `dizinKur` over the stored rows,
//     then `maliyetTuruGetir` for every item line. `oran` is its time against the honest
//     floor (goal ≤ 1.5, `hedef`), `eski_oran` against the ready hash's.
//
// The category tree: 3,000 categories six deep (five at the top, four children a node).
//
//   - `BM_AgacTaban`: the same tree items (ID, place in the list, name) made from rows
//     already grouped under their parents (the old floor, `eski_oran`).
//   - `BM_AgacDurustTaban` is the honest floor: the same with the grouping made in the
//     pass (each row's place hashed by ID, the children of each row gathered by place), as
//     every load must make it once.
//   - `BM_AgacKur` is the page's own work of a load: `KategorilerPage::agacKur`, the
//     children indexed by PARENT_ID once, then the items. `oran` against the honest floor
//     (goal ≤ 1.5, `hedef`).
//   - `BM_AgacEkrani` is the whole road in a shown window: the tree page made, its list of
//     3,000 read from the REST double (in its own thread), the tree built and painted;
//     `en_uzun_durak_ms` is the longest gap of a 10 ms timer on the way (bound 100 ms).
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "ekranyolu.h"

#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "pages/uretim/maliyetturyonetimpage.h"
#include "pages/yonetim/kategori/kategorilerpage.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kStok = 2000;
constexpr int kKayitli = 100000;

std::vector<Json> g_stoklar, g_kayitli;
double g_hazirNs = 0, g_durustNs = 0;

void hazirla()
{
    if (!g_stoklar.empty())
        return;
    for (int i = 0; i < kStok; ++i)
        g_stoklar.push_back(Json{{"LOGICALREF", 1 + (i * 37) % 150000}, {"CODE", "K-" + std::to_string(i)},
                                 {"NAME", "Ürün " + std::to_string(i)}});
    for (int i = 0; i < kKayitli; ++i)
        g_kayitli.push_back(Json{{"ID", i + 1}, {"ITEMREF", 1 + i}, {"COSTTYPE", 1 + i % 4}});
}

// The floor's display rows from a hash it is given.
std::vector<Json> satirlar(const std::unordered_map<qint64, size_t> &dizin, std::vector<Json> &kayitli)
{
    std::vector<Json> l;
    l.reserve(g_stoklar.size());
    for (const Json &s : g_stoklar) {
        const auto it = dizin.find(s["LOGICALREF"].get<qint64>());
        if (it == dizin.end()) {
            l.push_back(Json{{"ID", 0}, {"ITEMREF", s["LOGICALREF"]}, {"KODU", s["CODE"]}, {"ADI", s["NAME"]}, {"COSTTYPE", 1}});
            continue;
        }
        Json &k = kayitli[it->second];
        k["KODU"] = s["CODE"];
        k["ADI"] = s["NAME"];
        l.push_back(k);
    }
    return l;
}

double gecen(std::chrono::steady_clock::time_point a)
{
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - a).count();
}

void BM_HazirDizin(benchmark::State &state)
{
    hazirla();
    std::vector<Json> kayitli = g_kayitli;
    std::unordered_map<qint64, size_t> dizin;
    for (size_t i = 0; i < kayitli.size(); ++i)
        dizin.try_emplace(kayitli[i]["ITEMREF"].get<qint64>(), i);
    double toplam = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(satirlar(dizin, kayitli));
        toplam += gecen(a);
    }
    g_hazirNs = toplam / double(state.iterations());
}

void BM_DurustTaban(benchmark::State &state)
{
    hazirla();
    std::vector<Json> kayitli = g_kayitli;
    double toplam = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        {
            std::unordered_map<qint64, size_t> dizin;
            dizin.reserve(kayitli.size());
            for (size_t i = 0; i < kayitli.size(); ++i)
                dizin.try_emplace(kayitli[i]["ITEMREF"].get<qint64>(), i);
            benchmark::DoNotOptimize(satirlar(dizin, kayitli));
        }
        toplam += gecen(a);
    }
    g_durustNs = toplam / double(state.iterations());
}

void BM_MaliyetTuru(benchmark::State &state)
{
    hazirla();
    std::vector<Json> kayitli = g_kayitli;
    double toplam = 0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        {
            const auto dizin = MaliyetTurYonetimPage::dizinKur(kayitli);
            std::vector<Json> l;
            l.reserve(g_stoklar.size());
            for (const Json &s : g_stoklar)
                l.push_back(MaliyetTurYonetimPage::maliyetTuruGetir(s, kayitli, dizin));
            benchmark::DoNotOptimize(l);
        }
        toplam += gecen(a);
    }
    const double ns = toplam / double(state.iterations());
    state.counters["ms"] = ns / 1e6;
    state.counters["eski_oran"] = g_hazirNs > 0 ? ns / g_hazirNs : 0;
    state.counters["oran"] = g_durustNs > 0 ? ns / g_durustNs : 0;
    state.counters["hedef"] = 1.5;
}

constexpr int kKategori = 3000;
constexpr int kUstte = 5;
constexpr int kCocuk = 4;

std::vector<Json> g_kategoriler;
// The floor's grouping: the top level's rows, and each row's children, by place.
std::vector<size_t> g_ustSatirlar;
std::vector<std::vector<size_t>> g_cocukSatirlari;
double g_agacTabanNs = 0, g_agacDurustNs = 0;

void agacHazirla()
{
    if (!g_kategoriler.empty())
        return;
    g_cocukSatirlari.resize(kKategori);
    for (int i = 0; i < kKategori; ++i) {
        Json k{{"ID", 100 + i}, {"KATEGORI_ID", 100 + i}, {"ADI", "Kategori " + std::to_string(i)}, {"CULTURE", "tr-TR"},
               {"KISA_ACIKLAMA", "Açıklama"}, {"CHARSET_REF", 0}, {"URUNLER", "[1,2,3]"}};
        if (i < kUstte) {
            k["PARENT_ID"] = nullptr;
            g_ustSatirlar.push_back(size_t(i));
        } else {
            const int ust = (i - kUstte) / kCocuk;
            k["PARENT_ID"] = 100 + ust;
            g_cocukSatirlari[size_t(ust)].push_back(size_t(i));
        }
        g_kategoriler.push_back(std::move(k));
    }
}

int derinlik(const QStandardItem *d)
{
    int en = 0;
    for (int r = 0; r < d->rowCount(); ++r)
        en = std::max(en, 1 + derinlik(d->child(r)));
    return en;
}

void tabanEkle(QStandardItem *ust, const std::vector<size_t> &satirlar,
               const std::vector<std::vector<size_t>> &cocuklar = g_cocukSatirlari)
{
    QList<QStandardItem *> l;
    l.reserve(qsizetype(satirlar.size()));
    for (const size_t i : satirlar) {
        const Json &k = g_kategoriler[i];
        auto *d = new QStandardItem;
        d->setData(QVariant::fromValue(k["ID"].get<qint64>()), Qt::UserRole + 1);
        d->setData(QVariant::fromValue(qlonglong(i)), Qt::UserRole + 2);
        d->setData(QString::fromStdString(k["ADI"].get<std::string>()), Qt::AccessibleTextRole);
        d->setSizeHint(QSize(0, 56));
        tabanEkle(d, cocuklar[i], cocuklar);
        l.push_back(d);
    }
    ust->appendRows(l);
}

// The floors of the tree: the items made from rows grouped beforehand, or (`grupla`)
// with the grouping made in the pass, as every load must make it once: each row's place
// by its ID, then the children of each row (and the top level) by place, in the rows'
// order.
void agacTabani(benchmark::State &state, bool grupla, double &sonuc)
{
    agacHazirla();
    double toplam = 0;
    for (auto _ : state) {
        QStandardItemModel m;
        const auto a = std::chrono::steady_clock::now();
        if (!grupla) {
            tabanEkle(m.invisibleRootItem(), g_ustSatirlar);
        } else {
            std::unordered_map<qint64, size_t> yer;
            yer.reserve(g_kategoriler.size());
            for (size_t i = 0; i < g_kategoriler.size(); ++i)
                yer.try_emplace(g_kategoriler[i]["ID"].get<qint64>(), i);
            std::vector<size_t> ustler;
            std::vector<std::vector<size_t>> cocuklar(g_kategoriler.size());
            for (size_t i = 0; i < g_kategoriler.size(); ++i) {
                const Json &ust = g_kategoriler[i]["PARENT_ID"];
                const auto it = ust.is_number_integer() ? yer.find(ust.get<qint64>()) : yer.end();
                (it == yer.end() ? ustler : cocuklar[it->second]).push_back(i);
            }
            tabanEkle(m.invisibleRootItem(), ustler, cocuklar);
        }
        toplam += gecen(a);
        if (derinlik(m.invisibleRootItem()) != 6) {
            state.SkipWithError("the floor's tree is not six deep");
            return;
        }
    }
    sonuc = toplam / double(state.iterations());
    state.counters["ms"] = sonuc / 1e6;
}

void BM_AgacTaban(benchmark::State &state) { agacTabani(state, false, g_agacTabanNs); }
void BM_AgacDurustTaban(benchmark::State &state) { agacTabani(state, true, g_agacDurustNs); }

void BM_AgacKur(benchmark::State &state)
{
    agacHazirla();
    double toplam = 0;
    for (auto _ : state) {
        QStandardItemModel m;
        const auto a = std::chrono::steady_clock::now();
        KategorilerPage::agacKur(m.invisibleRootItem(), g_kategoriler);
        toplam += gecen(a);
        if (derinlik(m.invisibleRootItem()) != 6 || m.rowCount() != kUstte) {
            state.SkipWithError("the page's tree is not the floor's");
            return;
        }
    }
    const double ns = toplam / double(state.iterations());
    state.counters["ms"] = ns / 1e6;
    state.counters["eski_oran"] = g_agacTabanNs > 0 ? ns / g_agacTabanNs : 0;
    state.counters["oran"] = g_agacDurustNs > 0 ? ns / g_agacDurustNs : 0;
    state.counters["hedef"] = 1.5;
}

void BM_AgacEkrani(benchmark::State &state)
{
    agacHazirla();
    const QByteArray yanit = QByteArray::fromStdString(
        Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", Json(g_kategoriler)}}.dump());
    BenchSunucu sv([yanit](RestDouble &d) {
        d.setHandler(QStringLiteral("/api/Malzeme/KategoriListesi"),
                     [yanit](const RestRequest &) { return RestReply(200, yanit).withHeader("Content-Type", "application/json"); });
    });
    {
        QevLocalStorage depo;
        QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.adres())}}));
    }
    double program = 0, enUzun = 0;
    for (auto _ : state) {
        EkranYolu yol;
        KategorilerPage *p = yol.olc<KategorilerPage>(
            [] { return new KategorilerPage(1); },
            [](KategorilerPage *p) { return p->yuklemeSayisi() == 1; },
            [](KategorilerPage *p) { return QList<QWidget *>{p->agac()->viewport()}; });
        if (!p || p->model()->rowCount() != kUstte) {
            state.SkipWithError("the tree did not load");
            return;
        }
        program += yol.ns;
        enUzun = std::max(enUzun, yol.enUzunDurakMs);
    }
    EkranYolu::sayaclar(state, program, enUzun);
}

} // namespace

BENCHMARK(BM_HazirDizin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DurustTaban)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaliyetTuru)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgacTaban)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_AgacDurustTaban)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_AgacKur)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_AgacEkrani)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        if (!benchVeritabaniKur(dir.path()))
            return false;
        Static::dilDosyasiYukle("tr");
        return true;
    });
}
