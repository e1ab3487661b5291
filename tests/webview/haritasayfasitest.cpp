/*
 * Drives the map page in a real web view and checks it from two sides: scripts run in the page
 * read its JavaScript state, and the recorded channel calls show what the page sent back. Each
 * test opens its own window through haritaAc() and passes markers as JSON text built by isaret().
 * The tests take no result from callFunction, so they poll the page until the effect shows.
 * Deployment settings have to be written before the page is loaded: init() writes empty ones, and
 * the tile test replaces them before it opens the map.
 */
#include "models/mapobject.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "restdouble.h"
#include "webfixture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

using namespace webtest;

namespace {

// Goes through MapObject, so the text has the form the application's own model produces. The group
// is passed as text and later serves as the key in the page's isaretciler object: "7" is read back
// as isaretciler['7'].
QString isaret(const Json &koordinat, const QString &grup, bool merkez, bool suruklenir, const Json &diger = Json::object())
{
    MapObject m;
    m.set("coords", koordinat);
    m.set("setCenter", merkez);
    m.set("grup", toStd(grup));
    m.set("draggable", suruklenir);
    // diger must be a JSON object, because key() needs an object iterator; with the default empty
    // object the loop does nothing.
    for (auto it = diger.begin(); it != diger.end(); ++it)
        m.set(it.key(), it.value());
    return toQString(m.toJson().dump());
}

// A tile that shows where it lies: its z/x/y on a pale square with a frame.
QByteArray karoResmi(const QString &yol)
{
    QImage resim(256, 256, QImage::Format_RGB32);
    resim.fill(QColor(226, 236, 226));
    QPainter boya(&resim);
    boya.setPen(QColor(170, 190, 170));
    // An outline drawn with a one-pixel pen reaches one pixel past the given width and height, so
    // 255 puts the right and bottom edges on the last pixels of the 256-pixel image.
    boya.drawRect(0, 0, 255, 255);
    boya.setPen(QColor(90, 110, 90));
    // The path starts with a slash, so section 0 is empty and section 1 is "karo";
    // "/karo/6/37/24.png" is drawn as "6/37/24".
    boya.drawText(resim.rect(), Qt::AlignCenter, yol.section(QLatin1Char('/'), 2).remove(QStringLiteral(".png")));
    boya.end();
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name from which it could be taken.
    resim.save(&b, "PNG");
    return png;
}

} // namespace

// The application's map page in the real view: ready with or without tiles, markers by
// group, a picked or dragged point reported back, and what the settings may hold.
class HaritaSayfasiTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> ortam;

    // A window with the map page loaded and its two callbacks offered; the map is ready.
    std::unique_ptr<Pencere> haritaAc()
    {
        // A null result stands for every failure here: no controller, a page that did not load, or
        // no first callback in time. Callers check it with QVERIFY before using the window.
        auto p = std::make_unique<Pencere>();
        if (!p->d())
            return nullptr;
        // Both channels are added before the load, so they are in place when the page makes its
        // first call.
        p->kanalEkle(QStringLiteral("mapHazir"));
        p->kanalEkle(QStringLiteral("kordinatAl"));
        if (!p->haritaYukle() || !p->cagriBekle(1))
            return nullptr;
        return p;
    }
    // Keeps the order of arrival and leaves out mapHazir, so an empty list means that no point was
    // reported even though cagrilar has entries.
    QStringList kordinatlar(const Pencere &p)
    {
        QStringList s;
        for (const Cagri &c : p.cagrilar)
            if (c.kanal == QLatin1String("kordinatAl"))
                s << c.mesaj;
        return s;
    }

private Q_SLOTS:
    void init()
    {
        ortam = std::make_unique<QevTestEnvironment>();
        QVERIFY(QevTestEnvironment::dagitimYaz(Json::object()));
    }
    void cleanup() { ortam.reset(); }

    void withoutTilesTheMapIsGreyAndReady()
    {
        // The macro may return from the function it stands in, so it belongs in the test body and
        // not in haritaAc(), which has a pointer to return.
        WEB_MOTORU_GEREKLI();
        auto p = haritaAc();
        QVERIFY(p);
        QCOMPARE(p->cagrilar[0].kanal, QStringLiteral("mapHazir"));
        QCOMPARE(p->cagrilar[0].mesaj, QString());
        QCOMPARE(p->calistir(QStringLiteral("String(typeof L === 'object' && karoKatmani === null)")), QStringLiteral("true"));
        QCOMPARE(p->calistir(QStringLiteral("getComputedStyle(document.getElementById('harita')).backgroundColor")),
                 QStringLiteral("rgb(212, 212, 212)"));

        p->d()->callFunction(QStringLiteral("dedectPlatform"), {QStringLiteral("mobile")});
        p->d()->callFunction(QStringLiteral("addMarkerClickEvent"), {QStringLiteral("true"), QStringLiteral("1")});
        p->d()->callFunction(QStringLiteral("addMarkerWithJsonStr"), {isaret(Json::array({41.0123, 29.0456}), "1", true, true)});
        // The marker is the last of the three calls; once it exists, the test takes the earlier
        // two as done and compares their effects without polling.
        QTRY_COMPARE_WITH_TIMEOUT(p->calistir(QStringLiteral("String(Object.keys(isaretciler).length)")), QStringLiteral("1"), bekleme);
        QCOMPARE(p->calistir(QStringLiteral("document.body.className")), QStringLiteral("platform-mobile"));
        QCOMPARE(p->calistir(QStringLiteral("tiklamaGrubu")), QStringLiteral("1"));
        QCOMPARE(p->calistir(QStringLiteral("JSON.stringify([isaretciler['1'].getLatLng().lat, isaretciler['1'].getLatLng().lng, "
                                            "isaretciler['1'].dragging.enabled()])")),
                 QStringLiteral("[41.0123,29.0456,true]"));
        // Centred on the marker, close in.
        QCOMPARE(p->calistir(QStringLiteral("JSON.stringify([Math.round(harita.getCenter().lat * 1e4) / 1e4, "
                                            "Math.round(harita.getCenter().lng * 1e4) / 1e4, harita.getZoom() >= 15])")),
                 QStringLiteral("[41.0123,29.0456,true]"));
        QCOMPARE(int(p->cagrilar.size()), 1); // mapHazir once, nothing else
    }

    void tilesComeFromTheDeploymentAddress()
    {
        WEB_MOTORU_GEREKLI();
        RestDouble karoSunucusu;
        karoSunucusu.setFallback([](const RestRequest &r) {
            return RestReply(200, karoResmi(r.pathText())).withHeader("Content-Type", "image/png");
        });
        Json dagitim = Json::object();
        // The braces stay unexpanded here; the page fills in zoom, column and row for each tile it
        // requests.
        dagitim["HARITA_KAROLARI_ADRESI"] = toStd(karoSunucusu.baseUrl() + QStringLiteral("/karo/{z}/{x}/{y}.png"));
        // Pasted unescaped into a script block, this text would end the block and start a new one
        // that sets window.kirildi. The checks below expect that variable to stay undefined and
        // the whole text to appear literally.
        dagitim["HARITA_KAROLARI_ATFI"] = "© Test <b>Harita</b></script><script>window.kirildi=1</script>";
        QVERIFY(QevTestEnvironment::dagitimYaz(dagitim));

        auto p = haritaAc();
        QVERIFY(p);
        // Without at least one request the loop below would have nothing to check and would pass
        // on an empty list.
        QVERIFY(karoSunucusu.waitForRequests(1, bekleme));
        for (const RestRequest &r : karoSunucusu.requests()) {
            // The first number after /karo/ is the zoom, so this also fixes the opening zoom at 6.
            QVERIFY2(r.pathText().startsWith(QStringLiteral("/karo/6/")), qPrintable(r.pathText()));
            QVERIFY(r.pathText().endsWith(QStringLiteral(".png")));
        }
        QCOMPARE(p->calistir(QStringLiteral("String(window.kirildi)")), QStringLiteral("undefined"));
        QCOMPARE(p->calistir(QStringLiteral("document.querySelector('.leaflet-control-attribution').textContent")),
                 QStringLiteral("© Test <b>Harita</b></script><script>window.kirildi=1</script>"));

        // The map as a screen shows it, to look at: QEV_EKRAN_GORUNTUSU_DIZINI/harita.png.
        if (const QString klasor = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI"); !klasor.isEmpty()) {
            const Json kisi = {{"iconPreset", "islands#glyphIcon"}, {"iconColor", "#1565c0"}, {"iconCaption", "Ayşe Yılmaz"},
                               {"iconCaptionMaxWidth", "120"}};
            p->d()->callFunction(QStringLiteral("addMarkerWithJsonStr"), {isaret(Json::array({39.2, 34.2}), "1", false, true)});
            p->d()->callFunction(QStringLiteral("addMarkerWithJsonStr"), {isaret(Json::array({39.6, 35.4}), "7", false, false, kisi)});
            QTRY_COMPARE_WITH_TIMEOUT(p->calistir(QStringLiteral("String(Object.keys(isaretciler).length)")), QStringLiteral("2"), bekleme);
            QTRY_COMPARE_WITH_TIMEOUT(p->calistir(QStringLiteral("String(Array.from(document.querySelectorAll('.leaflet-tile'))"
                                                                 ".every(function (t) { return t.complete; }))")),
                                      QStringLiteral("true"), bekleme);
            // A complete tile is loaded but not necessarily painted yet; the pause gives the view
            // time to draw before the grab.
            QTest::qWait(500);
            QVERIFY(p->kok->grab().save(klasor + QStringLiteral("/harita.png")));
        }
    }

    // A click on the map places the marker of the chosen group and reports the point; a
    // dragged marker reports where it was left; without the click event a click is ignored.
    void pickedAndDraggedPointsAreReported()
    {
        WEB_MOTORU_GEREKLI();
        auto p = haritaAc();
        QVERIFY(p);
        // Qt WebEngine takes mouse input in an inner child widget, reached through the focus
        // proxy; clicks sent to the outer view would not get to the page.
        QWidget *yuzey = p->d()->widget()->focusProxy();
        QVERIFY(yuzey);
        const QPoint orta(p->d()->widget()->width() / 2, p->d()->widget()->height() / 2);
        QTest::mouseClick(yuzey, Qt::LeftButton, {}, orta);
        // That nothing happens cannot be polled for, so the test gives a possible report a fixed
        // time to arrive.
        QTest::qWait(300);
        QCOMPARE(kordinatlar(*p), QStringList());

        p->d()->callFunction(QStringLiteral("addMarkerClickEvent"), {QStringLiteral("true"), QStringLiteral("1")});
        // The click may only follow once the group is set in the page; an earlier one would be
        // ignored like the first.
        QTRY_COMPARE_WITH_TIMEOUT(p->calistir(QStringLiteral("tiklamaGrubu")), QStringLiteral("1"), bekleme);
        QTest::mouseClick(yuzey, Qt::LeftButton, {}, orta);
        // The count includes mapHazir as the first callback, so the picked point is the second.
        QVERIFY(p->cagriBekle(2));
        const Json nokta = Json::parse(kordinatlar(*p).value(0).toStdString());
        QVERIFY(nokta.is_array() && nokta.size() == 2 && nokta[0].is_number() && nokta[1].is_number());
        const Json merkez = Json::parse(p->calistir(QStringLiteral("JSON.stringify([harita.getCenter().lat, harita.getCenter().lng])")).toStdString());
        // At zoom 6 a pixel spans 360 / (256 * 64), about 0.022 degrees of longitude, so 0.2
        // allows roughly nine pixels between the click and the exact centre.
        QVERIFY(std::abs(nokta[0].get<double>() - merkez[0].get<double>()) < 0.2);
        QVERIFY(std::abs(nokta[1].get<double>() - merkez[1].get<double>()) < 0.2);
        QCOMPARE(p->calistir(QStringLiteral("String(isaretciler['1'].dragging.enabled())")), QStringLiteral("true"));

        p->cagrilar.clear();
        // Setting the position and firing the event by script gives exact coordinates, which a
        // mouse drag would not, so the reported text can be compared literally.
        p->d()->runJavascript(QStringLiteral("isaretciler['1'].setLatLng([40.5, 30.25]); isaretciler['1'].fire('dragend')"));
        QVERIFY(p->cagriBekle(1));
        QCOMPARE(kordinatlar(*p), QStringList{QStringLiteral("[40.5,30.25]")});

        p->cagrilar.clear();
        p->d()->callFunction(QStringLiteral("addMarkerClickEvent"), {QStringLiteral("false"), QStringLiteral("1")});
        QTRY_COMPARE_WITH_TIMEOUT(p->calistir(QStringLiteral("String(tiklamaGrubu)")), QStringLiteral("null"), bekleme);
        QTest::mouseClick(yuzey, Qt::LeftButton, {}, orta);
        QTest::qWait(300);
        QCOMPARE(kordinatlar(*p), QStringList());
    }

    // One marker per group: a group shown again moves; the server's texts stay texts.
    void markersAreKeptByGroup()
    {
        WEB_MOTORU_GEREKLI();
        auto p = haritaAc();
        QVERIFY(p);
        const Json kisi = {{"iconPreset", "islands#glyphIcon"}, {"iconGlyph", "fa fa-truck\"><img src=x>"},
                           {"iconColor", "#00ff00"}, {"iconCaptionMaxWidth", "50"},
                           {"iconCaption", "Ali <img src=x onerror=window.kirildi=1>"}, {"ballonContent", "Tahsilat <b>x</b>"}};
        // Taken before any marker is added; these markers all have setCenter false, so the centre
        // must read the same afterwards.
        const QString merkezOnce = p->calistir(QStringLiteral("JSON.stringify(harita.getCenter())"));
        p->d()->callFunction(QStringLiteral("addMarkerWithJsonStr"), {isaret(Json::array({41.0, 29.0}), "7", false, false, kisi)});
        p->d()->callFunction(QStringLiteral("addMarkerWithJsonStr"), {isaret(Json::array({39.9, 32.8}), "8", false, false)});
        p->d()->callFunction(QStringLiteral("addMarkerWithJsonStr"), {isaret(Json::array({41.1, 29.1}), "7", false, false, kisi)});
        // In turn: text that is not JSON, a single coordinate, a coordinate that is no number, an
        // array in place of an object, and a latitude beyond 90. None of them may add a marker.
        for (const QString &bozuk : {QStringLiteral("{bozuk"), QStringLiteral("{\"coords\":[41]}"), QStringLiteral("{\"coords\":[\"a\",2]}"),
                                     QStringLiteral("[1,2]"), QStringLiteral("{\"coords\":[91,0]}")})
            p->d()->callFunction(QStringLiteral("addMarkerWithJsonStr"), {bozuk});
        QTRY_COMPARE_WITH_TIMEOUT(p->calistir(QStringLiteral("String(Object.keys(isaretciler).sort())")), QStringLiteral("7,8"), bekleme);
        // Counts the drawn elements as well as the keys: moving group 7 must not leave its old
        // element on the map.
        QCOMPARE(p->calistir(QStringLiteral("String(document.querySelectorAll('.qev-isaret').length)")), QStringLiteral("2"));
        QCOMPARE(p->calistir(QStringLiteral("JSON.stringify(isaretciler['7'].getLatLng())")), QStringLiteral("{\"lat\":41.1,\"lng\":29.1}"));
        QCOMPARE(p->calistir(QStringLiteral("String(isaretciler['7'].dragging.enabled())")), QStringLiteral("false"));
        QCOMPARE(p->calistir(QStringLiteral("JSON.stringify(harita.getCenter())")), merkezOnce);

        QCOMPARE(p->calistir(QStringLiteral("isaretciler['7'].getElement().querySelector('.qev-etiket').textContent")),
                 QStringLiteral("Ali <img src=x onerror=window.kirildi=1>"));
        QCOMPARE(p->calistir(QStringLiteral("isaretciler['7'].getElement().querySelector('.qev-etiket').style.maxWidth")), QStringLiteral("50px"));
        QCOMPARE(p->calistir(QStringLiteral("isaretciler['7'].getElement().querySelector('.qev-simge').style.backgroundColor")),
                 QStringLiteral("rgb(0, 255, 0)"));
        // The glyph ends up in a class name with its quote, angle brackets and equals sign
        // dropped, which leaves "fa fa-truckimg srcx" after the fixed class.
        QCOMPARE(p->calistir(QStringLiteral("isaretciler['7'].getElement().querySelector('.qev-simge').className")),
                 QStringLiteral("qev-simge fa fa-truckimg srcx"));
        QCOMPARE(p->calistir(QStringLiteral("String(document.querySelectorAll('img[src=x]').length)")), QStringLiteral("0"));
        QCOMPARE(p->calistir(QStringLiteral("isaretciler['7'].getPopup().getContent().textContent")), QStringLiteral("Tahsilat <b>x</b>"));
        // Group 8 was sent without any icon keys and is drawn as a plain dot.
        QCOMPARE(p->calistir(QStringLiteral("isaretciler['8'].getElement().querySelector('.qev-nokta') ? 'nokta' : ''")), QStringLiteral("nokta"));
        QCOMPARE(p->calistir(QStringLiteral("String(window.kirildi)")), QStringLiteral("undefined"));
    }
};

QEV_TEST_CLASS(HaritaSayfasiTest)

#include "haritasayfasitest.moc"
