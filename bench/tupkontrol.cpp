// Two cylinder checks at a real company's size.
//
// BM_KiraKampanyasi: the rent campaigns over 10,000 rent rows (one per serial) under 30
// rent campaigns ("KG>=n" conditions over the rent days, percentage formulas), as the rent
// screen runs them after a load: TupKimlikKartiKiraPage::kampanyalariUygula on the
// window's thread, in slices. A condition's only changing input is the row's rent days, so
// it is rewritten and read once per campaign (`BllKampanya::satirKosulu`) and held against
// each distinct day count (365 here).
// Old floor (BM_KiraKampanyasiTaban, same run, `eski_oran`): that many condition
// evaluations alone through the program's own evaluator (BllKampanya::replaceConditions,
// 30 × 365). Honest floor (BM_KiraKampanyasiDurustTaban): each campaign's condition and
// formula read once by hand, then every row held against the conditions, priced through
// the campaigns that hold and its price written back. Counters: oran (application /
// honest floor, goal 1.5 at most), en_uzun_bosluk_ms (longest gap of a 10 ms timer during
// the application, goal under 100).
//
// BM_SonDurumKontrol: the last-status check over 100,000 cards with their last two
// movements (KontrolRaporlariBack::sonDurumKontrol over a row store of the cards already
// read; the screen makes the same check card by card in its decode, see BM_SonDurumYolu),
// run on a worker (the listed rows handed back whole, the loop woken by a watcher) while
// the window's thread turns its loop; one card in twenty fails the order.
// Floor (BM_SonDurumKontrolTaban): a raw pass over the same movement texts: simdjson on
// each text, the two movements ordered by ID and the pair looked up in a set of allowed
// pairs. Counters: oran (goal 2 at most), en_uzun_bosluk_ms. BM_SonDurumKontrolAyniIplik
// runs the check on the calling thread, to tell its own cost from the worker's hop.
//
// BM_SonDurumYolu: the screen's whole road from the reply's bytes (about 25 MB) to the
// listed rows on the window's thread: decoded on the decoding worker, each card read into
// a row store and checked in that pass (only the listed ones become maps). `oran` /
// `cpu_oran` against the floor above (which starts from the movement texts
// already read: goal 2); `oran_durust` / `cpu_oran_durust` against the honest floor
// BM_SonDurumYoluTaban: the reply's bytes walked with simdjson (every field, texts
// unescaped) plus the same raw pass, the work any reading of the reply must do (goal 2).
// BM_SonDurumOkuma is the road's reading on the calling thread (no hop), BM_SonDurumCozum
// the reply read into a whole row store of the cards, with no check.
//
// Beside each wall ratio `oran`, `cpu_oran` gives the same ratio in CPU time of the process
// (on a loaded machine the wall time holds the waits for a core); `isci_cpu_oran` is the
// check's own CPU time on the worker against the floor's.
#include "benchcalistir.h"
#include "business/bllkampanya.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "models/m_clcard.h"
#include "pages/nivro/tup_kimlik_karti/kontrol_raporlari/kontrolraporlariback.h"
#include "pages/nivro/tup_kimlik_karti/tup_kimlik_karti_kira/tupkimlikkartikirapage.h"

#include <QApplication>
#include <QFuture>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>
#include <qcorotask.h>
#include <simdjson.h>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_set>

namespace {
constexpr int kSeri = 10000;
constexpr int kKampanya = 30;
constexpr int kGun = 365;
constexpr int kKart = 100000;

Json g_kampanyalar = Json::array();
std::vector<Json> g_kiralar;
Json g_kartlar = Json::array();
QByteArray g_yanit; // the server's reply of the cards, as its bytes come
std::vector<Json> g_turler;
double g_kiraTaban = 0, g_kontrolTaban = 0;
double g_kiraDurustTaban = 0, g_kiraDurustTabanCpu = 0;
double g_kiraTabanCpu = 0, g_kontrolTabanCpu = 0; // the same, CPU time of the process
double g_yolTaban = 0, g_yolTabanCpu = 0;

bool hazirla(QTemporaryDir &dir)
{
    if (!benchVeritabaniKur(dir.path()))
        return false;
    for (int k = 0; k < kKampanya; ++k)
        g_kampanyalar.push_back(Json{{"APPLYTYPE", 0},
                                     {"LINETYPE", 1},
                                     {"CONDITION", "KG>=" + std::to_string(10 * k)},
                                     {"FORMULA", "P1 * 0.0" + std::to_string(1 + k % 9)}});
    for (int i = 0; i < kSeri; ++i)
        g_kiralar.push_back(Json{{"CARI_UNVAN", "Cari " + std::to_string(i % 400)},
                                 {"STOK_ADI", "Oksijen"},
                                 {"SERI_NO", "S" + std::to_string(i)},
                                 {"KIRA_GUN_SAYISI", i % kGun},
                                 {"ODENECEK_GUN_TOPLAMI_SERI_BAZLI", i % kGun},
                                 {"ODENECEK_GUN_SERI_BAZLI", 0},
                                 {"BIRIM_FIYAT", 10.0 + (i % 20) * 2.5}});
    // Movement types 1..50: each allows the next one (MU) and, for even ones, the one after.
    for (int t = 1; t <= 50; ++t) {
        Json mu = Json::array({Json{{"id", t + 1}}});
        Json dt = Json::array({Json{{"id", t + 2}}});
        g_turler.push_back(Json{{"ID", t}, {"SONRAKI_ASAMA_JSON", Json{{"MU", mu}, {"DT", dt}}.dump()}});
    }
    for (int i = 0; i < kKart; ++i) {
        const int a = 1 + i % 48;
        const int b = i % 20 == 0 ? a + 5 : a + 1 + i % 2;
        const Json l = Json::array({Json{{"ID", 2 * i + 2}, {"TYD_HAREKET_TIPI", b}, {"HAREKET_ADI", "Sonra"}},
                                    Json{{"ID", 2 * i + 1}, {"TYD_HAREKET_TIPI", a}, {"HAREKET_ADI", "Önce"}}});
        g_kartlar.push_back(Json{{"ID", i},
                                 {"SERI_NO", "K" + std::to_string(i)},
                                 {"TUP_STOK_ADI", "Oksijen Tüpü"},
                                 {"SON_DURUM_MUSTERI", "Kaya"},
                                 {"SON_2_HAREKET_JSON", l.dump()}});
    }
    g_yanit = QByteArray::fromStdString(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", g_kartlar}}.dump());
    return true;
}

// The allowed pairs (earlier, later) of the types, made once.
std::unordered_set<int64_t> izinliCiftler()
{
    std::unordered_set<int64_t> izinli;
    for (int t = 1; t <= 50; ++t)
        for (int s : {t + 1, t + 2})
            izinli.insert(int64_t(t) << 32 | s);
    return izinli;
}

// The raw pass over one card's movement text: simdjson on the text, the two movements
// ordered by ID, the pair looked up; whether the card is listed.
bool hamGecis(simdjson::ondemand::parser &parser, std::string &tampon, std::string_view m,
              const std::unordered_set<int64_t> &izinli)
{
    tampon.assign(m);
    tampon.resize(m.size() + simdjson::SIMDJSON_PADDING);
    simdjson::ondemand::document doc = parser.iterate(simdjson::padded_string_view(tampon.data(), m.size(), tampon.size()));
    int64_t id[2] = {0, 0}, tip[2] = {0, 0};
    int n = 0;
    for (auto o : doc.get_array()) {
        if (n < 2) {
            id[n] = int64_t(o["ID"].get_int64());
            tip[n] = int64_t(o["TYD_HAREKET_TIPI"].get_int64());
        }
        ++n;
    }
    if (id[1] < id[0]) {
        std::swap(id[0], id[1]);
        std::swap(tip[0], tip[1]);
    }
    return !izinli.count(tip[0] << 32 | tip[1]);
}

// The cards as the screen's call decodes them (its reader over the reply's bytes).
std::shared_ptr<const QevSatirDeposu> kartDeposu()
{
    const QevSatirDeposu::Dolum okuma = KontrolRaporlariBack::kartOkuyucu();
    const QevHttpYuku::Cozum c = QevHttpYuku::zarfCoz(g_yanit, true, false, okuma.okuyucu.get());
    return c.zarf ? okuma.depo() : nullptr;
}

void BM_KiraKampanyasiTaban(benchmark::State &state)
{
    const BllKampanya bll;
    auto bos = M_CLCARD::fromJson(Json{{"LOGICALREF", -1}});
    const M_CLCARD cari = bos ? *bos : M_CLCARD();
    const std::vector<Json> satirlar;
    for (auto _ : state) {
        const double c0 = islemciMs();
        const auto bas = std::chrono::steady_clock::now();
        int dogru = 0;
        for (const Json &k : g_kampanyalar) {
            const QString kosul = QString::fromStdString(k["CONDITION"].get<std::string>());
            for (int g = 0; g < kGun; ++g)
                dogru += bll.replaceConditions(kosul, cari, satirlar, Json{{"AMOUNT", double(g)}});
        }
        benchmark::DoNotOptimize(dogru);
        g_kiraTaban = msArasi(bas, std::chrono::steady_clock::now());
        g_kiraTabanCpu = islemciMs() - c0;
    }
    state.counters["taban_ms"] = g_kiraTaban;
    state.counters["taban_cpu_ms"] = g_kiraTabanCpu;
}
BENCHMARK(BM_KiraKampanyasiTaban)->Unit(benchmark::kMillisecond)->Iterations(3);

// A campaign as the honest floor reads it, once: the condition "KG<op><number>" and the
// formula "P1 * <number>".
struct KiraKurali
{
    std::string op;
    double sinir = 0, katsayi = 0;
};

std::optional<KiraKurali> kuralOku(const std::string &kosul, const std::string &formul)
{
    KiraKurali k;
    if (kosul.rfind("KG", 0) != 0)
        return std::nullopt;
    size_t i = 2;
    while (i < kosul.size() && std::strchr("<>=!", kosul[i]))
        k.op += kosul[i++];
    const size_t yildiz = formul.find('*');
    if (k.op.empty() || yildiz == std::string::npos || formul.rfind("P1", 0) != 0)
        return std::nullopt;
    k.sinir = std::strtod(kosul.c_str() + i, nullptr);
    k.katsayi = std::strtod(formul.c_str() + yildiz + 1, nullptr);
    return k;
}

bool tutar(const KiraKurali &k, double gun)
{
    if (k.op == ">=")
        return gun >= k.sinir;
    if (k.op == "<=")
        return gun <= k.sinir;
    if (k.op == ">")
        return gun > k.sinir;
    if (k.op == "<")
        return gun < k.sinir;
    if (k.op == "<>" || k.op == "!=")
        return gun != k.sinir;
    return gun == k.sinir;
}

// The honest floor of the rent campaigns: each campaign's condition and formula read once
// by hand, then every row: its days held against each condition, its price taken through
// the campaigns that hold (the formula's share, rounded to the kuruş) and written back.
void BM_KiraKampanyasiDurustTaban(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Json> satirlar = g_kiralar;
        state.ResumeTiming();
        const double c0 = islemciMs();
        const auto bas = std::chrono::steady_clock::now();
        std::vector<KiraKurali> kurallar;
        for (const Json &k : g_kampanyalar) {
            const std::optional<KiraKurali> r = kuralOku(k["CONDITION"].get<std::string>(), k["FORMULA"].get<std::string>());
            if (!r) {
                state.SkipWithError("a campaign the floor cannot read");
                return;
            }
            kurallar.push_back(*r);
        }
        for (Json &satir : satirlar) {
            const double gun = satir["KIRA_GUN_SAYISI"].get<double>();
            const double once = satir["BIRIM_FIYAT"].get<double>();
            double fiyat = once;
            for (const KiraKurali &k : kurallar) {
                if (!tutar(k, gun) || !(fiyat > 0))
                    continue;
                const double p = fiyat * k.katsayi;
                fiyat = std::round((p > 100 ? fiyat * p / 100 : fiyat - fiyat * p / 100) * 100) / 100;
            }
            if (fiyat != once)
                satir["BIRIM_FIYAT"] = fiyat;
        }
        benchmark::DoNotOptimize(satirlar.back());
        g_kiraDurustTaban = msArasi(bas, std::chrono::steady_clock::now());
        g_kiraDurustTabanCpu = islemciMs() - c0;
    }
    state.counters["taban_ms"] = g_kiraDurustTaban;
    state.counters["taban_cpu_ms"] = g_kiraDurustTabanCpu;
}
BENCHMARK(BM_KiraKampanyasiDurustTaban)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KiraKampanyasi(benchmark::State &state)
{
    const auto bll = std::make_shared<BllKampanya>();
    double ms = 0, cpu = 0, bosluk = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto satirlar = std::make_shared<std::vector<Json>>(g_kiralar);
        state.ResumeTiming();
        BoslukOlcer olcer;
        const double c0 = islemciMs();
        const auto bas = std::chrono::steady_clock::now();
        auto is = TupKimlikKartiKiraPage::kampanyalariUygula(bll, g_kampanyalar, satirlar);
        olayBekle([&] { return is.isReady(); });
        ms = msArasi(bas, std::chrono::steady_clock::now());
        cpu = islemciMs() - c0;
        bosluk = olcer.durdur();
        benchmark::DoNotOptimize(satirlar->back());
    }
    state.counters["uygulama_ms"] = ms;
    state.counters["en_uzun_bosluk_ms"] = bosluk;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
    state.counters["hedef"] = 1.5;
    if (g_kiraDurustTaban > 0)
        state.counters["oran"] = ms / g_kiraDurustTaban;
    if (g_kiraDurustTabanCpu > 0)
        state.counters["cpu_oran"] = cpu / g_kiraDurustTabanCpu;
    if (g_kiraTaban > 0)
        state.counters["eski_oran"] = ms / g_kiraTaban;
    if (g_kiraTabanCpu > 0)
        state.counters["eski_cpu_oran"] = cpu / g_kiraTabanCpu;
}
BENCHMARK(BM_KiraKampanyasi)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SonDurumKontrolTaban(benchmark::State &state)
{
    const std::unordered_set<int64_t> izinli = izinliCiftler();
    simdjson::ondemand::parser parser;
    std::string tampon;
    for (auto _ : state) {
        const double c0 = islemciMs();
        const auto bas = std::chrono::steady_clock::now();
        size_t listelenen = 0;
        for (const Json &k : g_kartlar) {
            const std::string &m = k["SON_2_HAREKET_JSON"].get_ref<const std::string &>();
            listelenen += hamGecis(parser, tampon, m, izinli);
        }
        benchmark::DoNotOptimize(listelenen);
        g_kontrolTaban = msArasi(bas, std::chrono::steady_clock::now());
        g_kontrolTabanCpu = islemciMs() - c0;
        state.counters["listelenen"] = double(listelenen);
    }
    state.counters["taban_ms"] = g_kontrolTaban;
    state.counters["taban_cpu_ms"] = g_kontrolTabanCpu;
}
BENCHMARK(BM_SonDurumKontrolTaban)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SonDurumKontrol(benchmark::State &state)
{
    const std::shared_ptr<const QevSatirDeposu> kartlar = kartDeposu();
    if (!kartlar) {
        state.SkipWithError("the cards did not decode");
        return;
    }
    double ms = 0, cpu = 0, isci = 0, isciIslemci = 0, bosluk = 0;
    size_t listelenen = 0;
    for (auto _ : state) {
        BoslukOlcer olcer;
        const double c0 = islemciMs();
        const auto bas = std::chrono::steady_clock::now();
        // As the screen: the cards' store handed to the worker, its listed rows handed back
        // whole, the window's loop woken by the watcher when the task ends.
        std::atomic<double> isciMs{0}, isciCpu{0};
        auto kontrol = [kartlar, &isciMs, &isciCpu]() mutable {
            timespec c{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c);
            const double ic = double(c.tv_sec) * 1e3 + double(c.tv_nsec) / 1e6;
            const auto ib = std::chrono::steady_clock::now();
            auto r = std::make_shared<std::vector<Json>>(KontrolRaporlariBack::sonDurumKontrol(*kartlar, g_turler));
            isciMs = msArasi(ib, std::chrono::steady_clock::now());
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c);
            isciCpu = double(c.tv_sec) * 1e3 + double(c.tv_nsec) / 1e6 - ic;
            return r;
        };
        QFutureWatcher<std::shared_ptr<std::vector<Json>>> izleyici;
        bool bitti = false;
        QObject::connect(&izleyici, &QFutureWatcherBase::finished, [&bitti] { bitti = true; });
        izleyici.setFuture(QtConcurrent::run(std::move(kontrol)));
        olayBekle([&] { return bitti; });
        listelenen = izleyici.result()->size();
        ms = msArasi(bas, std::chrono::steady_clock::now());
        cpu = islemciMs() - c0;
        isci = isciMs;
        isciIslemci = isciCpu;
        bosluk = olcer.durdur();
        QThreadPool::globalInstance()->waitForDone();
    }
    state.counters["uygulama_ms"] = ms;
    state.counters["listelenen"] = double(listelenen);
    state.counters["en_uzun_bosluk_ms"] = bosluk;
    state.counters["en_uzun_bosluk_ms_siniri"] = 100;
    state.counters["hedef"] = 2;
    // The check's own time on the worker (the rest of uygulama_ms is the hop there and back).
    state.counters["isci_ms"] = isci;
    if (g_kontrolTabanCpu > 0)
        state.counters["isci_cpu_oran"] = isciIslemci / g_kontrolTabanCpu;
    if (g_kontrolTaban > 0)
        state.counters["oran"] = ms / g_kontrolTaban;
    if (g_kontrolTabanCpu > 0)
        state.counters["cpu_oran"] = cpu / g_kontrolTabanCpu;
}
BENCHMARK(BM_SonDurumKontrol)->Unit(benchmark::kMillisecond)->Iterations(3);

// The screen's road from the reply's bytes: decoded on the decoding worker as the call
// decodes it, each card checked in that pass, the listed rows back on the window's thread,
// which keeps them (as the screen does, to show them).
QCoro::Task<std::shared_ptr<std::vector<Json>>> sonDurumYolu(QByteArray govde)
{
    const KontrolRaporlariBack::SonDurumOkumasi okuma = KontrolRaporlariBack::sonDurumOkuyucu(g_turler);
    co_await QevHttp::isoGetIslemSonucu(std::move(govde), true, false, okuma.okuyucu);
    co_return okuma.listelenenler();
}

// The honest floor of the road: the reply's bytes walked with simdjson (every field of
// every card, texts with their escapes resolved, as any reading of the reply must), each
// card's movement text read as in the raw pass and its pair looked up.
void BM_SonDurumYoluTaban(benchmark::State &state)
{
    const std::unordered_set<int64_t> izinli = izinliCiftler();
    simdjson::ondemand::parser parser, ic;
    std::string tampon;
    const simdjson::padded_string govde(g_yanit.constData(), size_t(g_yanit.size()));
    for (auto _ : state) {
        const double c0 = islemciMs();
        const auto bas = std::chrono::steady_clock::now();
        size_t listelenen = 0, baytlar = 0;
        auto doc = parser.iterate(govde);
        for (auto kart : doc["SonucJSON"].get_array()) {
            for (auto alan : kart.get_object()) {
                const std::string_view ad = alan.unescaped_key().value();
                auto v = alan.value();
                if (v.type().value() != simdjson::ondemand::json_type::string) {
                    baytlar += size_t(v.get_int64().value()) & 1;
                    continue;
                }
                const std::string_view m = v.get_string().value();
                baytlar += m.size();
                if (ad != "SON_2_HAREKET_JSON")
                    continue;
                listelenen += hamGecis(ic, tampon, m, izinli);
            }
        }
        benchmark::DoNotOptimize(baytlar);
        g_yolTaban = msArasi(bas, std::chrono::steady_clock::now());
        g_yolTabanCpu = islemciMs() - c0;
        state.counters["listelenen"] = double(listelenen);
    }
    state.counters["taban_ms"] = g_yolTaban;
    state.counters["taban_cpu_ms"] = g_yolTabanCpu;
}
BENCHMARK(BM_SonDurumYoluTaban)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SonDurumYolu(benchmark::State &state)
{
    double ms = 0, cpu = 0, bosluk = 0;
    size_t listelenen = 0;
    for (auto _ : state) {
        // The body as the call holds it (its own bytes, room for the parser after them).
        QByteArray govde(g_yanit.constData(), g_yanit.size());
        govde.reserve(govde.size() + QevHttpYuku::dolguBoyutu);
        BoslukOlcer olcer;
        const double c0 = islemciMs();
        const auto bas = std::chrono::steady_clock::now();
        auto yol = sonDurumYolu(std::move(govde));
        olayBekle([&] { return yol.isReady(); });
        const std::shared_ptr<std::vector<Json>> satirlar = QCoro::waitFor(yol);
        ms = msArasi(bas, std::chrono::steady_clock::now());
        cpu = islemciMs() - c0;
        bosluk = olcer.durdur();
        listelenen = satirlar ? satirlar->size() : 0;
        QThreadPool::globalInstance()->waitForDone();
    }
    state.counters["uygulama_ms"] = ms;
    state.counters["listelenen"] = double(listelenen);
    state.counters["en_uzun_bosluk_ms"] = bosluk;
    state.counters["hedef"] = 2;
    if (g_kontrolTaban > 0)
        state.counters["oran"] = ms / g_kontrolTaban;
    if (g_kontrolTabanCpu > 0)
        state.counters["cpu_oran"] = cpu / g_kontrolTabanCpu;
    if (g_yolTaban > 0)
        state.counters["oran_durust"] = ms / g_yolTaban;
    if (g_yolTabanCpu > 0)
        state.counters["cpu_oran_durust"] = cpu / g_yolTabanCpu;
}
BENCHMARK(BM_SonDurumYolu)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reply's bytes into a row store of all the cards, on the calling thread (the reading
// that BM_SonDurumKontrol's store comes from).
void BM_SonDurumCozum(benchmark::State &state)
{
    double ms = 0, cpu = 0;
    for (auto _ : state) {
        QByteArray govde(g_yanit.constData(), g_yanit.size());
        govde.reserve(govde.size() + QevHttpYuku::dolguBoyutu);
        const QevSatirDeposu::Dolum okuma = KontrolRaporlariBack::kartOkuyucu();
        const double c0 = islemciMs();
        const auto bas = std::chrono::steady_clock::now();
        const QevHttpYuku::Cozum c = QevHttpYuku::zarfCoz(std::move(govde), true, false, okuma.okuyucu.get());
        ms = msArasi(bas, std::chrono::steady_clock::now());
        cpu = islemciMs() - c0;
        if (!c.zarf || !okuma.depo()) {
            state.SkipWithError("the cards did not decode");
            return;
        }
    }
    state.counters["cozum_ms"] = ms;
    state.counters["cozum_cpu_ms"] = cpu;
}
BENCHMARK(BM_SonDurumCozum)->Unit(benchmark::kMillisecond)->Iterations(3);

// The road's reading alone, on the calling thread: the reply's bytes decoded with each
// card checked in the pass, to the listed rows (the road less its hop to the worker).
void BM_SonDurumOkuma(benchmark::State &state)
{
    double ms = 0, cpu = 0;
    size_t listelenen = 0;
    for (auto _ : state) {
        QByteArray govde(g_yanit.constData(), g_yanit.size());
        govde.reserve(govde.size() + QevHttpYuku::dolguBoyutu);
        const KontrolRaporlariBack::SonDurumOkumasi okuma = KontrolRaporlariBack::sonDurumOkuyucu(g_turler);
        const double c0 = islemciMs();
        const auto bas = std::chrono::steady_clock::now();
        const QevHttpYuku::Cozum c = QevHttpYuku::zarfCoz(std::move(govde), true, false, okuma.okuyucu.get());
        ms = msArasi(bas, std::chrono::steady_clock::now());
        cpu = islemciMs() - c0;
        if (!c.zarf || !okuma.listelenenler()) {
            state.SkipWithError("the cards did not decode");
            return;
        }
        listelenen = okuma.listelenenler()->size();
    }
    state.counters["okuma_ms"] = ms;
    state.counters["listelenen"] = double(listelenen);
    if (g_yolTaban > 0)
        state.counters["oran_durust"] = ms / g_yolTaban;
    if (g_yolTabanCpu > 0)
        state.counters["cpu_oran_durust"] = cpu / g_yolTabanCpu;
}
BENCHMARK(BM_SonDurumOkuma)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same check on the calling thread: the check's own cost, without the worker's hop
// (on a loaded machine a fresh thread waits for its turn).
void BM_SonDurumKontrolAyniIplik(benchmark::State &state)
{
    const std::shared_ptr<const QevSatirDeposu> kartlar = kartDeposu();
    if (!kartlar) {
        state.SkipWithError("the cards did not decode");
        return;
    }
    double ms = 0, cpu = 0;
    for (auto _ : state) {
        const double c0 = islemciMs();
        const auto bas = std::chrono::steady_clock::now();
        const std::vector<Json> sonuc = KontrolRaporlariBack::sonDurumKontrol(*kartlar, g_turler);
        benchmark::DoNotOptimize(sonuc.size());
        ms = msArasi(bas, std::chrono::steady_clock::now());
        cpu = islemciMs() - c0;
    }
    state.counters["uygulama_ms"] = ms;
    if (g_kontrolTabanCpu > 0)
        state.counters["cpu_oran"] = cpu / g_kontrolTabanCpu;
    if (g_kontrolTaban > 0)
        state.counters["oran"] = ms / g_kontrolTaban;
}
BENCHMARK(BM_SonDurumKontrolAyniIplik)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, hazirla);
}
