// The staff positions on the real map page in the real web view, on tiles of a loopback
// stand-in tile server: the positions the server gives become the page's markers, the one
// without coordinates is left out.
#include "ekrangoruntusu.h"
#include "pages/yonetim/konum_takibi/konumtakibipage.h"
#include "personelfixture.h"
#include "platform/platform.h"
#include "platform/webview.h"
#include "qevtestregistry.h"
#include "qevwebmotoru.h"
#include "ui/qwwebgorunum.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <qcorotask.h>

using namespace personeltest;

namespace {

// The engine's switches of the tests, before the application starts.
const bool kWebMotoru = qevWebMotorunuHazirla();

QByteArray karo()
{
    QImage resim(256, 256, QImage::Format_RGB32);
    resim.fill(QColor(226, 236, 226));
    for (int i = 0; i < 256; ++i)
        resim.setPixel(i, 0, qRgb(170, 190, 170)), resim.setPixel(0, i, qRgb(170, 190, 170));
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    resim.save(&b, "PNG");
    return png;
}

Json konum(int id, Json enlem, Json boylam, const char *kisi, const char *renk)
{
    return Json{{"ID", id},
                {"ENLEM", std::move(enlem)},
                {"BOYLAM", std::move(boylam)},
                {"KULLANICI_BILGISI", kisi},
                {"KONUM_TURU_ADI", "Ziyaret"},
                {"KONUM_TURU_CSS_CLASS", "fa fa-user"},
                {"KULLANICI_OZELLIK_JSON", std::string("{\"KULLANICI_OZELLIK\":{\"HARITA_RENK\":\"") + renk + "\"}}"}};
}

} // namespace

class KonumHaritasiTest : public QObject
{
    Q_OBJECT
    PersonelOrtami t;
    std::unique_ptr<RestDouble> karolar;

private Q_SLOTS:
    void init()
    {
        QVERIFY(kWebMotoru);
        QVERIFY(t.ac());
        t.kayitliDialog();
        karolar = std::make_unique<RestDouble>();
        const QByteArray png = karo();
        karolar->setFallback([png](const RestRequest &) { return RestReply(200, png).withHeader("Content-Type", "image/png"); });
        // The deployment keeps its keys and gains the tile address.
        QVERIFY(Ortam::dagitimaEkle(
            Json{{"HARITA_KAROLARI_ADRESI", toStd(karolar->baseUrl() + QStringLiteral("/karo/{z}/{x}/{y}.png"))}}));
        t.o.sv->setDefault(yol("/DigerIslemler/KonumBilgisiGetir"),
                           zarf(1, Json::array({konum(7, 39.92, 32.85, "Ayşe Yılmaz", "#1565c0"),
                                                konum(8, nullptr, 32.8, "Kayıp Konum", "#c62828"),
                                                konum(9, 39.9212, 32.8523, "Mehmet Kara", "#2e7d32")})));
    }
    void cleanup()
    {
        t.kapat();
        karolar.reset();
    }

    void thePositionsAreMarkersOnTheRealMap()
    {
        if (!Platform::get<WebView>().available())
            QSKIP("this build has no usable web engine");
        auto *page = new KonumTakibiPage;
        t.sayfaAc(page);
        t.o.nav->resize(900, 640);
        QVERIFY(bekle([&] { return !t.o.sv->requestsTo(yol("/DigerIslemler/KonumBilgisiGetir")).isEmpty(); }, 30000));
        WebViewController *d = page->harita()->denetleyici();
        QVERIFY(d);
        const auto calistir = [d](const char *betik) {
            return QCoro::waitFor(d->runJavascriptReturningResult(QString::fromUtf8(betik)));
        };
        // Two markers: the row without coordinates is left out.
        QVERIFY(bekle([&] { return calistir("String(Object.keys(isaretciler).length)") == QLatin1String("2"); }, 30000));
        QCOMPARE(calistir("JSON.stringify(Object.keys(isaretciler).sort())"), QStringLiteral("[\"7\",\"9\"]"));
        QCOMPARE(calistir("JSON.stringify([isaretciler['7'].getLatLng().lat, isaretciler['7'].dragging.enabled()])"),
                 QStringLiteral("[39.92,false]"));
        // The platform is set once the page has finished loading, which may come after the
        // map said it was ready.
        QVERIFY(bekle([&] { return calistir("document.body.className") == QLatin1String("platform-mobile"); }, 30000));
        // The tiles come from the deployment's address.
        QVERIFY(karolar->waitForRequests(1, 30000));
        QVERIFY(bekle([&] {
            return calistir("String(Array.from(document.querySelectorAll('.leaflet-tile')).every(function (t) { "
                            "return t.complete; }))")
                   == QLatin1String("true");
        }, 30000));
        QTest::qWait(500);
        QTemporaryDir gecici;
        QVERIFY(ekrangoruntusu::kaydet(t.o.nav.get(), ekrangoruntusu::yol(gecici.path(), "personel-konum.png")));
    }
};

QEV_TEST_CLASS(KonumHaritasiTest)
#include "konumharitasitest.moc"
