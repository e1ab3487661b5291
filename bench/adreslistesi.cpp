// The neighbourhood list with "[]": every neighbourhood of the country in one unpaged reply,
// 50,000 address rows of seven fields (about 9 MB).
//
//   - Floor `BM_SimdjsonYuruyusu`: the body walked with simdjson on-demand, every key and
//     value of every row read (no program can show the rows with less).
//   - Honest floor `BM_DurustTaban`: what any road from these bytes to a table must do, done
//     the raw fastest way: the same walk keeping what it reads (each text copied after its
//     length into one buffer, each cell's kind and eight bytes into its key's column, see
//     `yuruVeYaz`), then the same table built over rows already stored and the texts of its
//     first screen read. The walk alone keeps nothing, so no table can be shown from it.
//   - `BM_YanittanTabloya`: the screen's road from the body to the table on one thread: the
//     decode as the list asks for it (the rows read into the row store in the decode's own
//     pass), the table over the store and the texts of its first screen. `x_floor` against
//     the walk, goal ≤ 2; `x_durust` against the honest floor.
//   - `BM_AdresListesi`: the address list opened against the REST double (its own thread,
//     loopback) up to the table's first paint in a shown window. Its floor, measured in the
//     same iteration: the same bytes fetched raw from the double and walked as above, and
//     the same table built over rows already stored, shown and painted. `x_floor` goal ≤ 2;
//     `en_uzun_durak_ms` (the longest gap of a 10 ms timer during the road) goal ≤ 100.
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "buyukyanit.h"
#include "ekranyolu.h"
#include "classes/qevhttpyuku.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "pages/belge_islemleri/dagitim/adreslistesipage.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvancedtablemodel.h"

#include <QApplication>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <chrono>
#include <simdjson.h>

namespace {

constexpr int kSatir = 50000;
constexpr int kIlkEkran = 20;

QByteArray g_govde;
std::shared_ptr<const QevSatirDeposu> g_hazirDepo;
double g_yuruyus = 0, g_durust = 0;

QByteArray adresYaniti()
{
    const char *sehirler[] = {"İstanbul", "Ankara", "İzmir", "Bursa", "Çorum", "Şanlıurfa"};
    const char *ilceler[] = {"Kadıköy", "Çankaya", "Konak", "Osmangazi", "Merkez", "Eyyübiye", "Üsküdar"};
    Json l = Json::array();
    for (int i = 0; i < kSatir; ++i) {
        Json r = Json::object();
        r["MAHALLE_ID"] = 100000 + i;
        r["MAHALLE_KODU"] = "MH-" + std::to_string(100000 + i);
        r["MAHALLE_ADI"] = std::string(i % 3 ? "Cumhuriyet" : "Atatürk") + " Mah. " + std::to_string(i % 997);
        r["ILCE"] = ilceler[i % 7];
        r["SEHIR"] = sehirler[i % 6];
        r["SEHIR_PLAKA_KODU"] = std::to_string(1 + i % 81);
        r["ACIKLAMA"] = i % 5 ? "" : "Dağıtım günü salı";
        l.push_back(std::move(r));
    }
    const Json zarf{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", std::move(l)}, {"SonucEx", nullptr},
                    {"SonucJSON2", nullptr}};
    return QByteArray::fromStdString(zarf.dump());
}

size_t simdjsonYuru(const char *veri, size_t boy)
{
    simdjson::ondemand::parser parser;
    simdjson::padded_string p(veri, boy);
    auto doc = parser.iterate(p);
    size_t n = 0;
    for (auto satir : doc["SonucJSON"].get_array())
        for (auto f : satir.get_object()) {
            n += f.unescaped_key().value().size();
            auto v = f.value();
            switch (v.type().value()) {
            case simdjson::ondemand::json_type::string: n += v.get_string().value().size(); break;
            case simdjson::ondemand::json_type::number: n += size_t(v.get_double().value()); break;
            default: break;
            }
        }
    return n;
}

double nsOlc(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

size_t ilkEkranMetinleri(QwAdvancedTable *t)
{
    size_t n = 0;
    QwAdvancedTableModel *m = t->model();
    for (int r = 0; r < std::min(kIlkEkran, m->rowCount()); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            n += size_t(m->data(m->index(r, c)).toString().size());
    return n;
}

std::shared_ptr<const QevSatirDeposu> yanittanDepo(const QByteArray &govde)
{
    const QevSatirDeposu::Dolum dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, std::string());
    auto c = QevHttpYuku::zarfCoz(govde, true, false, dolum.okuyucu.get());
    return c.zarf ? dolum.depo() : nullptr;
}

QwAdvancedTable *tabloKur(std::shared_ptr<const QevSatirDeposu> depo)
{
    QwAdvancedTable::Secenekler ts;
    ts.rows = std::make_shared<std::vector<Json>>();
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    for (const char *a : {"MAHALLE_KODU", "MAHALLE_ADI", "ILCE", "SEHIR", "SEHIR_PLAKA_KODU", "ACIKLAMA"})
        sutunlar->push_back(QwCell::sutun(QString::fromLatin1(a), a));
    ts.columns = sutunlar;
    ts.depo = std::move(depo);
    return new QwAdvancedTable(ts);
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

void BM_DurustTaban(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state) {
        QwAdvancedTable *t = nullptr;
        size_t tutulan = 0;
        toplam += nsOlc([&] {
            tutulan = yuruVeYaz(g_govde.constData(), size_t(g_govde.size()), size_t(kSatir), {});
            t = tabloKur(g_hazirDepo);
            benchmark::DoNotOptimize(ilkEkranMetinleri(t));
        });
        if (!tutulan || t->satirSayisi() != size_t(kSatir)) {
            state.SkipWithError("the honest floor did not keep the reply's rows");
            return;
        }
        state.PauseTiming();
        delete t;
        state.ResumeTiming();
    }
    g_durust = toplam / double(state.iterations());
    state.counters["ms"] = g_durust / 1e6;
}

void BM_YanittanTabloya(benchmark::State &state)
{
    double toplam = 0, cozme = 0;
    for (auto _ : state) {
        QwAdvancedTable *t = nullptr;
        toplam += nsOlc([&] {
            std::shared_ptr<const QevSatirDeposu> depo;
            cozme += nsOlc([&] { depo = yanittanDepo(g_govde); });
            if (!depo)
                return;
            t = tabloKur(std::move(depo));
            benchmark::DoNotOptimize(ilkEkranMetinleri(t));
        });
        if (!t || t->satirSayisi() != size_t(kSatir)) {
            state.SkipWithError("the reply did not give the table its rows");
            return;
        }
        state.PauseTiming();
        delete t;
        state.ResumeTiming();
    }
    const double ns = toplam / double(state.iterations());
    state.counters["ms"] = ns / 1e6;
    // The decode into the store alone, and the table over it with its first screen.
    state.counters["cozme_ms"] = cozme / double(state.iterations()) / 1e6;
    state.counters["tablo_ms"] = (toplam - cozme) / double(state.iterations()) / 1e6;
    if (g_yuruyus > 0)
        state.counters["x_floor"] = ns / g_yuruyus;
    if (g_durust > 0)
        state.counters["x_durust"] = ns / g_durust;
    state.counters["hedef"] = 2;
}

QByteArray hamGetir(QNetworkAccessManager &nam, const QString &adres)
{
    QNetworkRequest r(QUrl(adres + QStringLiteral("/api/Tanimlamalar/AdresListesi")));
    r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *y = nam.post(r, QByteArrayLiteral("aranan=&mahalleIdleri=%5B%5D"));
    olayBekle([y] { return y->isFinished(); }, 30000);
    QByteArray b = y->readAll();
    y->deleteLater();
    return b;
}

void BM_AdresListesi(benchmark::State &state)
{
    BenchSunucu sv([](RestDouble &d) {
        d.setDefault(QStringLiteral("/api/Tanimlamalar/AdresListesi"), RestReply(200, g_govde));
    });
    {
        QevLocalStorage depo;
        QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv.adres())}}));
    }
    QNetworkAccessManager nam;
    double program = 0, taban = 0, enUzun = 0;
    for (auto _ : state) {
        taban += nsOlc([&] {
            const QByteArray b = hamGetir(nam, sv.adres());
            benchmark::DoNotOptimize(simdjsonYuru(b.constData(), size_t(b.size())));
        });
        {
            auto depo = yanittanDepo(g_govde);
            EkranYolu bos;
            QwAdvancedTable *t = nullptr;
            taban += nsOlc([&] { t = tabloKur(depo); });
            taban += bos.gosterVeBoya(t, {t->govde()->viewport()});
        }
        EkranYolu yol;
        AdresListesiPage *p = yol.olc<AdresListesiPage>(
            [] { return new AdresListesiPage(EnmSayfaTip::tekliSecim); },
            [](AdresListesiPage *p) { return p->tablo()->satirSayisi() == size_t(kSatir); },
            [](AdresListesiPage *p) { return QList<QWidget *>{p->tablo()->govde()->viewport()}; });
        program += yol.ns;
        enUzun = std::max(enUzun, yol.enUzunDurakMs);
        if (!p) {
            state.SkipWithError("the page did not show the reply's rows");
            return;
        }
    }
    EkranYolu::sayaclar(state, program, enUzun, taban, 2);
}

} // namespace

BENCHMARK(BM_SimdjsonYuruyusu)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DurustTaban)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_YanittanTabloya)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AdresListesi)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        if (!benchVeritabaniKur(dir.path()))
            return false;
        g_govde = adresYaniti();
        g_hazirDepo = yanittanDepo(g_govde);
        if (!g_hazirDepo)
            return false;
        benchmark::DoNotOptimize(QevHttpYuku::zarfCoz(g_govde, true, true).zarf);
        return true;
    });
}
