// The loading overlay of server calls, the root navigator and the least dialog service,
// on a real widget tree under the offscreen platform.
#include "classes/ortak.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevnavigatorkey.h"
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "restdouble.h"
#include "ui/qwalertdialog.h"
#include "ui/qwdialogs.h"
#include "ui/qwmodalroute.h"
#include "ui/qwnavigator.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace std::chrono_literals;


// Runs QevHttp calls against a RestDouble and checks which routes open and close over one window.
// For each test and each data row, init builds a fresh environment, server double, window and
// navigator, and cleanup tears them down. The screen is observed from two sides: katmanlar and
// uyarilar collect visible widgets, while nav->routeCount() counts the stack, in which the first
// page is already one. Tests that need the server reached call sunucuSec first. They start a call
// or dialog without awaiting it, spin the event loop until its widget shows, act on it, then wait
// for the result.
class YuklemeKatmaniTest : public QObject
{
    Q_OBJECT

    // The visible overlays and alerts drawn over the window.
    QList<QwModalRoute *> katmanlar() const
    {
        QList<QwModalRoute *> out;
        // Found by object name anywhere below the window; a route that is hidden but not yet
        // deleted does not count.
        for (auto *r : pencere->findChildren<QwModalRoute *>(QStringLiteral("yuklemeKatmani")))
            if (r->isVisible())
                out.append(r);
        return out;
    }
    QList<QwAlertDialog *> uyarilar() const
    {
        QList<QwAlertDialog *> out;
        for (auto *r : pencere->findChildren<QwAlertDialog *>())
            if (r->isVisible())
                out.append(r);
        return out;
    }

    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<RestDouble> sv;
    std::unique_ptr<QWidget> pencere;
    // Belongs to the window, so it is valid from init until cleanup resets pencere.
    QwNavigator *nav = nullptr;
    // Turns null when the label is deleted, which lets a test check that the first page survived.
    QPointer<QLabel> anaSayfa;

    // Stores the double's address as the service record. Without a stored server, a call ends with
    // Sonuc 99 and sends nothing.
    void sunucuSec()
    {
        QVERIFY(QCoro::waitFor(
            QevLocalStorage().storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv->baseUrl())}})));
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        sv = std::make_unique<RestDouble>();
        pencere = std::make_unique<QWidget>();
        auto *kutu = new QVBoxLayout(pencere.get());
        nav = new QwNavigator(pencere.get());
        kutu->addWidget(nav);
        anaSayfa = new QLabel(QStringLiteral("ana sayfa"));
        nav->setRootPage(anaSayfa);
        navigatorKey().attach(nav);
        pencere->resize(800, 600);
        pencere->show();
        QVERIFY(QTest::qWaitForWindowExposed(pencere.get()));
    }
    void cleanup()
    {
        // The window goes first and takes the navigator, pages and open routes with it, while the
        // server double and the environment still exist.
        pencere.reset();
        QTest::qWait(1); // deferred deletions
        QVERIFY(!navigatorKey().currentState()); // a destroyed navigator is forgotten
        sv.reset();
        env.reset();
    }

    void dialogServiceOfTheProcessIsTheKits()
    {
        Static::dilDosyasiYukle(QStringLiteral("tr"));
        auto servis = QevDialogService::olustur();
        auto *kit = dynamic_cast<QwDialogs *>(servis.get());
        QVERIFY(kit);
        const Json &satirlar = kit->modulListesi();
        QCOMPARE(satirlar.size(), size_t(18));
        QCOMPARE(satirlar.front(), (Json{{"TAMAMLANDI", 0}, {"ADI", "Stoklar"}, {"KOD", "urun"}}));
        QCOMPARE(satirlar[14]["KOD"], Json("dinamik_sayfalar"));
        QCOMPARE(satirlar.back(), (Json{{"TAMAMLANDI", 0}, {"ADI", "Kategoriler"}, {"KOD", "kategori"}}));
    }

    // Only the envelope row gets its own Sonuc, 1, passed through; the other three endings all
    // come back as 99.
    void overlayOpensNextTurnAndClosesWhicheverWayTheCallEnds_data()
    {
        QTest::addColumn<QString>("yanit");
        QTest::addColumn<int>("sonuc");
        QTest::newRow("envelope") << "zarf" << 1;
        QTest::newRow("html page") << "html" << 99;
        QTest::newRow("dropped connection") << "dusen" << 99;
        QTest::newRow("three 401") << "401" << 99;
    }
    void overlayOpensNextTurnAndClosesWhicheverWayTheCallEnds()
    {
        QFETCH(QString, yanit);
        QFETCH(int, sonuc);
        sunucuSec();
        RestReply r(200, "{\"Sonuc\":1}");
        if (yanit == "html")
            r = RestReply(500, "<html>hata</html>");
        else if (yanit == "dusen")
            r = RestReply::dropped();
        else if (yanit == "401")
            r = RestReply(401);
        // The 300 ms delay keeps the call in flight while the overlay is inspected. It is set as
        // the default reply because the 401 row needs the same answer for its repeats.
        sv->setDefault("/api/Islem", r.after(300ms));
        sv->setDefault("/token", RestReply::json(Json{{"access_token", "t"}}));

        QevHttp http;
        // The task is kept, not awaited, so the window can be examined meanwhile; http has to
        // outlive it.
        auto cagri = http.httpPost("/Islem", {}, {.showLoading = true});
        QVERIFY(katmanlar().isEmpty()); // not before the next turn of the event loop
        QTRY_COMPARE(katmanlar().size(), 1);
        QwModalRoute *katman = katmanlar().front();
        QCOMPARE(katman->geometry(), pencere->rect()); // over the whole window
        QCOMPARE(katman->panel()->size(), QSize(160, 160));
        // The first page and the overlay.
        QCOMPARE(nav->routeCount(), 2);
        // The user cannot dismiss it.
        QTest::keyClick(katman, Qt::Key_Escape);
        QTest::mouseClick(katman, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(katman->isVisible());

        QCOMPARE(QCoro::waitFor(std::move(cagri)).Sonuc, sonuc);
        // Retried, since the overlay may leave the window a little after the result arrives.
        QTRY_VERIFY(katmanlar().isEmpty());
        QCOMPARE(nav->routeCount(), 1);
        QVERIFY(anaSayfa && anaSayfa->isVisible());
    }

    void callFailingBeforeSendingNeverOpensOverlayNorClosesThePage()
    {
        // No server stored: the call fails at once.
        auto *ikinci = new QLabel(QStringLiteral("ikinci"));
        // A second page is pushed because the navigator refuses to pop its first one. With the
        // first page alone a stray pop would go unnoticed; here it would lower the count from 2 to
        // 1.
        auto sayfaSonucu = nav->push(ikinci);
        QevHttp http;
        const IslemSonucu r = QCoro::waitFor(http.httpPost("/Islem", {}, {.showLoading = true}));
        QCOMPARE(r.Sonuc, 99);
        // Gives an overlay scheduled for a later turn the time to appear before its absence is
        // checked.
        QTest::qWait(50);
        // Unlike katmanlar, this search also catches an overlay that exists but is hidden.
        QVERIFY(pencere->findChildren<QwModalRoute *>(QStringLiteral("yuklemeKatmani")).isEmpty());
        QVERIFY(katmanlar().isEmpty());
        QCOMPARE(nav->routeCount(), 2);
        QCOMPARE(nav->topPage(), ikinci);
        QCOMPARE(sv->requestCount(), 0);
    }

    void overlayClosesOnlyItselfUnderAnAlert()
    {
        sunucuSec();
        sv->setDefault("/api/Islem", RestReply(200, "{\"Sonuc\":1}").after(400ms));
        QevHttp http;
        auto cagri = http.httpPost("/Islem", {}, {.showLoading = true});
        // The overlay must be up before the alert is opened, so that the alert lies above it.
        QTRY_COMPARE(katmanlar().size(), 1);
        QwDialogs dialogs;
        auto uyari = dialogs.showAlert(nullptr, QStringLiteral("Bilgi"), QStringLiteral("üstteki uyarı"), false);
        QTRY_COMPARE(uyarilar().size(), 1);
        // First page, overlay, alert. When the call ends the middle route has to go, so popping
        // the top one would remove the alert instead.
        QCOMPARE(nav->routeCount(), 3);

        QCOMPARE(QCoro::waitFor(std::move(cagri)).Sonuc, 1);
        QTRY_VERIFY(katmanlar().isEmpty());
        QCOMPARE(uyarilar().size(), 1); // the alert above it stays
        QCOMPARE(nav->routeCount(), 2);

        QwAlertDialog *dlg = uyarilar().front();
        QCOMPARE(dlg->titleLabel()->text(), QStringLiteral("Bilgi"));
        QCOMPARE(dlg->messageLabel()->text(), QStringLiteral("üstteki uyarı"));
        QTest::mouseClick(dlg->button("tamam"), Qt::LeftButton);
        // Pressing "tamam" answers true, unlike the closes without a button in the next test.
        QVERIFY(QCoro::waitFor(std::move(uyari)));
        QCOMPARE(nav->routeCount(), 1);
        QVERIFY(anaSayfa && anaSayfa->isVisible());
    }

    void questionAnswersAndOtherClosesGiveFalse_data()
    {
        QTest::addColumn<QString>("dugme"); // "": closed without a button
        QTest::addColumn<bool>("soru");
        QTest::addColumn<bool>("beklenen");
        QTest::newRow("evet") << "evet" << true << true;
        QTest::newRow("hayir") << "hayir" << true << false;
        QTest::newRow("closed without a button") << "" << true << false;
        // Uses a plain alert, so the false comes from the pop and not from a "hayir" answer.
        QTest::newRow("popped by its navigator") << "pop" << false << false;
    }
    void questionAnswersAndOtherClosesGiveFalse()
    {
        QFETCH(QString, dugme);
        QFETCH(bool, soru);
        QFETCH(bool, beklenen);
        QwDialogs dialogs;
        auto cevap = dialogs.showAlert(anaSayfa, QString(), QStringLiteral("Silinsin mi?"), soru);
        QTRY_COMPARE(uyarilar().size(), 1);
        QwAlertDialog *dlg = uyarilar().front();
        QVERIFY(!dlg->titleLabel()); // the empty title shows no title line
        // A question offers "evet" and no "tamam"; a plain alert the reverse.
        QCOMPARE(bool(dlg->button("evet")), soru);
        QCOMPARE(bool(dlg->button("tamam")), !soru);
        if (dugme == "pop") {
            QVERIFY(nav->pop());
        } else if (dugme.isEmpty()) {
            // A click beside it does not close an alert (Escape answers "hayir") ...
            QTest::mouseClick(dlg, Qt::LeftButton, {}, QPoint(2, 2));
            QVERIFY(dlg->isVisible());
            // ... the window closing it does, without an answer.
            dlg->close();
        } else {
            QTest::mouseClick(dlg->button(dugme), Qt::LeftButton);
        }
        // Each way of closing has to finish the task, otherwise this wait would not return.
        QCOMPARE(QCoro::waitFor(std::move(cevap)), beklenen);
        QCOMPARE(nav->routeCount(), 1);
    }

    void pagesArePushedAndPoppedWithTheirResult()
    {
        auto *ikinci = new QLabel(QStringLiteral("ikinci"));
        // The task stays pending while the page is open and yields the value handed to pop, here
        // {"SECILEN": 5}.
        auto sonuc = Ortak::navPush(anaSayfa, ikinci);
        QCOMPARE(nav->topPage(), ikinci);
        QCOMPARE(navigatorKey().currentContext(), ikinci);
        QVERIFY(nav->pop(Json{{"SECILEN", 5}}));
        QCOMPARE(QCoro::waitFor(std::move(sonuc)), (Json{{"SECILEN", 5}}));
        QCOMPARE(nav->topPage(), anaSayfa.data());
        QVERIFY(!nav->pop()); // the first page stays
        QVERIFY(anaSayfa);
        // A context in no navigator: nothing is pushed, the page is dropped.
        QWidget yalniz;
        // Watches the page, which has no parent, so that its deletion can be seen.
        QPointer<QLabel> sahipsiz = new QLabel;
        // The task still completes, with a null Json as its result.
        QCOMPARE(QCoro::waitFor(Ortak::navPush(&yalniz, sahipsiz)), Json());
        QTRY_VERIFY(!sahipsiz);
    }
};

// The moc include below is needed because a Q_OBJECT class is declared in a .cpp.
QEV_TEST_CLASS(YuklemeKatmaniTest)
#include "yuklemekatmanitest.moc"
