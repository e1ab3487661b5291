// The staff positions on the map: the page, the markers handed to it, the refresh and its
// failures, and a machine without a web view.
#include "pages/yonetim/konum_takibi/konumtakibipage.h"
#include "personelfixture.h"
#include "platform/platform.h"
#include "platform/webview.h"
#include "qevtestregistry.h"
#include "sahteweb.h"

#include <QTimer>

using namespace personeltest;

namespace {
// The coordinates and the property field are taken as Json, so a row can carry null where the
// server has no value, or a property text that is empty.
Json konum(int id, Json enlem, Json boylam, Json ozellik)
{
    return Json{{"ID", id}, {"ENLEM", enlem}, {"BOYLAM", boylam}, {"KULLANICI_BILGISI", "Ahmet"},
                {"KONUM_TURU_ADI", "Ziyaret"}, {"KONUM_TURU_CSS_CLASS", "fa fa-user"}, {"KULLANICI_OZELLIK_JSON", ozellik}};
}
} // namespace

class KonumTakibiTest : public QObject
{
    Q_OBJECT
    PersonelOrtami t;
    // The test keeps its own share of the fake besides the one it installs, so it can read the
    // scripts and channels of the view through web->son.
    std::shared_ptr<SahteWeb> web = std::make_shared<SahteWeb>();
    KonumTakibiPage *page = nullptr;

    // Picks the marker calls out of the scripts the view was given and keeps their order, so with
    // two markers per load index 2 is the first marker of the second load.
    QStringList isaretler() const
    {
        QStringList l;
        for (const QString &b : web->son->betikler)
            if (b.startsWith(QStringLiteral("addMarkerWithJsonStr(")))
                l << b;
        return l;
    }
    // Cuts out what stands between the first and the last single quote of the script and parses
    // it: addMarkerWithJsonStr('{"grup":"7"}') gives {"grup":"7"}. Parsing does not throw; a text
    // that is no JSON gives a discarded value, which fails the comparisons that follow.
    static Json isaretJson(const QString &betik)
    {
        const QString ic = betik.mid(betik.indexOf('\'') + 1, betik.lastIndexOf('\'') - betik.indexOf('\'') - 1);
        return Json::parse(ic.toStdString(), nullptr, false);
    }

private Q_SLOTS:
    // The fake view has to be installed before a test builds its page. The default answer has one
    // complete row, one without latitude and one whose property field is null.
    void init()
    {
        QVERIFY(t.ac());
        t.kayitliDialog();
        Platform::install<WebView>(web);
        t.o.sv->setDefault(yol("/DigerIslemler/KonumBilgisiGetir"),
                           zarf(1, Json::array({konum(7, 39.92, 32.85, "{\"KULLANICI_OZELLIK\":{\"HARITA_RENK\":\"#1565c0\"}}"),
                                                konum(8, nullptr, 32.8, ""), konum(9, 38.4, 27.1, nullptr)})));
    }
    // The installed web view belongs to the platform and not to this object, so the desktop
    // default is put back; otherwise the fake, or the missing view of the last test, would stay
    // for later tests.
    void cleanup()
    {
        t.kapat();
        Platform::install<WebView>(WebView::desktopDefault());
        page = nullptr;
    }

    void theMapGetsOneMarkerPerPositionOnceReadyAndOnEveryTick()
    {
        page = new KonumTakibiPage;
        t.sayfaAc(page);
        QVERIFY(web->son);
        QVERIFY(!web->son->html.isEmpty());
        // The test plays the view's part: the end of loading is signalled by hand, and the
        // platform call must be the first script that follows.
        Q_EMIT web->son->pageFinished(QUrl(), true);
        QCOMPARE(web->son->betikler.value(0), WebViewController::scriptCall(QStringLiteral("dedectPlatform"), {"mobile"}));
        QVERIFY(page->zamanlayici() && page->zamanlayici()->isActive());
        QCOMPARE(page->zamanlayici()->interval(), 20000);
        // Calls the handler the page registered for the map's ready message, which starts the
        // first load.
        web->son->kanallar.at(QStringLiteral("mapHazir"))(QString());
        // Three rows come back but row 8 has a null latitude, so two markers are expected.
        QVERIFY(bekle([&] { return isaretler().size() == 2; }));
        QCOMPARE(alanlar(t.o.sv->requestsTo(yol("/DigerIslemler/KonumBilgisiGetir"))[0]),
                 QStringList({"aranan=", "hiz1=-1", "hiz2=-1", "kullanici_id=-1", "konum_tur_id=-1"}));
        const Json ilk = isaretJson(isaretler()[0]);
        std::vector<std::string> anahtarlar;
        for (auto it = ilk.begin(); it != ilk.end(); ++it)
            anahtarlar.push_back(it.key());
        // The key order is compared too, so reordering the fields of the marker fails here.
        QCOMPARE(anahtarlar, (std::vector<std::string>{"coords", "setCenter", "grup", "draggable", "iconPreset", "iconGlyph",
                                                       "iconColor", "iconCaptionMaxWidth", "iconCaption", "ballonContent"}));
        QCOMPARE(ilk["coords"], Json::array({39.92, 32.85}));
        // Only the first marker of the first load moves the map; the second one below carries
        // false.
        QCOMPARE(ilk["setCenter"], Json(true));
        QCOMPARE(ilk["grup"], Json("7"));
        QCOMPARE(ilk["iconPreset"], Json("islands#glyphIcon"));
        QCOMPARE(ilk["iconColor"], Json("#1565c0"));
        QCOMPARE(ilk["iconCaptionMaxWidth"], Json("50"));
        const Json ikinci = isaretJson(isaretler()[1]);
        QCOMPARE(ikinci["setCenter"], Json(false));
        // Row 9 has null in its property field, so no colour can be read and the marker falls back
        // to red.
        QCOMPARE(ikinci["iconColor"], Json("red"));
        // A tick: the same markers again, none centred.
        calistir(page->personelKonumListesiMetod(false));
        // Two markers from the first load and two from this one make four.
        QCOMPARE(isaretler().size(), 4);
        QCOMPARE(isaretJson(isaretler()[2])["setCenter"], Json(false));
    }

    // The alert is counted per run of failures. The dropped connection and the object in place of
    // a list give one alert together, the empty list ends that run, and the code 99 after it
    // brings the count to two.
    void failuresKeepTheMapAndAlertOncePerRun()
    {
        page = new KonumTakibiPage;
        t.sayfaAc(page);
        t.o.sv->setDefault(yol("/DigerIslemler/KonumBilgisiGetir"), RestReply::dropped());
        calistir(page->personelKonumListesiMetod(false));
        t.o.sv->setDefault(yol("/DigerIslemler/KonumBilgisiGetir"), zarf(1, Json{{"yok", 1}}));
        calistir(page->personelKonumListesiMetod(false));
        QCOMPARE(t.cagrilar("alert").size(), size_t(1));
        QCOMPARE(isaretler().size(), 0);
        t.o.sv->setDefault(yol("/DigerIslemler/KonumBilgisiGetir"), zarf(1, Json::array()));
        calistir(page->personelKonumListesiMetod(false));
        t.o.sv->setDefault(yol("/DigerIslemler/KonumBilgisiGetir"), zarf(99));
        calistir(page->personelKonumListesiMetod(false));
        QCOMPARE(t.cagrilar("alert").size(), size_t(2));
    }

    // With no web view there is nothing to refresh, so the page must open without creating its
    // timer; the accessor then gives null.
    void withoutAWebViewNoTimerRuns()
    {
        Platform::install<WebView>(std::make_shared<WebYok>());
        page = new KonumTakibiPage;
        t.sayfaAc(page);
        QVERIFY(!page->zamanlayici());
    }
};

QEV_TEST_CLASS(KonumTakibiTest)
#include "konumtakibitest.moc"
