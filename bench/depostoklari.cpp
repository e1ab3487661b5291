// The stock of a warehouse of 40,000 items (the stock screen, shown offscreen, against the
// REST double in a thread of its own), and its floors in the same run:
//   - `BM_DepoStoklariTaban`: simdjson walks the same reply already in memory (every value
//     read and kept), the rows holding the text are picked, and libxlsxwriter writes the
//     same cells of all rows raw, the header row first. For reading (`eski_taban_orani`):
//     it neither fetches nor paints.
//   - `BM_DepoStoklariDurustTaban`, the honest floor: the same, with the reply fetched raw
//     from the double over loopback first and the rows in view painted (a label a row)
//     after the load and after the narrowing: the unavoidable work of fetch, decode,
//     show, narrow and export.
//   - `BM_DepoStoklari`: the screen asks, decodes and shows the rows, narrows them by the
//     same text and exports every row (an empty text) to the spreadsheet; `taban_orani`
//     against the honest floor (goal: 2 at most), the parts in ms, and `en_uzun_durak_ms`
//     the longest gap of a 10 ms timer meanwhile (goal: under 100).
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "boslukolcer.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "pages/depo/depo_stok_liste/depo_stok_liste.h"
#include "platform/platform.h"
#include "platform/sharingservice.h"
#include "ui/qwtextcontroller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVBoxLayout>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <simdjson.h>
#include <string>
#include <vector>
#include <xlsxwriter.h>

namespace {

constexpr int kSatir = 40000;
const char *const kAranan = "çay";
std::unique_ptr<BenchSunucu> g_sunucu;
QByteArray g_govde;
double g_tabanNs = 0;
double g_durustNs = 0;

struct SessizPaylasim final : SharingService
{
    QCoro::Task<bool> shareFile(QString, QString) override { co_return true; }
};

QByteArray stokYaniti()
{
    Json l = Json::array();
    const char *adlar[] = {"Rize Çayı", "Türk Kahvesi", "Zeytinyağı", "Beyaz Peynir", "Süt", "Ayran", "Makarna", "Pirinç"};
    for (int i = 0; i < kSatir; ++i)
        l.push_back(Json{{"CODE", "URN-" + std::to_string(100000 + i)},
                         {"NAME", std::string(adlar[i % 8]) + " " + std::to_string(i)},
                         {"AMOUNT", double(i % 500) + 0.5},
                         {"UNITSETLINE_NAME", "Adet"},
                         {"WAREHOUSE_NAME", "Merkez Depo"}});
    return QByteArray::fromStdString(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", std::move(l)}}.dump());
}

template <class F>
bool bekle(F kosul, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!kosul() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return kosul();
}

double ns(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::nano>(b - a).count();
}

using Satir = std::array<std::string, 5>;

// The rows in view as the least list shows them: a label a row (code, name, amount) in a
// shown widget of the page's size, painted.
void gorunenleriBoya(QWidget &w, std::vector<QLabel *> &etiketler, const std::vector<Satir> &satirlar,
                     const std::vector<size_t> &yerler)
{
    if (etiketler.empty()) {
        auto *v = new QVBoxLayout(&w);
        for (int i = 0; i < 900 / 72; ++i) {
            etiketler.push_back(new QLabel);
            etiketler.back()->setFixedHeight(72);
            v->addWidget(etiketler.back());
        }
        w.resize(480, 900);
        w.show();
    }
    for (size_t i = 0; i < etiketler.size(); ++i) {
        const Satir *r = i < yerler.size() ? &satirlar[yerler[i]] : nullptr;
        etiketler[i]->setText(r ? QString::fromStdString((*r)[0] + "  " + (*r)[1] + "  " + (*r)[2]) : QString());
    }
    QCoreApplication::processEvents();
    w.repaint();
}

// The floor's work: the reply walked with simdjson and every row kept, the rows holding
// the text picked, and the same cells of all rows written raw with libxlsxwriter, the
// header row first. With `durust` the reply is fetched raw over loopback first, as the
// screen asks for it, and the rows in view are painted after the load and the narrowing.
double tabanIsi(QNetworkAccessManager *nam)
{
    static const std::string klasor = QStandardPaths::writableLocation(QStandardPaths::TempLocation).toStdString();
    const bool durust = nam != nullptr;
    QWidget w;
    std::vector<QLabel *> etiketler;
    const auto t0 = std::chrono::steady_clock::now();
    QByteArray govde = g_govde;
    if (durust) {
        QUrl adres(g_sunucu->adres());
        adres.setPath(QStringLiteral("/api/Malzeme/StokDepoDurum"));
        QNetworkRequest r(adres);
        r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        QNetworkReply *y = nam->post(r, QByteArrayLiteral("stok_id=-1&depo_no=0&kategoriID=-1"));
        olayBekle([y] { return y->isFinished(); }, 30000);
        govde = y->readAll();
        y->deleteLater();
    }
    simdjson::ondemand::parser parser;
    simdjson::padded_string p(govde.constData(), size_t(govde.size()));
    auto doc = parser.iterate(p);
    std::vector<Satir> satirlar;
    satirlar.reserve(kSatir);
    for (auto s : doc["SonucJSON"].get_array()) {
        Satir r;
        for (auto f : s.get_object()) {
            const std::string_view k = f.unescaped_key().value();
            auto v = f.value();
            const int sutun = k == "CODE" ? 0 : k == "NAME" ? 1 : k == "AMOUNT" ? 2 : k == "UNITSETLINE_NAME" ? 3 : 4;
            if (v.type().value() == simdjson::ondemand::json_type::number)
                r[size_t(sutun)] = std::to_string(v.get_double().value());
            else
                r[size_t(sutun)] = std::string(v.get_string().value());
        }
        satirlar.push_back(std::move(r));
    }
    std::vector<size_t> hepsi(satirlar.size());
    for (size_t i = 0; i < hepsi.size(); ++i)
        hepsi[i] = i;
    if (durust)
        gorunenleriBoya(w, etiketler, satirlar, hepsi);
    // The narrowing: the lower-cased name holds the text.
    std::vector<size_t> bulunan;
    const QString aranan = QString::fromUtf8(kAranan);
    for (size_t i = 0; i < satirlar.size(); ++i)
        if (QString::fromStdString(satirlar[i][1]).toLower().contains(aranan))
            bulunan.push_back(i);
    benchmark::DoNotOptimize(bulunan.data());
    if (durust)
        gorunenleriBoya(w, etiketler, satirlar, bulunan);
    const std::string yol = klasor + "/taban-depo-stoklari.xlsx";
    lxw_workbook *wb = workbook_new(yol.c_str());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
    const char *basliklar[] = {"Kodu", "Adı", "Miktar", "Birim", "Depo"};
    for (int c = 0; c < 5; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), basliklar[c], nullptr);
    for (size_t i = 0; i < satirlar.size(); ++i)
        for (size_t c = 0; c < 5; ++c)
            worksheet_write_string(ws, lxw_row_t(i + 1), lxw_col_t(c), satirlar[i][c].c_str(), nullptr);
    workbook_close(wb);
    return ns(t0, std::chrono::steady_clock::now());
}

void BM_DepoStoklariTaban(benchmark::State &state)
{
    double toplam = 0;
    for (auto _ : state)
        toplam += tabanIsi(nullptr);
    g_tabanNs = toplam / double(state.iterations());
}
BENCHMARK(BM_DepoStoklariTaban)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DepoStoklariDurustTaban(benchmark::State &state)
{
    QNetworkAccessManager nam;
    double toplam = 0;
    for (auto _ : state)
        toplam += tabanIsi(&nam);
    g_durustNs = toplam / double(state.iterations());
}
BENCHMARK(BM_DepoStoklariDurustTaban)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DepoStoklari(benchmark::State &state)
{
    double toplam = 0, yukle = 0, suz = 0, aktar = 0, durak = 0;
    for (auto _ : state) {
        BoslukOlcer olcer;
        const auto t0 = std::chrono::steady_clock::now();
        auto p = std::make_unique<depo_stok_liste::DepoListePage>();
        bool geldi = false;
        QObject::connect(p.get(), &depo_stok_liste::DepoListePage::yuklendi, [&] { geldi = true; });
        p->resize(480, 900);
        p->show();
        if (!bekle([&] { return geldi && p->gosterilen().size() == size_t(kSatir); })) {
            state.SkipWithError("the rows did not come");
            return;
        }
        const auto t1 = std::chrono::steady_clock::now();
        geldi = false;
        p->aramaMetni()->setText(QString::fromUtf8(kAranan));
        QCoro::waitFor(p->stokAra());
        if (!bekle([&] { return geldi; }) || p->gosterilen().empty()) {
            state.SkipWithError("the narrowing did not come");
            return;
        }
        const auto t2 = std::chrono::steady_clock::now();
        geldi = false;
        p->aramaMetni()->setText(QString());
        QCoro::waitFor(p->stokAra());
        bekle([&] { return geldi; });
        const auto t3 = std::chrono::steady_clock::now();
        if (!QCoro::waitFor(p->exceleAktar())) {
            state.SkipWithError("the export failed");
            return;
        }
        const auto t4 = std::chrono::steady_clock::now();
        yukle += ns(t0, t1);
        suz += ns(t1, t2);
        aktar += ns(t3, t4);
        toplam += ns(t0, t2) + ns(t3, t4);
        durak = std::max(durak, olcer.durdur());
        state.PauseTiming();
        p.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    if (g_durustNs > 0)
        state.counters["taban_orani"] = toplam / n / g_durustNs;
    if (g_tabanNs > 0)
        state.counters["eski_taban_orani"] = toplam / n / g_tabanNs;
    state.counters["durust_taban_ms"] = g_durustNs / 1e6;
    state.counters["hedef"] = 2;
    state.counters["yukle_ms"] = yukle / n / 1e6;
    state.counters["suz_ms"] = suz / n / 1e6;
    state.counters["aktar_ms"] = aktar / n / 1e6;
    state.counters["taban_ms"] = g_tabanNs / 1e6;
    state.counters["en_uzun_durak_ms"] = durak;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}
BENCHMARK(BM_DepoStoklari)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int r = benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        if (!benchVeritabaniKur(dir.path()) || !Static::dilDosyasiYukle(QStringLiteral("tr")))
            return false;
        Platform::install<SharingService>(std::make_shared<SessizPaylasim>());
        g_govde = stokYaniti();
        const QByteArray govde = g_govde;
        g_sunucu = std::make_unique<BenchSunucu>([govde](RestDouble &d) {
            d.setRecordLimit(4);
            d.setDefault(QStringLiteral("/api/Malzeme/StokDepoDurum"), RestReply(200, govde));
            d.setFallback([](const RestRequest &) { return RestReply(200, QByteArray("{\"Sonuc\":99}")); });
        });
        QevLocalStorage depo;
        const Json personel{{"ID", 4}, {"AUTH_ID", 1}, {"WAREHOUSE_REF", 0}};
        return QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(g_sunucu->adres())}})) &&
               QCoro::waitFor(depo.setLocalStorageString(QStringLiteral("token"), QStringLiteral("gecerli"))) &&
               QCoro::waitFor(depo.setLocalStorageString(QStringLiteral("personel"), toQString(personel.dump())));
    });
    g_sunucu.reset();
    return r;
}
