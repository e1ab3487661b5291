// The web store's showcases: a featured showcase of 500 items (the other two empty), each
// item with a small picture on the server.
//
//   - `BM_KatalogVitrini`: the catalogue page made and shown in a window against the REST
//     double (its own thread, loopback) until its three list requests have been answered
//     and the cards in view are painted (cards are made as they scroll into view; a picture
//     is decoded once into the process's cache). Its floor, measured in the same
//     iteration: the same three replies fetched raw one after the other, walked with
//     simdjson and their rows kept (reference, code, name),
//     and the texts of the cards in view (code cut with an ellipsis, name) made from those
//     rows as labels of the card's size, shown and painted. `x_floor` goal ≤ 1.5;
//     `en_uzun_durak_ms` (the longest gap of a 10 ms timer during the road) goal ≤ 100.
//     That floor has none of the page itself (its three headed sections, their rows, the
//     program's client with its stored service and decode on a worker). The honest floor
//     (`durust_taban_ms`, `oran_durust`): the same page made, shown and painted with its
//     three showcases answered empty, then the featured reply decoded and the floor's
//     label cards made, shown and painted. `cpu_oran`, `cpu_oran_durust`: the same ratios
//     in CPU time of the process (the wall time of a loaded machine holds the waits).
//   - `BM_EkleSilYeniden`: a bin pressed on a card of the page: the add-or-remove request
//     and the three reloads that follow; `en_uzun_durak_ms` goal ≤ 100.
#include "benchcalistir.h"
#include "benchsunucu.h"
#include "ekranyolu.h"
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
#include <simdjson.h>

namespace {

constexpr int kUrun = 500;

QByteArray g_vitrin, g_bos, g_resim;
bool g_hepsiBos = false; // the honest floor's empty page: every showcase answers empty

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
        return RestReply(200, !g_hepsiBos && r.field(QStringLiteral("katalogTur")) == QLatin1String("O;") ? g_vitrin : g_bos);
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

// One item of a showcase reply as the floor keeps it.
struct Urun
{
    int64_t ref = 0;
    std::string kod, ad;
};

// The reply's rows walked with simdjson on-demand and kept: the least reading of a list
// the page shows.
std::vector<Urun> coz(const QByteArray &govde)
{
    std::vector<Urun> l;
    static simdjson::ondemand::parser parser;
    const simdjson::padded_string metin(govde.constData(), size_t(govde.size()));
    simdjson::ondemand::document d;
    if (parser.iterate(metin).get(d))
        return l;
    simdjson::ondemand::array satirlar;
    if (d["SonucJSON"].get_array().get(satirlar))
        return l;
    for (auto e : satirlar) {
        simdjson::ondemand::object o;
        if (e.get_object().get(o))
            continue;
        Urun u;
        for (auto alan : o) {
            std::string_view ad;
            if (alan.unescaped_key().get(ad))
                continue;
            std::string_view m;
            if (ad == "LOGICALREF")
                (void)alan.value().get_int64().get(u.ref);
            else if (ad == "CODE" && !alan.value().get_string().get(m))
                u.kod = m;
            else if (ad == "NAME" && !alan.value().get_string().get(m))
                u.ad = m;
        }
        l.push_back(std::move(u));
    }
    return l;
}

// The floor's cards: the texts of the cards in view, from the decoded rows.
QWidget *tabanKartlari(const std::vector<Urun> &satirlar, int gorunen)
{
    auto *serit = new QWidget;
    auto *h = new QHBoxLayout(serit);
    for (int i = 0; i < gorunen && size_t(i) < satirlar.size(); ++i) {
        auto *kart = new QWidget;
        kart->setFixedSize(AyarKatalogaUrunAtamasiPage::kartGenisligi, AyarKatalogaUrunAtamasiPage::seritYuksekligi);
        auto *v = new QVBoxLayout(kart);
        auto *kod = new QLabel;
        kod->setText(kod->fontMetrics().elidedText(QString::fromStdString(satirlar[size_t(i)].kod),
                                                   Qt::ElideRight, AyarKatalogaUrunAtamasiPage::kartGenisligi - 16));
        v->addWidget(kod);
        auto *ad = new QLabel(QString::fromStdString(satirlar[size_t(i)].ad));
        ad->setWordWrap(true);
        v->addWidget(ad);
        h->addWidget(kart);
    }
    return serit;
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
    double programCpu = 0, tabanCpu = 0, durustCpu = 0;
    int gorunen = 0;
    for (auto _ : state) {
        {
            EkranYolu bos;
            const double c0 = islemciMs();
            const auto t0 = std::chrono::steady_clock::now();
            std::vector<Urun> satirlar;
            for (const char *tur : {"O;", "K;", "I;"}) {
                std::vector<Urun> z = coz(hamGetir(nam, sv.adres(), tur));
                if (std::string(tur) == "O;")
                    satirlar = std::move(z);
            }
            QWidget *w = tabanKartlari(satirlar, std::max(gorunen, 5));
            taban += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
            taban += bos.gosterVeBoya(w, {w});
            tabanCpu += islemciMs() - c0;
        }
        {
            // The page with its three showcases empty: its frame, client, calls and paint.
            g_hepsiBos = true;
            EkranYolu bosYol;
            const double c0 = islemciMs();
            bosYol.olc<AyarKatalogaUrunAtamasiPage>(
                [] { return new AyarKatalogaUrunAtamasiPage; },
                [](AyarKatalogaUrunAtamasiPage *p) { return p->tamamlananYuklemeSayisi() >= 1; },
                [](AyarKatalogaUrunAtamasiPage *p) { return QList<QWidget *>{p->serit(0)->viewport()}; });
            g_hepsiBos = false;
            durust += bosYol.ns;
            // Then the featured reply decoded and the floor's label cards, shown and painted.
            EkranYolu bos;
            const auto t0 = std::chrono::steady_clock::now();
            QWidget *w = tabanKartlari(coz(g_vitrin), std::max(gorunen, 5));
            durust += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
            durust += bos.gosterVeBoya(w, {w});
            durustCpu += islemciMs() - c0;
        }
        EkranYolu yol;
        const double c0 = islemciMs();
        AyarKatalogaUrunAtamasiPage *p = yol.olc<AyarKatalogaUrunAtamasiPage>(
            [] { return new AyarKatalogaUrunAtamasiPage; },
            [](AyarKatalogaUrunAtamasiPage *p) { return hazirMi(p, 1); },
            [](AyarKatalogaUrunAtamasiPage *p) { return QList<QWidget *>{p->serit(0)->viewport()}; });
        programCpu += islemciMs() - c0;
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
    // The same ratios in CPU time of the process (the server's thread too, in all three).
    state.counters["cpu_oran"] = tabanCpu > 0 ? programCpu / tabanCpu : 0;
    state.counters["cpu_oran_durust"] = durustCpu > 0 ? programCpu / durustCpu : 0;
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
        if (!benchVeritabaniKur(dir.path()))
            return false;
        hazirla();
        return true;
    });
}
