// The filling traceability report with a reply of 5,000 fillings of 20 cylinders each
// (about 16 MB), served by the REST double in a thread of its own.
//   - `BM_DolumRaporTaban`, the old floor, out of reach: the same body fetched raw from the
//     double and walked with simdjson on-demand (every key and value of every filling and
//     cylinder, nothing kept), then the same paint as the screen's (its grouped body,
//     already made, painted again).
//   - `BM_DolumRaporGrupTaban` is the honest floor: the same fetch, walked keeping every
//     value it reads (each value's kind and eight bytes, each text copied into one buffer,
//     as any store of the rows must), then the same grid of the screen given the rows and
//     painted: the grouping of 5,000 batches with their lines' buttons, which the screen
//     cannot show without.
//   - `BM_DolumRaporEkrani` is the screen's road: the report opened against the double up
//     to its grouped grid's first paint in a shown window. `oran` against the honest floor
//     and `x_floor` against the old one, goal ≤ 1.5; `en_uzun_durak_ms` (the longest gap
//     of a 10 ms timer during the road) goal ≤ 100.
//     `cpu_oran` and `cpu_oran_durust` are the same ratios in CPU time of the process
//     (every thread: on a loaded machine the wall time holds the waits for a core).
//   - `BM_DolumRaporuCoz`: the reply's fillings (already in the row store) made into the
//     report's rows alone (`DolumBack::dolumRaporu`, which runs on a worker).
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "boslukolcer.h"
#include "ekranyolu.h"
#include "classes/qevhttpyuku.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirdeposu.h"
#include "pages/nivro/dolum/dolumback.h"
#include "pages/nivro/dolum/dolumraporlaripage.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"
#include "ui/advancedtable/qwadvancedtable.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollArea>
#include <QTest>
#include <benchmark/benchmark.h>
#include <bit>
#include <chrono>
#include <simdjson.h>

namespace {

constexpr int kDolum = 5000;
constexpr int kTup = 20;
const char *const kYol = "/api/TupGazRaporlar/DolumIzlenebilirlik";
QByteArray g_govde;
double g_taban = 0, g_grupTaban = 0;
double g_tabanCpu = 0, g_grupTabanCpu = 0; // the same in CPU time of the process (every thread)

QByteArray dolumYaniti()
{
    const char *sahipler[] = {"Kaya Market Ltd. Şti.", "Yıldız Bakkaliye", "Ege Toptan Gıda A.Ş.", "Çınar Kafe"};
    Json dolumlar = Json::array();
    for (int d = 0; d < kDolum; ++d) {
        char tarih[32];
        std::snprintf(tarih, sizeof tarih, "2026-%02d-%02dT%02d:%02d:00.000", 1 + d % 12, 1 + d % 28, d % 24, d % 60);
        const std::string parti = "DLM-" + std::to_string(100000 + d);
        Json hareketler = Json::array();
        for (int t = 0; t < kTup; ++t) {
            const int kart = d * kTup + t;
            hareketler.push_back(Json{{"ID", kart}, {"TUP_KIMLIK_KART_ID", 10000 + kart}, {"ISLEM_TARIHI", tarih},
                                      {"DOLUM_PARTI_NO", parti}, {"TUP_SERI_NO", "OX-" + std::to_string(kart)},
                                      {"TUP_SERI_NO_URETICI", "MK-" + std::to_string(770000 + kart)},
                                      {"TUP_STOK_ADI", t % 2 ? "Oksijen Tüpü 40 L" : "Karbondioksit Tüpü 10 L"},
                                      {"TUP_SAHIBI_UNVAN", sahipler[kart % 4]}});
        }
        Json analiz = Json::array();
        if (d % 2)
            analiz.push_back(Json{{"ID", d}, {"TUP_KIMLIK_KART_ID", 10000 + d * kTup}, {"DOLUM_ISLEM_ID", d},
                                  {"TEST_SONUC_JSON", R"({"guid":"g","saflik":"99,5","dolumBasinci":"150","sicaklik":"21"})"}});
        dolumlar.push_back(Json{{"DOLUM_ISLEM", Json{{"ID", d}, {"PARTI_NO", parti}, {"ISLEM_TARIHI", tarih}, {"RAMPA_ID", 1}}},
                                {"DOLUM_HAREKETLERI", std::move(hareketler)},
                                {"DOLUM_ANALIZ_DEGERLERI", std::move(analiz)}});
    }
    const Json zarf{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", std::move(dolumlar)}, {"SonucEx", nullptr}};
    return QByteArray::fromStdString(zarf.dump());
}

double nsOlc(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

QByteArray hamGetir(QNetworkAccessManager &nam, const QString &adres)
{
    QNetworkRequest r(QUrl(adres + QString::fromLatin1(kYol)));
    r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *y = nam.post(r, QByteArrayLiteral("tarih1=&tarih2=&aranan=&dolumNumarasi=&dolumIslemIdArray=%5B%5D"));
    EkranYolu::bekle([y] { return y->isFinished(); }, 60000);
    QByteArray b = y->readAll();
    y->deleteLater();
    return b;
}

// Every value walked (nested lists and maps included); the count of values.
size_t yuru(simdjson::ondemand::value v)
{
    switch (v.type().value()) {
    case simdjson::ondemand::json_type::array: {
        size_t n = 0;
        for (auto e : v.get_array())
            n += yuru(e.value());
        return n;
    }
    case simdjson::ondemand::json_type::object: {
        size_t n = 0;
        for (auto f : v.get_object()) {
            n += f.unescaped_key().value().size() > 0;
            n += yuru(f.value());
        }
        return n;
    }
    case simdjson::ondemand::json_type::string: return v.get_string().value().size();
    case simdjson::ondemand::json_type::number: return size_t(v.get_double().value()) & 1;
    default: return 1;
    }
}

// What a walk that keeps every value holds: each value's kind and eight bytes, in the
// reply's order (lists and maps as their count), each text copied after its length into
// one buffer. The least any store of the rows holds.
struct Tutulan
{
    std::vector<uint8_t> tur;
    std::vector<uint64_t> deger;
    std::string havuz;
    void ekle(uint8_t t, uint64_t d)
    {
        tur.push_back(t);
        deger.push_back(d);
    }
};

void yuruVeTut(simdjson::ondemand::value v, Tutulan &t)
{
    switch (v.type().value()) {
    case simdjson::ondemand::json_type::array: {
        const size_t yer = t.tur.size();
        t.ekle(6, 0);
        uint64_t n = 0;
        for (auto e : v.get_array()) {
            yuruVeTut(e.value(), t);
            ++n;
        }
        t.deger[yer] = n;
        break;
    }
    case simdjson::ondemand::json_type::object: {
        const size_t yer = t.tur.size();
        t.ekle(7, 0);
        uint64_t n = 0;
        for (auto f : v.get_object()) {
            const std::string_view k = f.unescaped_key().value();
            const uint32_t boy = uint32_t(k.size());
            t.ekle(5, t.havuz.size());
            t.havuz.append(reinterpret_cast<const char *>(&boy), sizeof boy);
            t.havuz.append(k);
            yuruVeTut(f.value(), t);
            ++n;
        }
        t.deger[yer] = n;
        break;
    }
    case simdjson::ondemand::json_type::string: {
        const std::string_view m = v.get_string().value();
        const uint32_t boy = uint32_t(m.size());
        t.ekle(5, t.havuz.size());
        t.havuz.append(reinterpret_cast<const char *>(&boy), sizeof boy);
        t.havuz.append(m);
        break;
    }
    case simdjson::ondemand::json_type::number: t.ekle(4, std::bit_cast<uint64_t>(v.get_double().value())); break;
    case simdjson::ondemand::json_type::boolean: t.ekle(2, v.get_bool().value()); break;
    default: t.ekle(1, v.is_null().value()); break;
    }
}

size_t hepsiniYuruVeTut(const QByteArray &govde)
{
    simdjson::ondemand::parser parser;
    simdjson::padded_string p(govde.constData(), size_t(govde.size()));
    auto doc = parser.iterate(p);
    Tutulan t;
    t.havuz.reserve(size_t(govde.size()));
    yuruVeTut(doc["SonucJSON"].value(), t);
    return t.havuz.size() + t.tur.size();
}

size_t hepsiniYuru(const QByteArray &govde)
{
    simdjson::ondemand::parser parser;
    simdjson::padded_string p(govde.constData(), size_t(govde.size()));
    auto doc = parser.iterate(p);
    return yuru(doc["SonucJSON"].value());
}

bool hazir(DolumRaporlariPage *p) { return p->bekleyen() == 0 && p->rapor().sayi() == size_t(kDolum); }

QWidget *govde(DolumRaporlariPage *p)
{
    auto *alan = qobject_cast<QScrollArea *>(p->tablo()->grupluGovde());
    return alan ? alan->viewport() : p->tablo()->grupluGovde();
}

void adresiKoy(const QString &adres)
{
    QevLocalStorage depo;
    QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(adres)}}));
}

// The screen's report shown with the reply's rows already read (the floors' paint).
DolumRaporlariPage *okunmusEkran(EkranYolu &yol, const QString &adres)
{
    adresiKoy(adres);
    auto *p = new DolumRaporlariPage;
    yol.gosterVeBoya(p, {});
    EkranYolu::bekle([p] { return hazir(p); }, 120000);
    QCoreApplication::processEvents();
    return hazir(p) ? p : nullptr;
}

void BM_DolumRaporTaban(benchmark::State &state)
{
    BenchSunucu sv([](RestDouble &d) { d.setDefault(QString::fromLatin1(kYol), RestReply(200, g_govde)); });
    EkranYolu yol;
    DolumRaporlariPage *p = okunmusEkran(yol, sv.adres());
    if (!p) {
        state.SkipWithError("the report did not show the reply's rows");
        return;
    }
    QNetworkAccessManager nam;
    double toplam = 0, cpu = 0;
    for (auto _ : state) {
        const double c0 = islemciMs();
        toplam += nsOlc([&] {
            const QByteArray b = hamGetir(nam, sv.adres());
            benchmark::DoNotOptimize(hepsiniYuru(b));
            EkranYolu::boya({govde(p)});
        });
        cpu += islemciMs() - c0;
    }
    g_taban = toplam / double(state.iterations());
    g_tabanCpu = cpu / double(state.iterations());
    state.counters["ms"] = g_taban / 1e6;
    state.counters["cpu_ms"] = g_tabanCpu;
    state.counters["govde_mb"] = double(g_govde.size()) / 1e6;
}

void BM_DolumRaporGrupTaban(benchmark::State &state)
{
    BenchSunucu sv([](RestDouble &d) { d.setDefault(QString::fromLatin1(kYol), RestReply(200, g_govde)); });
    EkranYolu yol;
    DolumRaporlariPage *p = okunmusEkran(yol, sv.adres());
    if (!p) {
        state.SkipWithError("the report did not show the reply's rows");
        return;
    }
    const std::shared_ptr<const QevSatirDeposu> satirlar = p->rapor().satirlar;
    QNetworkAccessManager nam;
    double toplam = 0, enUzun = 0, cpu = 0;
    for (auto _ : state) {
        BoslukOlcer olcer;
        const double c0 = islemciMs();
        toplam += nsOlc([&] {
            const QByteArray b = hamGetir(nam, sv.adres());
            benchmark::DoNotOptimize(hepsiniYuruVeTut(b));
            p->tablo()->setDepo(satirlar);
            EkranYolu::boya({govde(p)});
        });
        cpu += islemciMs() - c0;
        enUzun = std::max(enUzun, olcer.durdur());
    }
    g_grupTaban = toplam / double(state.iterations());
    g_grupTabanCpu = cpu / double(state.iterations());
    state.counters["ms"] = g_grupTaban / 1e6;
    state.counters["cpu_ms"] = g_grupTabanCpu;
    state.counters["en_uzun_durak_ms"] = enUzun;
}

void BM_DolumRaporEkrani(benchmark::State &state)
{
    BenchSunucu sv([](RestDouble &d) { d.setDefault(QString::fromLatin1(kYol), RestReply(200, g_govde)); });
    adresiKoy(sv.adres());
    double program = 0, enUzun = 0, cpu = 0;
    for (auto _ : state) {
        EkranYolu yol;
        const double c0 = islemciMs();
        if (!yol.olc<DolumRaporlariPage>([] { return new DolumRaporlariPage; }, hazir,
                                         [](DolumRaporlariPage *p) { return QList<QWidget *>{govde(p)}; }, 120000)) {
            state.SkipWithError("the page did not show the reply's rows");
            return;
        }
        cpu += islemciMs() - c0;
        program += yol.ns;
        enUzun = std::max(enUzun, yol.enUzunDurakMs);
    }
    const double n = double(state.iterations());
    EkranYolu::sayaclar(state, program, enUzun, g_taban * n, 1.5);
    if (g_grupTaban > 0)
        state.counters["oran"] = program / n / g_grupTaban;
    // The same ratios in CPU time of the process (the decode's and the row making's
    // workers, the double's thread, the window's thread).
    state.counters["cpu_ms"] = cpu / n;
    if (g_tabanCpu > 0)
        state.counters["cpu_oran"] = cpu / n / g_tabanCpu;
    if (g_grupTabanCpu > 0)
        state.counters["cpu_oran_durust"] = cpu / n / g_grupTabanCpu;
}

void BM_DolumRaporuCoz(benchmark::State &state)
{
    auto c = QevHttpYuku::zarfCoz(g_govde, true, true);
    if (!c.zarf) {
        state.SkipWithError("the reply did not decode");
        return;
    }
    const RaporCevabi cevap = RaporlarBack::cevapOku(*c.zarf, "", {});
    if (!cevap.tamam) {
        state.SkipWithError("the fillings were not read");
        return;
    }
    for (auto _ : state) {
        const DolumRaporu r = DolumBack::dolumRaporu(cevap.satirlar);
        if (r.satirlar->satirSayisi() != size_t(kDolum)) {
            state.SkipWithError("not a row per filling");
            return;
        }
        benchmark::DoNotOptimize(r);
    }
}

BENCHMARK(BM_DolumRaporTaban)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DolumRaporGrupTaban)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DolumRaporEkrani)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DolumRaporuCoz)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        if (!benchVeritabaniKur(dir.path()))
            return false;
        g_govde = dolumYaniti();
        return true;
    });
}
