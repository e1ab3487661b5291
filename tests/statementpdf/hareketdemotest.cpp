// The customer's recent items, yearly movements and detailed statement against the demo
// server, signed in as the field salesman: what the demo answers serves the screens, and
// the statement comes back from the demo's renderer as a PDF.
#include "../demo/demooturumu.h"
#include "classes/qevalan.h"
#include "classes/qevnavigatorkey.h"
#include "pages/musteri/extre_pdf/musteriextrepdf.h"
#include "pages/musteri/son_islemler/musterimalzemehareketdokumupage.h"
#include "pages/musteri/son_islemler/musterisonislemlerpage.h"
#include "platform/platform.h"
#include "platform/printingservice.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/qwnavigator.h"

#include <QAbstractItemModel>
#include <QCoroTask>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {

// Stands in for the platform's sharing: it keeps the bytes handed to sharePdf() and reports
// success, while printPdf() reports failure and records nothing.
struct AlinanPdf final : PrintingService
{
    // Nothing here clears the list between tests. The check for exactly one PDF relies on no other
    // slot sharing one.
    QList<QByteArray> pdfler;
    QCoro::Task<bool> printPdf(QByteArray, QString) override { co_return false; }
    QCoro::Task<bool> sharePdf(QByteArray pdf, QString) override
    {
        pdfler << pdf;
        co_return true;
    }
};

} // namespace

class HareketDemoTest : public QObject, private DemoOturumu
{
    Q_OBJECT

    std::unique_ptr<QevTestDialogService> dialogs;
    std::unique_ptr<QwNavigator> nav;
    // Held as a shared pointer so that the test can still read the list while the same object is
    // installed as the PrintingService.
    std::shared_ptr<AlinanPdf> pdf = std::make_shared<AlinanPdf>();

private Q_SLOTS:
    // The demo session comes first, and a failure there ends init() with its reason. The navigator
    // gets its root page and is shown before it is attached to the global key, so code that goes
    // through the key finds a working window.
    void init()
    {
        QString hata;
        QVERIFY2(uygulamaAc(&hata), qPrintable(hata));
        dialogs = std::make_unique<QevTestDialogService>();
        nav = std::make_unique<QwNavigator>();
        nav->setRootPage(new QWidget);
        nav->resize(480, 800);
        nav->show();
        navigatorKey().attach(nav.get());
        Platform::install<PrintingService>(pdf);
    }
    void cleanup()
    {
        // The service is global to the process, so the default goes back in before other tests
        // run.
        Platform::install<PrintingService>(PrintingService::desktopDefault());
        // Detaching needs the pointer that nav still holds, so it must come before the reset; the
        // key would otherwise be left with a deleted navigator.
        navigatorKey().detach(nav.get());
        nav.reset();
        dialogs.reset();
        demoKapat();
    }

    void recentItemsServeTheEditor()
    {
        auto *p = new MusteriSonIslemlerPage(501);
        // With the navigator as parent, the page is freed in cleanup() even when a failed QVERIFY
        // leaves the slot before the delete.
        p->setParent(nav.get());
        // qWaitFor keeps the event loop running, which lets the answer arrive, and gives up after
        // five seconds.
        QVERIFY(QTest::qWaitFor([&] { return p->yuklemeSayisi() >= 1; }, 5000));
        const Json &satirlar = p->satirlar();
        QVERIFY(!satirlar.empty());
        for (const Json &s : satirlar) {
            QVERIFY(QevAlan::tamSayi(s, "LOGICALREF").has_value());
            QVERIFY(QevAlan::tamSayi(s, "UNITLINEREF").has_value());
            QVERIFY(!QevAlan::duzMetin(s, "NAME").isEmpty());
            QVERIFY(!QevAlan::deger(s, "DETAILS").empty());
        }
        // Neighbours are compared from index 1, so equal names may follow each other and a single
        // row passes.
        for (size_t i = 1; i < satirlar.size(); ++i)
            QVERIFY(QevAlan::duzMetin(satirlar[i - 1], "NAME") <= QevAlan::duzMetin(satirlar[i], "NAME"));
        // Changing the type must start another load. Waiting for a count of 2 tells the new answer
        // from the rows of the first, and satirlar() is then read afresh.
        p->fisTuruDegistir(7);
        QVERIFY(QTest::qWaitFor([&] { return p->yuklemeSayisi() >= 2; }, 5000));
        QVERIFY(!p->satirlar().empty());
        delete p;

        auto *ozet = new MusteriMalzemeHareketDokumuPage(Json{{"LOGICALREF", 501}, {"DEFINITION_", "Kaya Market"}}, 6);
        ozet->setParent(nav.get());
        QVERIFY(QTest::qWaitFor([&] { return ozet->yuklemeSayisi() >= 1; }, 5000));
        QVERIFY(ozet->ozetTablosu()->model()->rowCount() > 0);
        delete ozet;
    }

    void theDetailedStatementComesBackAsAPdf()
    {
        MusteriExtrePdfGirdisi g;
        g.cari = Json{{"LOGICALREF", 501}, {"CODE", "120.01.001"}, {"DEFINITION_", "Kaya Market Ltd. Şti."}};
        // The single total agrees with itself: Borc 100 less Alacak 0 gives ToplamBakiye 100.
        g.toplamlar = Json::array({Json{{"DovizKisaltma", "TL"}, {"Borc", 100.0}, {"Alacak", 0.0}, {"ToplamBakiye", 100.0}}});
        // waitFor runs the event loop until the export has finished, so the recorded list can be
        // checked straight after it.
        QVERIFY(QCoro::waitFor(MusteriExtrePdf::disaAktar(g, true)));
        QCOMPARE(pdf->pdfler.size(), qsizetype(1));
        QVERIFY(pdf->pdfler[0].startsWith("%PDF"));
        // An export can fail with a message to the user, so the absence of alerts is checked as
        // well as the bytes.
        QVERIFY(dialogs->cagrilar(QStringLiteral("alert")).empty());
    }
};

QEV_TEST_CLASS(HareketDemoTest)
#include "hareketdemotest.moc"
