/*
 * Runs the platform's web view against a page of the test's own and compares what crosses the
 * border in each direction. initTestCase opens one shared window, adds the callback channel and
 * loads the page; later slots reuse that window, its recorded callbacks and the page's list of
 * received calls, so they depend on the setup and partly on their order. Tests that close the
 * view, follow an address or alter the process environment work with windows or widgets of their
 * own. Changes to the environment or to the installed platform are put back before anything is
 * checked.
 */
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "restdouble.h"
#include "webfixture.h"

#include <QLabel>
#include <unistd.h>

using namespace webtest;

namespace {

// A page that keeps every call it gets and can call the application back.
const QString sozlesmeSayfasi = QStringLiteral(R"(<!DOCTYPE html>
<html><body><p id="metin">sözleşme</p><script>
var alinanlar = [];
function kaydet() { alinanlar.push(Array.prototype.slice.call(arguments)); }
yanit.postMessage('ilk betikten');
</script></body></html>)");

// Reports that there is no web view; create gives null as well, so nobody can obtain a controller
// from it. Installed only for the last test.
struct YokWebView final : WebView
{
    bool available() const override { return false; }
    WebViewController *create(const WebViewSettings &, QWidget *) override { return nullptr; }
};

} // namespace

// The web view behind the platform interface, with a page of our own: calls into the
// page, callbacks out of it, addresses and the machine without a web view.
class WebGorunumTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> ortam;
    // Shared by the slots and null until initTestCase gets as far as making it, which is why slots
    // test it before use.
    std::unique_ptr<Pencere> p;

private Q_SLOTS:
    void initTestCase()
    {
        // The environment comes before the first window and outlives the last one.
        ortam = std::make_unique<QevTestEnvironment>();
        WEB_MOTORU_GEREKLI();
        p = std::make_unique<Pencere>();
        QVERIFY(p->d());
        // The page posts to this channel while it is being loaded, so the channel has to be
        // offered before yukle. That first message stays in the window's list until
        // callbacksReachTheApplication looks at it.
        p->kanalEkle(QStringLiteral("yanit"));
        QVERIFY(p->yukle(sozlesmeSayfasi));
        // The ş, ö and ş of the text also show that the page was loaded with its characters
        // intact.
        QCOMPARE(p->calistir(QStringLiteral("document.getElementById('metin').textContent")), QStringLiteral("sözleşme"));
    }
    void cleanupTestCase()
    {
        // The window goes first, while the environment it was opened in still exists.
        p.reset();
        ortam.reset();
    }

    void aNewViewShowsTheBlankPage()
    {
        Pencere yeni;
        QVERIFY(yeni.d());
        // Nothing was asked to load here: the view must report the load of its blank page by
        // itself.
        QVERIFY(QTest::qWaitFor([&] { return yeni.yuklenen > 0; }, bekleme));
        QCOMPARE(yeni.d()->currentUrl(), QUrl(QStringLiteral("about:blank")));
        QCOMPARE(yeni.calistir(QStringLiteral("String(1 + 1)")), QStringLiteral("2"));
    }

    // The script text of a call, and what the page receives from it: exactly the texts
    // given, whatever they hold.
    void aCallCarriesItsArgumentsUnchanged_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QStringList>("argumanlar");
        QTest::addColumn<QString>("betik");
        QTest::newRow("plain") << "kaydet" << QStringList{"true", "1"} << "kaydet('true','1')";
        QTest::newRow("none") << "kaydet" << QStringList{} << "kaydet()";
        QTest::newRow("empty text") << "kaydet" << QStringList{""} << "kaydet('')";
        // Unescaped, this text would close the literal after Gıda and start a second call. With
        // both quotes written as \' the page still sees one call with one argument.
        QTest::newRow("quote") << "kaydet" << QStringList{"O'Neil Gıda'); alert('x"}
                               << "kaydet('O\\'Neil Gıda\\'); alert(\\'x')";
        QTest::newRow("backslash") << "kaydet" << QStringList{"C:\\yol\\", "\\'"} << "kaydet('C:\\\\yol\\\\','\\\\\\'')";
        // A raw line feed or carriage return may not stand inside a quoted script literal; the
        // call would fail to parse and never run.
        QTest::newRow("line breaks") << "kaydet" << QStringList{"Ata\nMah.\r\n\tNo:5"} << "kaydet('Ata\\nMah.\\r\\n\\tNo:5')";
        QTest::newRow("separators and controls")
            << "kaydet" << QStringList{QString(QChar(0x2028)) + QChar(0x2029) + QChar(0x01) + QChar(0x7f)}
            << "kaydet('\\u2028\\u2029\\u0001\\u007f')";
        // The literal is in single quotes, so the double quotes and the closing tag pass through
        // as they are.
        QTest::newRow("json and markup") << "kaydet" << QStringList{R"({"coords":[41.0,29.0],"ad":"</script>"})"}
                                         << R"(kaydet('{"coords":[41.0,29.0],"ad":"</script>"}'))";
    }
    void aCallCarriesItsArgumentsUnchanged()
    {
        QFETCH(QString, ad);
        QFETCH(QStringList, argumanlar);
        QFETCH(QString, betik);
        // The text of the call needs no page, so it is compared before the check for a window.
        QCOMPARE(WebViewController::scriptCall(ad, argumanlar), betik);
        if (!p)
            QSKIP("no web engine");
        // Emptied for each row, so that the count awaited below is 1 whatever earlier rows left
        // behind.
        p->calistir(QStringLiteral("alinanlar = []"));
        p->d()->callFunction(ad, argumanlar);
        // callFunction returns before the page is known to have run the script, so the page is
        // asked again until the call shows up.
        QTRY_COMPARE_WITH_TIMEOUT(p->calistir(QStringLiteral("String(alinanlar.length)")), QStringLiteral("1"), bekleme);
        // The arguments come back as a JSON array, for the first row ["true","1"]. Reading each
        // one as a string throws if the page received a boolean or a number in place of the text.
        const Json alinan = Json::parse(p->calistir(QStringLiteral("JSON.stringify(alinanlar[0])")).toStdString());
        QStringList gelen;
        for (const Json &a : alinan)
            gelen << QString::fromStdString(a.get<std::string>());
        QCOMPARE(gelen, argumanlar);
    }

    // With no function to call the script is empty, even though an argument was given.
    void aCallWithoutANameRunsNothing()
    {
        QCOMPARE(WebViewController::scriptCall(QString(), {QStringLiteral("x")}), QString());
    }

    // Callbacks arrive with their texts, in order, on the window's thread; a callback the
    // application did not offer does not exist in the page.
    void callbacksReachTheApplication()
    {
        QVERIFY(p);
        // Waits for the message the page sent during initTestCase; the slots before this one must
        // leave the list alone.
        QVERIFY(p->cagriBekle(1));
        QCOMPARE(p->cagrilar[0].mesaj, QStringLiteral("ilk betikten")); // sent before the channel was up
        // From here on the list holds only the four messages sent next.
        p->cagrilar.clear();
        // Four kinds of argument: a text, none at all, a number and a text with escapes. They must
        // arrive as the text itself, an empty text, 12.5 as text, and a single quote and a single
        // backslash once C++ and the script have each removed their layer of escaping.
        p->d()->runJavascript(QStringLiteral("yanit.postMessage('[41.0123,29.0456]'); yanit.postMessage(); "
                                             "yanit.postMessage(12.5); yanit.postMessage('tırnak \\' ve \\\\')"));
        QVERIFY(p->cagriBekle(4));
        QStringList mesajlar;
        for (const Cagri &c : p->cagrilar) {
            QCOMPARE(c.kanal, QStringLiteral("yanit"));
            QVERIFY(c.pencereIpliginde);
            mesajlar << c.mesaj;
        }
        QCOMPARE(mesajlar, (QStringList{"[41.0123,29.0456]", "", "12.5", "tırnak ' ve \\"}));
        // Neither name was added as a channel. typeof is used because it answers "undefined" for
        // an unknown name, where reading the name would throw.
        QCOMPARE(p->calistir(QStringLiteral("typeof mapHazir")), QStringLiteral("undefined"));
        QCOMPARE(p->calistir(QStringLiteral("typeof qevKopru")), QStringLiteral("undefined"));
    }

    void aChannelNameMustBeAScriptName_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<bool>("kabul");
        QTest::newRow("callback") << "kordinatAl" << true;
        QTest::newRow("underscore and dollar") << "_a$1" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("digit first") << "1harita" << false;
        QTest::newRow("blank") << "map Hazir" << false;
        QTest::newRow("script") << "a;alert(1)" << false;
        // JavaScript itself would accept ı in a name, so the rule tested here is narrower than the
        // language's.
        QTest::newRow("dotless i") << "hazır" << false;
    }
    void aChannelNameMustBeAScriptName()
    {
        QFETCH(QString, ad);
        QFETCH(bool, kabul);
        // The check and the registration must agree: a name the check refuses must not become a
        // channel. The second half needs a window and is left out without one.
        QCOMPARE(WebViewController::isScriptIdentifier(ad), kabul);
        if (p)
            QCOMPARE(p->d()->addJavascriptChannel(ad, [](const QString &) {}), kabul);
    }

    // A callback may close the screen that holds the view.
    void aCallbackMayCloseItsView()
    {
        // Uses its own window, since the callback destroys it and the shared one is still needed.
        WEB_MOTORU_GEREKLI();
        auto pencere = std::make_unique<Pencere>();
        // Becomes null by itself when the controller is destroyed, so it can be asked after the
        // window has gone.
        QPointer<WebViewController> d = pencere->d();
        QVERIFY(d->addJavascriptChannel(QStringLiteral("kapat"), [&](const QString &) { pencere.reset(); }));
        QVERIFY(pencere->yukle(QStringLiteral("<html><body><script>kapat.postMessage('x')</script></body></html>")));
        QTRY_VERIFY_WITH_TIMEOUT(!pencere, bekleme);
        // Waited for separately, which allows the controller to be deleted a little later than the
        // window.
        QTRY_VERIFY(d.isNull());
    }

    // An address (a dynamic page of the server, outside its "/api") is opened as it is,
    // without the authorisation of the REST calls.
    void anAddressIsOpenedWithoutAuthorisation()
    {
        // Shows that the engine is there; the address is opened in a window made below.
        QVERIFY(p);
        RestDouble sunucu;
        sunucu.setDefault(QStringLiteral("/Orvanta/Dyn"),
                          RestReply(200, "<html><body>dinamik</body></html>").withHeader("Content-Type", "text/html; charset=utf-8"));
        const QString adres = sunucu.baseUrl() + QStringLiteral("/Orvanta/Dyn?sayfa_id=12&z=123456789&client_id=7&parametre=42");
        Pencere pencere;
        // Read before the request, so the wait ends only with a load reported after this point.
        const int once = pencere.yuklenen;
        pencere.d()->loadRequest(QUrl(adres));
        QVERIFY(QTest::qWaitFor([&] { return pencere.yuklenen > once; }, bekleme));
        const QList<RestRequest> istekler = sunucu.requestsTo(QStringLiteral("/Orvanta/Dyn"));
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].method, QByteArray("GET"));
        // Compared as raw bytes: neither the order nor the spelling of the parameters may change
        // on the way.
        QCOMPARE(istekler[0].query, QByteArray("sayfa_id=12&z=123456789&client_id=7&parametre=42"));
        QVERIFY(!istekler[0].hasHeader("Authorization"));
        QCOMPARE(pencere.d()->currentUrl(), QUrl(adres));
        QCOMPARE(pencere.calistir(QStringLiteral("document.body.textContent")), QStringLiteral("dinamik"));
    }

    // Chromium ends the whole process when it starts as root with its sandbox on: such a
    // start is refused, and the screens show their note instead.
    void asRootTheSandboxMustBeOffToStart()
    {
        WEB_MOTORU_GEREKLI();
        if (::geteuid() != 0)
            QSKIP("only as root");
        // Both variables are remembered, changed and put back before the first QVERIFY. A failed
        // QVERIFY leaves the function at once and would otherwise pass the altered environment on
        // to the next slots.
        const QByteArray kumHavuzu = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        const QByteArray bayraklar = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        // Neither the variable nor a flag switches the sandbox off now, so the view must be
        // refused.
        const bool sandikta = Platform::get<WebView>().available();
        QWidget kok;
        // Made while the view is refused, so it must come up without one. It belongs to kok and
        // goes with it.
        auto *gorunum = new QwWebGorunum(&kok);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
        // The flag alone must be enough. Since the answer changes within one process, available()
        // has to look at the environment again at each call.
        const bool bayrakla = Platform::get<WebView>().available();
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", kumHavuzu);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", bayraklar);
        QVERIFY(!sandikta);
        QVERIFY(!gorunum->kullanilabilir());
        QVERIFY(bayrakla);
        QVERIFY(Platform::get<WebView>().available());
    }

    void withoutAWebViewTheScreenShowsItsNote()
    {
        // Only the widget's construction and showing need the missing view. The default is
        // installed again before the checks, because a failing check would leave the replacement
        // in place.
        Platform::install<WebView>(std::make_shared<YokWebView>());
        QWidget kok;
        auto *gorunum = new QwWebGorunum(&kok);
        kok.show();
        Platform::install<WebView>(WebView::desktopDefault());
        QVERIFY(!gorunum->kullanilabilir());
        QVERIFY(!gorunum->denetleyici());
        // Without a controller, loading the map page must answer false.
        QVERIFY(!gorunum->haritaSayfasiniYukle());
        // Found by its object name. The underscore is needed because not is an operator word in
        // C++.
        auto *not_ = gorunum->findChild<QLabel *>(QStringLiteral("webGorunumuYokNotu"));
        QVERIFY(not_ && not_->isVisible());
        QCOMPARE(not_->text(), QStringLiteral("Web görünümü bu bilgisayarda kullanılamıyor."));
        // A new text must reach the label that is already on the screen.
        gorunum->setBosMetin(QStringLiteral("Harita gösterilemiyor."));
        QCOMPARE(not_->text(), QStringLiteral("Harita gösterilemiyor."));
    }
};

QEV_TEST_CLASS(WebGorunumTest)

#include "webgorunumtest.moc"
