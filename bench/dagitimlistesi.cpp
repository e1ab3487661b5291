// The distribution screens' unpaged server lists: the customer distribution of every order
// (50,000 dispatch-note lines, summed by the picking list) and the waiting deliveries
// (20,000 details, tabled grouped by order).
//
//   - Floors `BM_DagilimYuruyusu` / `BM_TeslimatYuruyusu`: the body walked with simdjson
//     on-demand, every key and value read. `BM_DagilimToplamTabani` (the honest floor of
//     the sum): the same walk summing the quantities per item name, salesman and
//     warehouse in a hash map, first-appearance order kept.
//   - `BM_DagilimCozumu`: the same reply decoded into the row store as it stands, the
//     decode every list of these screens does (shown beside the sum, not a goal).
//   - `BM_UrunToplama`: the picking list's road on one thread: the reply decoded with the
//     page's reading (`UrunToplamaPage::toplamaOkumasi`: the sums made in the decode's own
//     walk, only the picking rows stored). `x_floor` against the walk, `x_durust` against
//     the honest floor, `x_cozum` against the plain decode; goal ≤ 1.5. The same ratios of
//     the thread's processor time (`*_is`), which a loaded machine does not blur.
//   - `BM_TeslimatEkrani`: the delivery list (grouped by order) opened against the REST
//     double (its own thread, loopback) up to its first paint in a shown window; floor: the
//     same bytes fetched raw and walked, and the same grid (grouped) built over the rows
//     already stored, shown and painted; the honest floor (`x_durust`) decodes those bytes
//     into the row store instead of walking them. `x_floor` goal ≤ 2; `en_uzun_durak_ms`
//     (longest gap of a 10 ms timer) goal ≤ 100.
//   - `BM_UrunToplamaEkrani`: the picking list opened the same way (the order picker
//     answered at once); its longest gap, goal ≤ 100.
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "classes/qevhttpyuku.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsqlite.h"
#include "ekranyolu.h"
#include "pages/belge_islemleri/dagitim/teslimatlistesipage.h"
#include "pages/belge_islemleri/dagitim/uruntoplamapage.h"
#include "qevtestdialogservice.h"
#include "ui/advancedtable/qwadvancedtable.h"

#include <QApplication>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <simdjson.h>
#include <ctime>
#include <string>
#include <unordered_map>

namespace {

constexpr int kDagilim = 50000;
constexpr int kTeslimat = 20000;

QByteArray g_dagilim, g_teslimat;
double g_dagilimYuruyus = 0, g_dagilimTaban = 0, g_teslimatYuruyus = 0, g_dagilimCozumu = 0;
// The same steps' time on the thread's processor (they run on one thread): on a loaded
// machine the wall time holds the waits for a core too, the processor time does not.
double g_dagilimYuruyusIs = 0, g_dagilimTabanIs = 0, g_dagilimCozumuIs = 0;

QByteArray zarfla(Json l)
{
    const Json zarf{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", std::move(l)}, {"SonucEx", nullptr},
                    {"SonucJSON2", nullptr}};
    return QByteArray::fromStdString(zarf.dump());
}

const char *kSaticilar[] = {"Ahmet Yılmaz", "Ayşe Kaya", "Mehmet Demir", "Zeynep Şahin", "Can Öztürk"};
const char *kDepolar[] = {"Merkez", "Bornova", "Gebze"};

QByteArray dagilimYaniti()
{
    Json l = Json::array();
    for (int i = 0; i < kDagilim; ++i) {
        const int urun = (i * 7) % 2000;
        l.push_back(Json{{"URUN_KODU", "URN-" + std::to_string(urun)},
                         {"URUN_ADI", "Ürün " + std::to_string(urun) + " 1000 gr"},
                         {"URUN_OZEL_KOD", urun % 2 ? "CAY" : "KAHVE"},
                         {"URUN_OZEL_KOD4", ""},
                         {"URUN_MIKTAR", double(1 + i % 9)},
                         {"BIRIM_ADI", "ADET"},
                         {"CARI_ADI", "Müşteri " + std::to_string(i % 3000)},
                         {"IRSALIYE_TARIHI", "2026-12-17 10:30:00.000"},
                         {"IRSALIYE_NO", "IRS-" + std::to_string(i / 4)},
                         {"SATIS_ELEMANI", kSaticilar[i % 5]},
                         {"DEPO_ADI", kDepolar[i % 3]},
                         {"BASLIK_ACIKLAMA", "Dağıtım " + std::to_string(i % 40)}});
    }
    return zarfla(std::move(l));
}

QByteArray teslimatYaniti()
{
    Json l = Json::array();
    for (int i = 0; i < kTeslimat; ++i) {
        const int emir = i % 40;
        l.push_back(Json{{"ID", i + 1},
                         {"BASLIK_ID", emir + 1},
                         {"IRSALIYE_ID", 80000 + i},
                         {"DURUM", 1},
                         {"CARI_ID", 500 + i % 3000},
                         {"CARI_ADI", "Müşteri " + std::to_string(i % 3000)},
                         {"IRSALIYE_TARIHI", "2026-12-17 10:30:00.000"},
                         {"IRSALIYE_NO", "IRS-" + std::to_string(i)},
                         {"SATIS_ELEMANI", kSaticilar[i % 5]},
                         {"DEPO_ADI", kDepolar[i % 3]},
                         {"CARI_ADRES1", "Cumhuriyet Mah. " + std::to_string(i % 997) + ". Sok."},
                         {"CARI_TELEFON", "0 232 " + std::to_string(1000000 + i)},
                         {"BASLIK_ACIKLAMA", "Dağıtım " + std::to_string(emir)},
                         {"BASLIK_TARIH", "2026-12-17 08:00:00.000"},
                         {"BASLIK_FIS_NO", "DE-" + std::to_string(emir + 1)}});
    }
    return zarfla(std::move(l));
}

// Walks every key and value; with `topla` the quantities are summed per
// (item name, salesman, warehouse) in first-appearance order, as the picking list does.
size_t yuru(const QByteArray &govde, bool topla)
{
    simdjson::ondemand::parser parser;
    simdjson::padded_string p(govde.constData(), size_t(govde.size()));
    auto doc = parser.iterate(p);
    size_t n = 0;
    std::unordered_map<std::string, size_t> yerler;
    std::vector<double> toplamlar;
    std::string ad, satici, depo;
    for (auto satir : doc["SonucJSON"].get_array()) {
        double miktar = 0;
        for (auto f : satir.get_object()) {
            const std::string_view k = f.unescaped_key().value();
            n += k.size();
            auto v = f.value();
            switch (v.type().value()) {
            case simdjson::ondemand::json_type::string: {
                const std::string_view s = v.get_string().value();
                n += s.size();
                if (topla) {
                    if (k == "URUN_ADI")
                        ad = s;
                    else if (k == "SATIS_ELEMANI")
                        satici = s;
                    else if (k == "DEPO_ADI")
                        depo = s;
                }
                break;
            }
            case simdjson::ondemand::json_type::number: {
                const double d = v.get_double().value();
                n += size_t(d);
                if (k == "URUN_MIKTAR")
                    miktar = d;
                break;
            }
            default: break;
            }
        }
        if (topla) {
            std::string anahtar = ad;
            anahtar += '\x1f';
            anahtar += satici;
            anahtar += '\x1f';
            anahtar += depo;
            auto [it, yeni] = yerler.try_emplace(std::move(anahtar), toplamlar.size());
            if (yeni)
                toplamlar.push_back(miktar);
            else
                toplamlar[it->second] += miktar;
        }
    }
    return n + toplamlar.size();
}

double nsOlc(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

double isNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// The wall time of `f` in ns, its thread's processor time added to `is`.
double nsOlc(const std::function<void()> &f, double &is)
{
    const double i0 = isNs();
    const double ns = nsOlc(f);
    is += isNs() - i0;
    return ns;
}

std::shared_ptr<const QevSatirDeposu> yanittanDepo(const QByteArray &govde)
{
    const QevSatirDeposu::Dolum dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, std::string());
    auto c = QevHttpYuku::zarfCoz(govde, true, false, dolum.okuyucu.get());
    return c.zarf ? dolum.depo() : nullptr;
}

// Runs `f` once per iteration; its mean wall time in ns (also the counter "ms"), its mean
// processor time in `isOrt` (the counter "is_ms").
double ortalamaOlc(benchmark::State &state, const std::function<void()> &f, double &isOrt)
{
    double toplam = 0, is = 0;
    for (auto _ : state)
        toplam += nsOlc(f, is);
    const double ns = toplam / double(state.iterations());
    isOrt = is / double(state.iterations());
    state.counters["ms"] = ns / 1e6;
    state.counters["is_ms"] = isOrt / 1e6;
    return ns;
}

void yuruyusSay(benchmark::State &state, const QByteArray &govde, bool topla, double &sonuc, double *isSonucu = nullptr)
{
    size_t n = 0;
    double isOrt = 0;
    sonuc = ortalamaOlc(state, [&] { n = yuru(govde, topla); }, isOrt);
    if (isSonucu)
        *isSonucu = isOrt;
    state.counters["n"] = double(n);
    state.counters["govde_mb"] = double(govde.size()) / 1e6;
}

void BM_DagilimYuruyusu(benchmark::State &state)
{
    yuruyusSay(state, g_dagilim, false, g_dagilimYuruyus, &g_dagilimYuruyusIs);
}
void BM_DagilimToplamTabani(benchmark::State &state)
{
    yuruyusSay(state, g_dagilim, true, g_dagilimTaban, &g_dagilimTabanIs);
}
void BM_TeslimatYuruyusu(benchmark::State &state) { yuruyusSay(state, g_teslimat, false, g_teslimatYuruyus); }

void BM_DagilimCozumu(benchmark::State &state)
{
    size_t satir = 0;
    double isOrt = 0;
    const double ns = ortalamaOlc(
        state,
        [&] {
            auto depo = yanittanDepo(g_dagilim);
            satir = depo ? depo->satirSayisi() : 0;
        },
        isOrt);
    if (satir != size_t(kDagilim)) {
        state.SkipWithError("the reply did not decode");
        return;
    }
    g_dagilimCozumu = ns;
    g_dagilimCozumuIs = isOrt;
    if (g_dagilimYuruyus > 0)
        state.counters["x_yuruyus"] = g_dagilimCozumu / g_dagilimYuruyus;
    if (g_dagilimYuruyusIs > 0)
        state.counters["x_yuruyus_is"] = g_dagilimCozumuIs / g_dagilimYuruyusIs;
}

void BM_UrunToplama(benchmark::State &state)
{
    size_t satir = 0;
    double isOrt = 0;
    const double ns = ortalamaOlc(
        state,
        [&] {
            const DagitimBack::Okuma okuma = UrunToplamaPage::toplamaOkumasi();
            auto c = QevHttpYuku::zarfCoz(g_dagilim, true, false, okuma.okuyucu.get());
            auto toplanan = c.zarf ? okuma.satirlar() : nullptr;
            satir = toplanan ? toplanan->satirSayisi() : 0;
        },
        isOrt);
    if (satir == 0) {
        state.SkipWithError("the reply gave no picking rows");
        return;
    }
    state.counters["satir"] = double(satir);
    if (g_dagilimYuruyus > 0)
        state.counters["x_floor"] = ns / g_dagilimYuruyus;
    if (g_dagilimTaban > 0)
        state.counters["x_durust"] = ns / g_dagilimTaban;
    if (g_dagilimCozumu > 0)
        state.counters["x_cozum"] = ns / g_dagilimCozumu;
    if (g_dagilimYuruyusIs > 0)
        state.counters["x_floor_is"] = isOrt / g_dagilimYuruyusIs;
    if (g_dagilimTabanIs > 0)
        state.counters["x_durust_is"] = isOrt / g_dagilimTabanIs;
    if (g_dagilimCozumuIs > 0)
        state.counters["x_cozum_is"] = isOrt / g_dagilimCozumuIs;
    state.counters["hedef"] = 1.5;
}

bool listeYuklu(DagitimListeSayfasi *p, size_t n) { return p->tablo()->satirSayisi() == n; }

void BM_TeslimatEkrani(benchmark::State &state)
{
    BenchSunucu sv([](RestDouble &d) {
        d.setDefault(QStringLiteral("/api/Belge/DagitimEmriDetayListesi"), RestReply(200, g_teslimat));
    });
    sv.servisOlarakKaydet();
    QNetworkAccessManager nam;
    double program = 0, taban = 0, durust = 0, enUzun = 0;
    for (auto _ : state) {
        EkranYolu yol;
        auto *p = yol.olc<TeslimatListesiPage>(
            [] { return new TeslimatListesiPage(false, -1); },
            [](TeslimatListesiPage *p) { return listeYuklu(p, kTeslimat); },
            [](TeslimatListesiPage *p) { return QList<QWidget *>{p->tablo()}; });
        if (!p || p->tablo()->gruplama().isEmpty()) {
            state.SkipWithError("the page did not show the reply's rows grouped");
            return;
        }
        program += yol.ns;
        enUzun = std::max(enUzun, yol.enUzunDurakMs);
        // The floor: the raw bytes walked, and the same grid (the page's columns, grouped
        // by order) built over the rows already stored, shown and painted.
        QByteArray b;
        const double getir = nsOlc([&] {
            b = sv.hamPost(nam, QStringLiteral("/api/Belge/DagitimEmriDetayListesi"),
                           QByteArrayLiteral("aranan=&dagitimEmriID=-1&durum=1"));
        });
        taban += getir + nsOlc([&] { benchmark::DoNotOptimize(yuru(b, false)); });
        // The honest floor decodes the bytes into the row store, as every list must.
        durust += getir + nsOlc([&] { benchmark::DoNotOptimize(yanittanDepo(b)); });
        QwAdvancedTable::Secenekler ts;
        ts.rows = std::make_shared<std::vector<Json>>();
        ts.columns = std::make_shared<std::vector<QwCell>>(*p->tablo()->columns());
        ts.depo = p->tablo()->depo();
        EkranYolu bos;
        QwAdvancedTable *t = nullptr;
        const double tablo = nsOlc([&] { t = new QwAdvancedTable(ts); }) + bos.gosterVeBoya(t, {t});
        taban += tablo;
        durust += tablo;
    }
    EkranYolu::sayaclar(state, program, enUzun, taban, 2);
    if (durust > 0)
        state.counters["x_durust"] = program / durust;
    if (g_teslimatYuruyus > 0)
        state.counters["x_yuruyus"] = program / double(state.iterations()) / g_teslimatYuruyus;
}

void BM_UrunToplamaEkrani(benchmark::State &state)
{
    BenchSunucu sv([](RestDouble &d) {
        d.setDefault(QStringLiteral("/api/Belge/MusteriDagilimiListesi"), RestReply(200, g_dagilim));
    });
    sv.servisOlarakKaydet();
    double program = 0, enUzun = 0;
    QevTestDialogService dialogs;
    if (EkranYolu::yollar<UrunToplamaPage>(
            state, [] { return new UrunToplamaPage; }, [](UrunToplamaPage *p) { return p->tablo()->satirSayisi() > 0; },
            [](UrunToplamaPage *p) { return QList<QWidget *>{p->tablo()}; }, program, enUzun,
            [&dialogs] { dialogs.cevapla(Json{{"ID", 1}, {"FIS_NO", "DE-1"}}); }))
        EkranYolu::sayaclar(state, program, enUzun);
}

} // namespace

BENCHMARK(BM_DagilimYuruyusu)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DagilimToplamTabani)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TeslimatYuruyusu)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DagilimCozumu)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UrunToplama)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TeslimatEkrani)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UrunToplamaEkrani)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        if (!benchVeritabaniKur(dir.path()))
            return false;
        g_dagilim = dagilimYaniti();
        g_teslimat = teslimatYaniti();
        return true;
    });
}
