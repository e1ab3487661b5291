// The web store's showcases: a featured showcase of 500 items (the other two empty), each
// item with a small picture on the server.
//
//   - `BM_KatalogVitrini`: the catalogue page made and shown in a window against the REST
//     double (its own thread, loopback) until its three list requests have been answered
//     and the cards in view are painted (cards are made as they scroll into view; a picture
//     is decoded once into the process's cache). Its floor, measured in the same
//     iteration: the same three replies fetched raw one after the other, decoded into rows,
//     and the texts of the cards in view (code cut with an ellipsis, name) made from those
//     rows as labels of the card's size, shown and painted. `x_floor` goal ≤ 1.5;
//     `en_uzun_durak_ms` (the longest gap of a 10 ms timer during the road) goal ≤ 100.
//     That floor fetches with a bare network call and decodes on the window's thread; the
//     page must use the program's one client (`QevHttp`: the stored service, the form, the
//     envelope decoded on a worker, each of the three a hop there and back). The honest
//     floor (`durust_taban_ms`, `oran_durust`) makes the same three requests through
//     `QevHttp`, then the same label cards, shown and painted.
//   - `BM_EkleSilYeniden`: a bin pressed on a card of the page: the add-or-remove request
//     and the three reloads that follow; `en_uzun_durak_ms` goal ≤ 100.
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "ekranyolu.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "pages/ayarlar/ayarkatalogaurunatamasipage.h"

#include <QApplication>
#include <QBuffer>
#include <QCoroTask>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

namespace {

constexpr int kUrun = 500;

QByteArray g_vitrin, g_bos, g_resim;

QByteArray zarfMetni(const Json &veri)
{
    return QByteArray::fromStdString(Json{{"Sonuc", 1}, {"SonucMesaji", ""}, {"SonucJSON", veri}}.dump());
}

void hazirla()
{
    Json l = Json::array();
    for (int i = 0; i < kUrun; ++i)
        l.push_back(Json{{"LOGICALREF", 10000 + i},
                         {"CODE", "URN-" + std::to_string(10000 + i) + "-STANDART-KOLI"},
                         {"NAME", "Örnek Ürün " + std::to_string(i) + " Büyük Boy"}});
    g_vitrin = zarfMetni(l);
    g_bos = zarfMetni(Json::array());
    QImage resim(200, 200, QImage::Format_RGB32);
    resim.fill(QColor(0x55, 0x8B, 0x2F));
    QBuffer b(&g_resim);
    b.open(QIODevice::WriteOnly);
    resim.save(&b, "PNG");
}

void sunucuKur(RestDouble &d)
{
    d.setHandler(QStringLiteral("/api/VantelMalzeme/KatalogUrunleriGetir"), [](const RestRequest &r) {
        return RestReply(200, r.field(QStringLiteral("katalogTur")) == QLatin1String("O;") ? g_vitrin : g_bos);
    });
    d.setDefault(QStringLiteral("/api/VantelMalzeme/KatalogaUrunEkleSil"), RestReply(200, zarfMetni(nullptr)));
    d.setFallback([](const RestRequest &r) {
        if (r.path.startsWith("/assets/images/stok/"))
            return RestReply(200, g_resim).withHeader("Content-Type", "image/png");
        return RestReply(404);
    });
}

QByteArray hamGetir(QNetworkAccessManager &nam, const QString &adres, const char *tur)
{
    QNetworkRequest r(QUrl(adres + QStringLiteral("/api/VantelMalzeme/KatalogUrunleriGetir?client_id=-1")));
    r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *y = nam.post(r, QByteArray("katalogTur=") + QUrl::toPercentEncoding(QString::fromLatin1(tur)));
    olayBekle([y] { return y->isFinished(); }, 30000);
    QByteArray b = y->readAll();
    y->deleteLater();
    return b;
}

// The floor's cards: the texts of the cards in view, from the decoded rows.
QWidget *tabanKartlari(const Json &satirlar, int gorunen)
{
    auto *serit = new QWidget;
    auto *h = new QHBoxLayout(serit);
    for (int i = 0; i < gorunen && size_t(i) < satirlar.size(); ++i) {
        auto *kart = new QWidget;
        kart->setFixedSize(AyarKatalogaUrunAtamasiPage::kartGenisligi, AyarKatalogaUrunAtamasiPage::seritYuksekligi);
        auto *v = new QVBoxLayout(kart);
        auto *kod = new QLabel;
        kod->setText(kod->fontMetrics().elidedText(QString::fromStdString(satirlar[size_t(i)]["CODE"].get<std::string>()),
                                                   Qt::ElideRight, AyarKatalogaUrunAtamasiPage::kartGenisligi - 16));
        v->addWidget(kod);
        auto *ad = new QLabel(QString::fromStdString(satirlar[size_t(i)]["NAME"].get<std::string>()));
        ad->setWordWrap(true);
        v->addWidget(ad);
        h->addWidget(kart);
    }
    return serit;
}

// The honest floor's fetch: the same three list requests through the program's one client
// (`QevHttp`: the stored service's address, the form, the envelope decoded on a worker),
// one after the other, the featured list kept.
QCoro::Task<void> istemcidenGetir(QevHttp &http, Json &satirlar)
{
    for (const char *tur : {"O;", "K;", "I;"}) {
        Json alanlar = Json::object();
        alanlar["katalogTur"] = tur;
        auto istek = http.httpPost(QStringLiteral("/VantelMalzeme/KatalogUrunleriGetir"), std::move(alanlar));
        IslemSonucu cevap = co_await std::move(istek);
        if (std::string(tur) == "O;")
            satirlar = std::move(cevap.SonucJSON);
    }
}

void servisKaydet(const QString &adres)
{
    QevLocalStorage depo;
    QCoro::waitFor(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(adres)}}));
}

bool hazirMi(AyarKatalogaUrunAtamasiPage *p, int yukleme)
{
    return p->tamamlananYuklemeSayisi() >= yukleme && p->urunler(0).size() == size_t(kUrun);
}

void BM_KatalogVitrini(benchmark::State &state)
{
    BenchSunucu sv(sunucuKur);
    servisKaydet(sv.adres());
    QNetworkAccessManager nam;
    double program = 0, taban = 0, durust = 0, enUzun = 0;
    int gorunen = 0;
    for (auto _ : state) {
        {
            EkranYolu bos;
            const auto t0 = std::chrono::steady_clock::now();
            Json satirlar;
            for (const char *tur : {"O;", "K;", "I;"}) {
                const Json z = Json::parse(hamGetir(nam, sv.adres(), tur).toStdString(), nullptr, false);
                if (std::string(tur) == "O;" && z.is_object())
                    satirlar = z["SonucJSON"];
            }
            QWidget *w = tabanKartlari(satirlar, std::max(gorunen, 5));
            taban += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
            taban += bos.gosterVeBoya(w, {w});
        }
        {
            EkranYolu bos;
            const auto t0 = std::chrono::steady_clock::now();
            QevHttp http;
            Json satirlar;
            auto getir = istemcidenGetir(http, satirlar);
            olayBekle([&] { return getir.isReady(); }, 30000);
            QWidget *w = tabanKartlari(satirlar, std::max(gorunen, 5));
            durust += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
            durust += bos.gosterVeBoya(w, {w});
        }
        EkranYolu yol;
        AyarKatalogaUrunAtamasiPage *p = yol.olc<AyarKatalogaUrunAtamasiPage>(
            [] { return new AyarKatalogaUrunAtamasiPage; },
            [](AyarKatalogaUrunAtamasiPage *p) { return hazirMi(p, 1); },
            [](AyarKatalogaUrunAtamasiPage *p) { return QList<QWidget *>{p->serit(0)->viewport()}; });
        program += yol.ns;
        enUzun = std::max(enUzun, yol.enUzunDurakMs);
        if (!p) {
            state.SkipWithError("the page did not show the showcase");
            return;
        }
        gorunen = p->yapilanKartSayisi(0);
    }
    EkranYolu::sayaclar(state, program, enUzun, taban, 1.5);
    state.counters["durust_taban_ms"] = durust / double(state.iterations()) / 1e6;
    state.counters["oran_durust"] = durust > 0 ? program / durust : 0;
    state.counters["yapilan_kart"] = gorunen;
}

void BM_EkleSilYeniden(benchmark::State &state)
{
    BenchSunucu sv(sunucuKur);
    servisKaydet(sv.adres());
    EkranYolu yol;
    AyarKatalogaUrunAtamasiPage *p = yol.olc<AyarKatalogaUrunAtamasiPage>(
        [] { return new AyarKatalogaUrunAtamasiPage; }, [](AyarKatalogaUrunAtamasiPage *p) { return hazirMi(p, 1); },
        [](AyarKatalogaUrunAtamasiPage *p) { return QList<QWidget *>{p->serit(0)->viewport()}; });
    if (!p) {
        state.SkipWithError("the page did not show the showcase");
        return;
    }
    double toplam = 0, enUzun = 0;
    for (auto _ : state) {
        const int yukleme = p->tamamlananYuklemeSayisi() + 1;
        BoslukOlcer olcer;
        const auto t0 = std::chrono::steady_clock::now();
        p->kart(0, 0)->findChild<QToolButton *>(QStringLiteral("urunSil"))->click();
        if (!olayBekle([&] { return hazirMi(p, yukleme); }, 30000)) {
            state.SkipWithError("the showcases were not listed again");
            return;
        }
        EkranYolu::boya({p->serit(0)->viewport()});
        toplam += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        enUzun = std::max(enUzun, olcer.durdur());
    }
    state.counters["ms"] = toplam / double(state.iterations()) / 1e6;
    state.counters["en_uzun_durak_ms"] = enUzun;
    state.counters["en_uzun_durak_ms_siniri"] = 100;
}

} // namespace

BENCHMARK(BM_KatalogVitrini)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EkleSilYeniden)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchCalistir<QApplication>(argc, argv, [](QTemporaryDir &dir) {
        benchKlasorleriKur(dir.path());
        if (!benchDagitimiYaz() || !QevSqlite::createAndOpenDatabase())
            return false;
        hazirla();
        return true;
    });
}
