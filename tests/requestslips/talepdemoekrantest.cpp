// The request slip screens against the demo server, signed in as the field salesman: the
// list of today's slips, a slip's lines switched and deleted on the server, a new slip
// confirmed and found in the list again.
#include "../demo/demoekrani.h"
#include "basma.h"
#include "../demo/demooturumu.h"
#include "classes/qevalan.h"
#include "pages/talep/talepfislistepage.h"
#include "pages/talep/talepfisyonetimpage.h"
#include "pages/talep/talepurungirisi.h"
#include "qevtestregistry.h"

#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <memory>

// QObject must stay the first base, as moc requires. The client, token, navigator and dialogs used
// below come from the two private bases.
class TalepDemoEkranTest : public QObject, private DemoOturumu, private DemoEkrani
{
    Q_OBJECT

    template <class F>
    static bool bekle(F kosul)
    {
        // Runs the event loop until the condition holds, and returns false after five seconds, so
        // callers wrap it in QVERIFY.
        return QTest::qWaitFor(kosul, 5000);
    }
    // Looked up afresh on each call, and null while no editor is open.
    TalepFisYonetimPage *editor() const { return nav->findChild<TalepFisYonetimPage *>(); }

private Q_SLOTS:
    void init()
    {
        QString hata;
        QVERIFY2(uygulamaAc(&hata), qPrintable(hata));
        ekranAc();
    }
    void cleanup()
    {
        // Closes in the reverse order of init: the screen first, then the demo session.
        ekranKapat();
        demoKapat();
    }

    // Asks the server itself, so the checks do not rest on the editor's own copy. Qt Test does not
    // run it as a test, because it takes an argument. It needs tok to be set.
    Json sunucudakiSatirlar(qint64 fis)
    {
        return istemci->apiPost(QStringLiteral("/Belge/FisbazliTalepHareketleri"), {{"fisID", QString::number(fis)}}, tok)
            .veri();
    }

    void slipsFlowThroughTheServer()
    {
        istemci->kullaniciId = 2;
        tok = istemci->token(QStringLiteral("ahmet"), QStringLiteral("ahmet123"));
        QVERIFY(!tok.isEmpty());
        auto *liste = new TalepFisListePage;
        // The navigator and page are parameters, not captures: a coroutine keeps its parameters,
        // while captures would go with the temporary lambda.
        [](QwNavigator *n, QWidget *w) -> QCoro::Task<void> { co_await n->push(w); }(nav.get(), liste);
        QVERIFY(bekle([&] { return liste->satirlar().size() == 3; }));

        // Slip 1: its first line approved and its second deleted on the server, then sent.
        QTest::mouseClick(liste->satirWidgetlari()[0], Qt::LeftButton);
        QVERIFY(bekle([&] { return editor() && editor()->durum().satirlar.size() == 2; }));
        // Turns null when the editor is deleted, which is how the test later sees that it has
        // closed.
        QPointer<TalepFisYonetimPage> e = editor();
        QCoro::waitFor(e->durumDegistir(e->durum().satirlar[0].toJson()));
        QCOMPARE(sunucudakiSatirlar(1)[0]["STATUS"], Json(1));
        // Set before the call, since deleting a line asks first and waitFor returns only when the
        // whole task is done.
        dialogs->cevapla(true);
        QCoro::waitFor(e->detaySil(e->durum().satirlar[1].toJson()));
        QCOMPARE(sunucudakiSatirlar(1).size(), size_t(1));
        QCoro::waitFor(e->fisOnayla());
        QVERIFY(bekle([&] { return e.isNull(); }));
        QVERIFY(dialogs->cagrilar(QStringLiteral("alert")).size() == 1); // the question only

        // A new slip with one line.
        QCOMPARE(Basma::bas(liste->ekleButonu()), QString());
        QVERIFY(bekle([&] { return editor() != nullptr; }));
        e = editor();
        const Json urun{{"LOGICALREF", 1002}, {"UNITLINEREF", 1}, {"UNITSETREF", 1}, {"NAME", "Türk Kahvesi 100 gr"},
                        {"UNITLINE_NAME", "ADET"}};
        QCoro::waitFor(e->urunGirisi()->detayEkle(urun, 3));
        QCoro::waitFor(e->fisOnayla());
        QVERIFY(bekle([&] { return e.isNull(); }));
        // The list reloads after the confirmation; the new slip comes last, at index 3.
        QVERIFY(bekle([&] { return liste->satirlar().size() == 4; }));
        const Json yeni = liste->satirlar()[3];
        QCOMPARE(QevAlan::tamSayi(yeni, "SOURCEINDEX"), std::optional<qint64>(1));
        // A missing reference becomes -1 here, so the lookup still runs and the line checks
        // decide.
        const Json satirlar = sunucudakiSatirlar(QevAlan::tamSayi(yeni, "LOGICALREF").value_or(-1));
        QCOMPARE(satirlar.size(), size_t(1));
        QCOMPARE(satirlar[0]["ITEMREF"], Json(1002));
        QCOMPARE(satirlar[0]["AMOUNT"], Json(3.0));
    }
};

QEV_TEST_CLASS(TalepDemoEkranTest)
#include "talepdemoekrantest.moc"
