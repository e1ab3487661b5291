// The location report: its first request, the rows newest first with their pins and texts,
// the filters that ask only from their check mark, and the map's two calls for "mapHazir"
// and for a row's pin, in the marker's key order; without a web view the list works on.
#include "raporfixture.h"
#include "../webview/webfixture.h"

#include "classes/qevsatirdeposu.h"
#include "pages/raporlar/rapor_konum/konumraporlaripage.h"
#include "platform/platform.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "sahteweb.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwmultipleselectbox.h"
#include "ui/qwwebgorunum.h"
#include "ui/qwyanpanel.h"

#include <QLabel>
#include <QToolButton>

using namespace rapor;

namespace {

// Builds one row of the server's reply. A null mesafe or cari leaves its key out altogether
// instead of sending a null, so the tests can check how the page treats an absent distance or
// customer name.
Json damga(const char *tarih, Json mesafe, Json cari, double enlem = 41.1, double boylam = 29.0)
{
    Json r{{"ISLEM_TARIHI", tarih}, {"ISLEM_KONUM_TURU", "Tahsilat"}, {"ISLEM_BELGE_NO", "T-1"}, {"CLIENT_NAME", "Ahmet"},
           {"ISLEM_ENLEM", enlem}, {"ISLEM_BOYLAM", boylam}};
    if (!mesafe.is_null())
        r["MESAFE_KM"] = mesafe;
    if (!cari.is_null())
        r["CARI_UNVAN"] = cari;
    return r;
}

} // namespace

// Qt Test uses one object for all the slots and runs init() and cleanup() around each, so m and
// web are shared state that must be opened, installed and put back every time. The server's reply
// and the web view are set before a page is built, because the page asks as soon as it opens.
class KonumRaporuTest : public QObject
{
    Q_OBJECT
    Makine m;
    // Held here as well as by the platform, so that a test can read through it what the page
    // loaded and which scripts it ran.
    std::shared_ptr<SahteWeb> web = std::make_shared<SahteWeb>();

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        Platform::install<WebView>(web);
    }
    void cleanup()
    {
        m.kapat();
        // The installed view outlives the test, so the desktop one is put back even after a test
        // that installed another.
        Platform::install<WebView>(WebView::desktopDefault());
    }

    void stampsNewestFirstWithTheirPins()
    {
        const char *yol = "/DigerIslemler/KonumRaporlariGetir";
        // The rows arrive as 09:00, 13:30 and the day before at 18:00. Neither this order nor its
        // reverse is the expected one, so only sorting by date passes.
        m.o.sv->setDefault(api(yol), zarf(1, Json::array({damga("2024-03-05T09:00:00", 0.5, "Kaya"),
                                                         damga("2024-03-05T13:30:00", 0.6, Json()),
                                                         damga("2024-03-04T18:00:00", Json(), "Ege")})));
        auto *p = m.ac(new KonumRaporlariPage(saat()));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QCOMPARE(p->baslikEtiketi()->text(), QStringLiteral("Konum Raporları"));
        // With the clock at 14:07:09 on 5 March the range begins exactly one day earlier. An unset
        // client and customer go as -1, and the kinds start with 2 to 9 all chosen.
        QCOMPARE(alanlar(m.istekler(yol)[0]),
                 (QStringList{"tarih1=2024-03-04 14:07:09.000", "tarih2=2024-03-05 14:07:09.000", "clientID=-1", "cariID=-1",
                              "aranan=", "konumTurleri=[2,3,4,5,6,7,8,9]"}));
        QVERIFY(m.cagrilar("loading").empty());
        QStringList l;
        // Each row is flattened to one string, so that a single comparison covers order, texts and
        // pin colour.
        for (size_t i = 0; i < p->satirlar()->satirSayisi(); ++i) {
            const auto t = KonumRaporlariPage::satirMetinleri(*p->satirlar(), i);
            l << t.baslik + QLatin1Char('|') + t.alt + QLatin1Char('|') + t.tarih + (t.kirmizi ? "|kırmızı" : "|mavi");
        }
        // The row without CARI_UNVAN gets "Normal Kayıt" as its title. That row, at 0.6, has the
        // red pin; the one at 0.5 and the one with no distance are blue.
        QCOMPARE(l, (QStringList{"Normal Kayıt  |  Tahsilat|(T-1) Ahmet|05/03/24 13:30|kırmızı",
                                 "Kaya  |  Tahsilat|(T-1) Ahmet|05/03/24 09:00|mavi",
                                 "Ege  |  Tahsilat|(T-1) Ahmet|04/03/24 18:00|mavi"}));
        QCOMPARE(p->liste()->satirSayisi(), 3);
        QCOMPARE(p->harita()->height(), 362);

        // The map: "mapHazir" sends the two calls for 0, 0; a row's pin those of its place.
        QVERIFY(web->son);
        QVERIFY(web->son->html.contains(QStringLiteral("addMarkerWithJsonStr")));
        // Calls the channel's handler directly, as the script of the map page would once it is
        // loaded.
        web->son->kanallar.at(QStringLiteral("mapHazir"))(QString());
        QCOMPARE(web->son->betikler.mid(0, 2),
                 (QStringList{"addMarkerClickEvent('true','1')",
                              "addMarkerWithJsonStr('{\"coords\":[0.0,0.0],\"setCenter\":true,\"grup\":\"1\",\"draggable\":true,"
                              "\"iconPreset\":\"islands#dotIcon\",\"iconGlyph\":\"\",\"iconColor\":\"red\","
                              "\"iconCaptionMaxWidth\":\"\",\"iconCaption\":\"\",\"ballonContent\":\"\"}')"}));
        // Emptied so that the count and the indexes below refer only to the scripts the click
        // causes.
        web->son->betikler.clear();
        const QRect ilk = p->liste()->satirAlani(0, true);
        // The pin is painted inside the row and is no widget of its own, so the click goes to the
        // viewport at the centre of the computed pin area.
        QTest::mouseClick(p->liste()->viewport(), Qt::LeftButton, {}, KonumRaporlariPage::pinAlani(ilk).center());
        QTRY_COMPARE(web->son->betikler.size(), 2);
        QCOMPARE(web->son->betikler[0], QStringLiteral("addMarkerClickEvent('true','1')"));
        // 41.1 and 29.0 are the defaults of damga(). Only the start of the call is compared; the
        // texts after "draggable" are left open.
        QVERIFY(web->son->betikler[1].startsWith(QStringLiteral("addMarkerWithJsonStr('{\"coords\":[41.1,29.0],\"setCenter\":true,"
                                                                "\"grup\":\"1\",\"draggable\":true,")));

        // Filters ask only from their check mark, which leaves them open; no kind sends [].
        QCOMPARE(Basma::bas(p->filtreButonu()), QString());
        QTRY_VERIFY(p->filtrePaneli()->isVisible());
        // degistir() toggles a value. All eight kinds begin chosen, so one pass over 2 to 9
        // empties the selection.
        for (int t = 2; t <= 9; ++t)
            QwMultipleSelectBox::degistir(*p->turAlani()->selection(), Json(t));
        p->filtre()["konumTurleri"] = *p->turAlani()->selection();
        p->filtre()["clientID"] = 4;
        ekran::yaz(p->aramaCubugu()->field(), QStringLiteral("kaya"));
        // Gives an unwanted request time to show up; without the wait the count of 1 would prove
        // little.
        QTest::qWait(30);
        QCOMPARE(m.istekler(yol).size(), 1);
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        QTRY_COMPARE(m.istekler(yol).size(), 2);
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("konumTurleri")), QStringLiteral("[]"));
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("clientID")), QStringLiteral("4"));
        QCOMPARE(m.istekler(yol)[1].field(QStringLiteral("aranan")), QStringLiteral("kaya"));
        QTRY_VERIFY(p->bekleyen() == 0);
        QVERIFY(p->filtrePaneli()->isVisible());
        // A failure keeps the rows.
        m.o.sv->setDefault(api(yol), zarf(99, Json(), "yok"));
        QCOMPARE(Basma::bas(p->filtreOnayButonu()), QString());
        QTRY_COMPARE(m.cagrilar("alert").size(), size_t(1));
        QCOMPARE(p->satirlar()->satirSayisi(), size_t(3));
    }

    void withoutAWebViewTheListWorks()
    {
        // Replaces the fake that init() installed, and must come before the page is built.
        Platform::install<WebView>(std::make_shared<WebYok>());
        m.o.sv->setDefault(api("/DigerIslemler/KonumRaporlariGetir"), zarf(1, Json::array({damga("2024-03-05T09:00:00", 1, "Kaya")})));
        auto *p = m.ac(new KonumRaporlariPage(saat()));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        QVERIFY(!p->harita()->kullanilabilir());
        QVERIFY(!p->harita()->bosMetin().isEmpty());
        p->callBackMapHazir(1, 2); // nothing to send to
        QCOMPARE(p->liste()->satirSayisi(), 1);
    }

    // On the real web view the map page says it is ready and gets the marker at 0, 0; a
    // row's pin moves the one marker of group "1" to the stamp, draggable, the map centred
    // on it.
    void theRealMapShowsThePressedStamp()
    {
        WEB_MOTORU_GEREKLI();
        Platform::install<WebView>(WebView::desktopDefault());
        m.o.sv->setDefault(api("/DigerIslemler/KonumRaporlariGetir"),
                           zarf(1, Json::array({damga("2024-03-05T09:00:00", 1, "Kaya", 39.92, 32.85)})));
        auto *p = m.ac(new KonumRaporlariPage(saat()));
        QTRY_VERIFY(p->satirlar() && p->bekleyen() == 0);
        WebViewController *d = p->harita()->denetleyici();
        QVERIFY(d);
        // Waits for the coroutine to finish, so a script's result can be compared like a plain
        // return value.
        const auto calistir = [d](const char *betik) {
            return QCoro::waitFor(d->runJavascriptReturningResult(QString::fromUtf8(betik)));
        };
        // Gives an empty string until marker "1" exists, so polling can begin while the page is
        // still loading. JSON turns position and draggable state into one text.
        const char *isaret = "window.isaretciler && isaretciler['1'] ? JSON.stringify([isaretciler['1'].getLatLng().lat, "
                             "isaretciler['1'].getLatLng().lng, isaretciler['1'].dragging.enabled()]) : ''";
        QTRY_COMPARE_WITH_TIMEOUT(calistir(isaret), QStringLiteral("[0,0,true]"), webtest::bekleme);
        const QRect ilk = p->liste()->satirAlani(0, true);
        QTest::mouseClick(p->liste()->viewport(), Qt::LeftButton, {}, KonumRaporlariPage::pinAlani(ilk).center());
        QTRY_COMPARE_WITH_TIMEOUT(calistir(isaret), QStringLiteral("[39.92,32.85,true]"), webtest::bekleme);
        // One key after the click shows that the marker was moved and no second one was added.
        QCOMPARE(calistir("String(Object.keys(isaretciler).length)"), QStringLiteral("1"));
        // The centre is polled separately, as the map may reach it later than the marker does.
        QTRY_COMPARE_WITH_TIMEOUT(calistir("JSON.stringify([harita.getCenter().lat, harita.getCenter().lng])"),
                                  QStringLiteral("[39.92,32.85]"), webtest::bekleme);
    }
};

QEV_TEST_CLASS(KonumRaporuTest)

#include "konumraporutest.moc"
