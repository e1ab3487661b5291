/*
 * Serves an item description from a stubbed server to UrunDetayHtmlPage and reads the rendered
 * document back through the page's own web view controller. The environment, the chosen service
 * and the stored token are set up before the page is created, and closed again after each test.
 */
#include "classes/qevlocalstorage.h"
#include "pages/stok/stok_detay/urundetayhtmlpage.h"
#include "qevtestregistry.h"
#include "screens/screensfixture.h"
#include "webfixture.h"

#include <QLabel>

using namespace ekran;
using namespace webtest;

// The item's HTML description from the server, in the real web view: its markup drawn and
// its scripts run, as the item detail's description tab shows it.
class UrunAciklamasiTest : public QObject
{
    Q_OBJECT
    Ortam o;

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(o.servisSec());
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("token", QStringLiteral("t"))));
    }
    void cleanup() { o.kapat(); }

    void theDescriptionIsShownInTheWebView()
    {
        WEB_MOTORU_GEREKLI();
        const Json kart{{"EK_BILGI", {{"ITEM_DESCR", "<p id='a'><b>Taze</b> çay</p><script>document.title = 'betik ' + (1 + 1)</script>"}}}};
        // The delay keeps the reply away long enough for the waiting indicator to be seen before
        // the web view replaces it.
        o.sv->enqueue(QStringLiteral("/api/Malzeme/StokGetirByID"), zarf(1, kart).after(std::chrono::milliseconds(100)));
        auto *sayfa = new UrunDetayHtmlPage(Json{{"LOGICALREF", 12}});
        o.goster(sayfa);
        QVERIFY(sayfa->webGorunum() && sayfa->webGorunum()->denetleyici());
        QVERIFY(sayfa->bekleme()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(sayfa->webGorunum()->isVisible(), bekleme);
        // The number 12 from LOGICALREF has to arrive as the text "12" in the request.
        QCOMPARE(o.sv->requestsTo(QStringLiteral("/api/Malzeme/StokGetirByID"))[0].field(QStringLiteral("stok_id")), QStringLiteral("12"));
        WebViewController *d = sayfa->webGorunum()->denetleyici();
        // The script computes 1 + 1, so "betik 2" can only appear if it ran; the title is polled
        // because the view may be visible before that.
        QTRY_COMPARE_WITH_TIMEOUT(QCoro::waitFor(d->runJavascriptReturningResult(QStringLiteral("document.title"))),
                                  QStringLiteral("betik 2"), bekleme);
        QCOMPARE(QCoro::waitFor(d->runJavascriptReturningResult(QStringLiteral("document.getElementById('a').innerHTML"))),
                 QStringLiteral("<b>Taze</b> çay"));
    }
};

QEV_TEST_CLASS(UrunAciklamasiTest)

#include "urunaciklamasitest.moc"
