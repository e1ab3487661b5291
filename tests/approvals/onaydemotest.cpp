// The approvals against the demo server, signed in as the sample company's manager: an
// order of today sent to the superior, judged in its detail with cost and profit and
// approved; the sample transfer proposals listed until one is approved. The same screens
// render to PNG into the folder of QEV_EKRAN_GORUNTUSU_DIZINI (else a temporary one).
#include "../demo/demooturumu.h"
#include "basma.h"
#include "ekrangoruntusu.h"
#include "classes/ortak.h"
#include "classes/qevnavigatorkey.h"
#include "classes/static.h"
#include "pages/belge_islemleri/belge_detay_online/belgedetayonlinepage.h"
#include "pages/onaylama/belgedetaysistempage.h"
#include "pages/onaylama/onaylamapage.h"
#include "pages/onaylama/siparisonaylamapage.h"
#include "pages/onaylama/transferonaylamapage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/qwnavigator.h"
#include "ui/qwslidablelistview.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The signals and counters of the demo session stay behind the screen here: each test pushes a
// page on the navigator that init shows, acts through clicks and presses, and then waits for the
// page to finish its own loading before it looks. Since init and cleanup run around each test, the
// expected counts (one order, two transfer proposals) hold only if a decision taken in one test
// does not carry over into the session of the next.
class OnayDemoTest : public QObject, private DemoOturumu
{
    Q_OBJECT

    std::unique_ptr<QevTestDialogService> dialogs;
    // Owned here, while navigatorKey() is only attached to the raw pointer; hence the detach in
    // cleanup before the reset.
    std::unique_ptr<QwNavigator> nav;

    // Keeps the event loop running while it tests the condition, so replies and page changes can
    // arrive, and gives false after 5 seconds. The condition runs many times and must not change
    // anything.
    template <class F>
    static bool bekle(F kosul)
    {
        return QTest::qWaitFor(kosul, 5000);
    }
    // A missing label gives an empty string, the same as a label with no text. A test that a line
    // is absent therefore has to use findChild, as the check of altSatir3 below does.
    static QString metin(QWidget *w, const char *ad)
    {
        auto *l = w->findChild<QLabel *>(QString::fromLatin1(ad));
        return l ? l->text() : QString();
    }

private Q_SLOTS:
    void init()
    {
        QString hata;
        QVERIFY2(uygulamaAc(&hata), qPrintable(hata));
        QVERIFY(Static::dilDosyasiYukle(QStringLiteral("tr")));
        // The manager of the sample company.
        const Json yonetici = istemci->apiGet(QStringLiteral("/NoAuth/Personeller")).veri()[2];
        // The manager is taken by position, the third of the list. This check stops the test at
        // once if the order of the staff changes, instead of running on with another user's
        // rights.
        QCOMPARE(yonetici["AUTH_ID"], Json(1));
        // Waited for, so that the user is stored before a page is made that may read it.
        QVERIFY(QCoro::waitFor(QevLocalStorage().setLocalStorageString(QStringLiteral("personel"),
                                                                       toQString(yonetici.dump()))));
        dialogs = std::make_unique<QevTestDialogService>();
        nav = std::make_unique<QwNavigator>();
        // Gives topPage() a widget from which the tests push their first page.
        nav->setRootPage(new QWidget);
        nav->resize(480, 800);
        nav->show();
        navigatorKey().attach(nav.get());
    }
    void cleanup()
    {
        // Detached while the navigator still exists, so the key is never left with a pointer to a
        // deleted one. The rest is taken down in the reverse order of init.
        navigatorKey().detach(nav.get());
        nav.reset();
        dialogs.reset();
        demoKapat();
    }

    void anOrderIsSentOnJudgedAndApproved()
    {
        auto *liste = new SiparisOnaylamaPage;
        [[maybe_unused]] auto t = Ortak::navPush(nav->topPage(), liste);
        QVERIFY(bekle([&] { return liste->satirlar().size() == 1; }));
        QwSlidableListView *satir = liste->satirlar()[0];
        QCOMPARE(metin(satir, "altSatir2"), QStringLiteral("SIP-ERP-0001"));
        QCOMPARE(metin(satir, "altSatir1"), QStringLiteral("Ahmet Yılmaz - Merkez Depo"));
        QVERIFY(!satir->findChild<QLabel *>(QStringLiteral("altSatir3")));

        // Sent to the superior: the row tells to whom.
        QSignalSpy yuklendi(liste, &SiparisOnaylamaPage::yuklendi);
        // The spy stands before the press, so the reload cannot slip by unseen. Button 2 sends the
        // order on; 0 and 1 are approve and reject.
        QCOMPARE(Basma::bas(satir->endButtons()[2]), QString());
        QVERIFY(yuklendi.wait(5000));
        QCOMPARE(dialogs->cagrilar(QStringLiteral("alert")).back().metin, Static::getLangData("talep_gonderildi"));
        // The row is fetched anew from the list, because the pointer taken before the reload may
        // belong to a row that has since been replaced.
        QCOMPARE(metin(liste->satirlar()[0], "altSatir3"), QStringLiteral("(Elif Demir Onay bekliyor)"));

        // The detail: the tea sold under its defined price (and its discount line), the
        // coffee at a loss.
        QTest::mouseClick(liste->satirlar()[0]->child(), Qt::LeftButton);
        // The wait ends only when the top page really is of this type, which is what makes the
        // static_cast after it valid.
        QVERIFY(bekle([&] { return qobject_cast<BelgeDetaySistemPage *>(nav->topPage()); }));
        auto *detay = static_cast<BelgeDetaySistemPage *>(nav->topPage());
        QVERIFY(bekle([&] { return detay->tablo()->rowCount() == 3; }));
        // The judgement of a line is read from the user role of its first cell: "error" for the
        // tea in row 0, "cancel" for the coffee in row 2. Row 1 is the discount line.
        QCOMPARE(detay->tablo()->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("error"));
        QCOMPARE(detay->tablo()->item(2, 0)->data(Qt::UserRole).toString(), QStringLiteral("cancel"));
        QCOMPARE(detay->tablo()->item(0, 1)->text(), QStringLiteral("Rize Çayı 1000 gr"));
        const double maliyet = detay->maliyet()["ToplamMaliyet"].get<double>();
        const double gelir = detay->maliyet()["ToplamTutar"].get<double>();
        // Without this, a reply with zero cost and zero income would pass the profit check too, as
        // 0 equals 0 - 0.
        QVERIFY(maliyet > 0 && gelir > 0);
        QCOMPARE(detay->maliyet()["ToplamKarTutari"].get<double>(), gelir - maliyet);

        // Approved from the detail: it closes, and the proposals no longer hold the order.
        QCOMPARE(Basma::bas(detay->kararCubugu()->findChild<QPushButton *>(QStringLiteral("onaylaButonu"))), QString());
        // The same spy serves again: wait() needs an emission after it is called, so the reload
        // from the sending cannot satisfy it.
        QVERIFY(yuklendi.wait(5000));
        QCOMPARE(nav->topPage(), static_cast<QWidget *>(liste));
        QVERIFY(bekle([&] { return liste->satirlar().isEmpty(); }));
    }

    void screensToPng()
    {
        // The folder is removed when this function ends, so pictures written there do not outlive
        // the test.
        QTemporaryDir gecici;
        auto yol = [&](const char *ad) { return ekrangoruntusu::yol(gecici.path(), ad); };
        auto *hub = new OnaylamaPage;
        [[maybe_unused]] auto h = Ortak::navPush(nav->topPage(), hub);
        // No wait is needed here, since the hub chooses its tiles when it is made and not from a
        // later reply.
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), yol("onaylama.png")));
        auto *liste = new SiparisOnaylamaPage;
        [[maybe_unused]] auto l = Ortak::navPush(hub, liste);
        QVERIFY(bekle([&] { return liste->satirlar().size() == 1; }));
        // Opened towards its end side so that the buttons show in the picture, then closed again
        // before the click that opens the detail.
        liste->satirlar()[0]->ac(QwSlidableListView::Taraf::Son);
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), yol("siparis-onaylama.png")));
        liste->satirlar()[0]->kapat();
        QTest::mouseClick(liste->satirlar()[0]->child(), Qt::LeftButton);
        QVERIFY(bekle([&] { return qobject_cast<BelgeDetaySistemPage *>(nav->topPage()); }));
        auto *detay = static_cast<BelgeDetaySistemPage *>(nav->topPage());
        QVERIFY(bekle([&] { return detay->tablo()->rowCount() > 0; }));
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), yol("siparis-detayi.png")));
        QCOMPARE(Basma::sekme(detay->sekmeler(), 2), QString());
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), yol("siparis-detayi-belge.png")));
        // Takes the detail off, so that the transfer page is pushed from the order list as the top
        // page.
        nav->pop();
        auto *transfer = new TransferOnaylamaPage;
        [[maybe_unused]] auto t = Ortak::navPush(liste, transfer);
        QVERIFY(bekle([&] { return transfer->satirlar().size() == 2; }));
        QVERIFY(ekrangoruntusu::kaydet(nav.get(), yol("transfer-onaylama.png")));
    }

    void transferProposalsAreListedUntilApproved()
    {
        auto *liste = new TransferOnaylamaPage;
        [[maybe_unused]] auto t = Ortak::navPush(nav->topPage(), liste);
        QVERIFY(bekle([&] { return liste->fisler().satirSayisi() == 2; }));
        // A copy, so it still holds the first proposal after the list has been fetched again and
        // can be compared at the end.
        const Json ilk = liste->fisler().satir(0);
        QCOMPARE(ilk["DESTSTATUS"], Json(1));
        // The proposal opens in the ERP detail, which offers the approval.
        QTest::mouseClick(liste->satirlar()[0], Qt::LeftButton);
        QVERIFY(bekle([&] { return qobject_cast<BelgeDetayOnlinePage *>(nav->topPage()); }));
        auto *detay = static_cast<BelgeDetayOnlinePage *>(nav->topPage());
        // Checked before the press, because the button pointer may be null when the detail offers
        // no approval.
        QVERIFY(detay->onaylaButonu());
        QSignalSpy yuklendi(liste, &TransferOnaylamaPage::yuklendi);
        QCOMPARE(Basma::bas(detay->onaylaButonu()), QString());
        QVERIFY(yuklendi.wait(5000));
        QCOMPARE(nav->topPage(), static_cast<QWidget *>(liste));
        // Approved, it is no proposal any more.
        QCOMPARE(liste->fisler().satirSayisi(), size_t(1));
        // The count falling from 2 to 1 does not tell which one went; the differing reference
        // shows that it was the approved one.
        QVERIFY(liste->fisler().satir(0)["LOGICALREF"] != ilk["LOGICALREF"]);
    }
};

QEV_TEST_CLASS(OnayDemoTest)
#include "onaydemotest.moc"
