/*
 * Opens a dynamic page in the web view against the REST double, then checks the request that was
 * sent and the document that was drawn. init stores a token and an access number beforehand, so
 * the request can be checked for leaving out the one and carrying the other.
 */
#include "classes/qevlocalstorage.h"
#include "dinamikfixture.h"
#include "pages/dinamik/dinamiksayfapage.h"
#include "qevtestregistry.h"

using namespace ekran;
using namespace dinamik;
using webtest::bekleme;

// The page the server renders, in the real web view: asked outside "/api" without the
// REST token, with the parameter as one value, and drawn with its scripts.
class DinamikWebSayfasiTest : public QObject
{
    Q_OBJECT
    Ortam o;

private Q_SLOTS:
    void init()
    {
        QVERIFY(o.ac());
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}}));
        QVERIFY(o.servisSec());
        // Without a stored token the missing Authorization header would prove nothing.
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("token", QStringLiteral("gizli-belirtec"))));
        QVERIFY(Ortam::dagitimaEkle(Json{{DinamikSayfaPage::erisimNumarasiAnahtari, "123456789"}}));
    }
    void cleanup() { o.kapat(); }

    void theRenderedPageIsAskedWithoutTheToken()
    {
        WEB_MOTORU_GEREKLI();
        QVERIFY(satirEkle("M_DYN_PAGE", Json{{"ID", 12}, {"SISTEM_SAYFASI", 0}}));
        o.sv->setDefault(QStringLiteral("/Orvanta/Dyn"),
                         RestReply(200, QByteArray("<html><body><table id='t'><tr><td>Kaya</td></tr></table>"
                                                   "<script>document.title = 'hazir ' + (2 + 3)</script></body></html>"))
                             .withHeader("Content-Type", "text/html; charset=utf-8"));
        // The parameter holds "&z=1" on purpose: sent unescaped it would split and bring in a
        // second z. It must arrive whole, beside the real z of 123456789.
        auto *p = new DinamikSayfaPage(Json{{"ID", 12}, {"PAGE_NAME", "Cari Özet"}}, QStringLiteral("501&z=1"));
        o.goster(p);
        QVERIFY(p->webGorunum() && p->webGorunum()->denetleyici());
        QVERIFY(o.sv->waitForRequests(1, bekleme));
        const RestRequest r = o.sv->lastRequest();
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.path, QByteArray("/Orvanta/Dyn"));
        QVERIFY(!r.hasHeader("Authorization"));
        QCOMPARE(r.queryFields(), (RestFields{{"sayfa_id", "12"}, {"z", "123456789"}, {"client_id", "5"}, {"parametre", "501&z=1"}}));
        WebViewController *d = p->webGorunum()->denetleyici();
        // The title becomes "hazir 5" only when the page's script has run and added 2 and 3.
        QTRY_COMPARE_WITH_TIMEOUT(QCoro::waitFor(d->runJavascriptReturningResult(QStringLiteral("document.title"))),
                                  QStringLiteral("hazir 5"), bekleme);
    }
};

QEV_TEST_CLASS(DinamikWebSayfasiTest)

#include "dinamikwebsayfasitest.moc"
