// The quote board against the demo server, signed in as the field salesman: the sample
// quotes over the columns, and a sample quote converted into an order, which the server
// then keeps as converted and the board no longer lists.
#include "../demo/demoekrani.h"
#include "../demo/demooturumu.h"
#include "classes/baserepository.h"
#include "classes/qevalan.h"
#include "classes/qevnavigatorstate.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "pages/teklif/tekliffislerianasayfapage.h"
#include "qevtestregistry.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

// Follows one sample quote through the whole client: the board loads from the demo server, the
// quote opens in the order editor, the editor is closed with a result, and the board reloads
// without it. Each step waits for the previous one, through the board's yuklendi signal or the
// editor's appearance. The last check bypasses the screen and asks the server directly.
class TeklifDemoEkranTest : public QObject, private DemoOturumu, private DemoEkrani
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QString hata;
        QVERIFY2(uygulamaAc(&hata), qPrintable(hata));
        QVERIFY(Static::dilDosyasiYukle(QStringLiteral("tr")));
        // The tables must exist before the customer can be inserted, and the screen opens only
        // after both. waitFor blocks until the coroutine ends.
        QVERIFY(QCoro::waitFor(Sync().veritabaniHazirla(false)));
        // The customer of the sample quote, as the customer download stores it.
        QVERIFY(BaseRepository("M_CLCARD").insertOrUpdate(Json{{"LOGICALREF", 501}, {"CODE", "120.01.001"},
                                                                {"DEFINITION_", "Kaya Market Ltd. Şti."}}));
        ekranAc();
    }
    // The screen closes before the demo session it works on.
    void cleanup()
    {
        ekranKapat();
        demoKapat();
    }

    void sampleQuoteBecomesAnOrder()
    {
        auto *p = new TeklifFisleriAnasayfaPage;
        QSignalSpy yuklendi(p, &TeklifFisleriAnasayfaPage::yuklendi);
        nav->push(p);
        QVERIFY(yuklendi.wait(5000));
        // Six quotes in all, three of them in stage -1. The check after the conversion expects
        // that three to become two.
        for (const auto &[asama, adet] : {std::pair{-1, 3}, std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 1}})
            QCOMPARE(p->kartlar(asama).size(), adet);

        Json teklif;
        // If no row has this ref, teklif stays null and the is_object check stops the test before
        // the conversion.
        for (size_t i = 0; i < p->durum1().satirSayisi(); ++i)
            if (const Json t = p->durum1().satir(i); QevAlan::tamSayi(t, "LOGICALREF") == 90001)
                teklif = t;
        QVERIFY(teklif.is_object());
        // Held, not awaited: the test itself waits for the editor and later closes it.
        [[maybe_unused]] auto donusum = p->teklifDuzenle(teklif, 1);
        QVERIFY(QTest::qWaitFor([&] { return nav->findChild<FaturaFisIslemleriPage *>() != nullptr; }, 5000));
        // The open editor has written the quote's two lines to the local table under ORDFICHEREF
        // -1, now with TRCODE 1.
        const auto satirlar =
            BaseRepository("M_ORDER_LINE").execRawQuerySelect("select * from M_ORDER_LINE where ORDFICHEREF = -1 and CLIENTREF = 501");
        QVERIFY(satirlar);
        QCOMPARE(satirlar->size(), size_t(2));
        QCOMPARE(QevAlan::tamSayi(satirlar->front(), "TRCODE"), std::optional<qint64>(1));

        yuklendi.clear();
        QVERIFY(QevNavigatorState::of(nav->findChild<FaturaFisIslemleriPage *>())->pop(Json{{"islem", 1}}));
        // The spy's wait counts only signals that arrive while it waits, so this one is the reload
        // after the editor closed.
        QVERIFY(yuklendi.wait(5000));
        QCOMPARE(p->kartlar(-1).size(), 2);
        istemci->kullaniciId = 2;
        const QString anahtar = istemci->token(QStringLiteral("ahmet"), QStringLiteral("ahmet123"));
        const Json donusenler =
            istemci->apiPost(QStringLiteral("/belge/teklifListesi"), {{"statusList", "[4]"}}, anahtar).veri();
        // Converted quotes are found under status 4, so the list is searched for this ref together
        // with WFSTATUS -101.
        bool var = false;
        for (const Json &t : donusenler)
            var = var || (t["LOGICALREF"] == Json(90001) && t["WFSTATUS"] == Json(-101));
        QVERIFY(var);
    }
};

QEV_TEST_CLASS(TeklifDemoEkranTest)
#include "teklifdemoekrantest.moc"
