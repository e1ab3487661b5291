// The serial/lot counting screen against the demo server, signed in as the field
// salesman: a lot is counted, counted again on top, an unknown code is counted as a
// temporary record of an item and then removed; the list shows the server's state.
#include "classes/baserepository.h"
#include "classes/qevalan.h"
#include "classes/qevnavigatorkey.h"
#include "demooturumu.h"
#include "ui/qwsayfatablosu.h"
#include "pages/sayim/seri_lot/serilotsayimpage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/qwnavigator.h"
#include "ui/qwtextcontroller.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

class DemoSeriLotEkranTest : public QObject, private DemoOturumu
{
    Q_OBJECT

    std::unique_ptr<QevTestDialogService> dialogs;
    std::unique_ptr<QwNavigator> nav;
    std::map<QString, QwSayfaTablosu::SayfaKurucu> oncekiSayfalar;

    static void ara(SeriLotSayimPage *p, const char *kod)
    {
        p->aramaMetni()->setText(QString::fromUtf8(kod));
        QCoro::waitFor(p->seriLotAra());
    }

private Q_SLOTS:
    void init()
    {
        QString hata;
        QVERIFY2(uygulamaAc(&hata), qPrintable(hata));
        // His own warehouse, as the warehouse download leaves it.
        QVERIFY(BaseRepository("M_WAREHOUSE").insertOrUpdate(Json{{"LOGICALREF", 2}, {"NR", 1}, {"NAME", "Araç Deposu 06 ABC 123"}}));
        dialogs = std::make_unique<QevTestDialogService>();
        oncekiSayfalar = QwSayfaTablosu::kurucular();
        QwSayfaTablosu::kurucular()[SeriLotSayimPage::stokListeSayfasi()] = [](const Json &) -> QWidget * {
            return new QWidget;
        };
    }
    void cleanup()
    {
        QwSayfaTablosu::kurucular() = oncekiSayfalar;
        if (nav)
            navigatorKey().detach(nav.get());
        nav.reset();
        dialogs.reset();
        demoKapat();
    }

    void countsFlowThroughTheServer()
    {
        auto *p = new SeriLotSayimPage;
        QSignalSpy yuklendi(p, &SeriLotSayimPage::yuklendi);
        nav = std::make_unique<QwNavigator>();
        nav->setRootPage(p);
        nav->resize(480, 800);
        nav->show();
        navigatorKey().attach(nav.get());
        QVERIFY(QTest::qWaitFor([&] { return yuklendi.count() > 0; }, 5000));
        QCOMPARE(QevAlan::tamSayi(p->secilenDepo(), "NR"), std::optional<qint64>(1));
        QVERIFY(p->sayilanlar().empty());

        ara(p, "LOT-1002-A");
        QCOMPARE(int(p->sayilanlar().size()), 1);
        QCOMPARE(p->satirMetinleri(0),
                 (QStringList{"LOT-1002-A", "Türk Kahvesi 100 gr", "Araç Deposu 06 ABC 123", "Gerçek"}));
        QCOMPARE(p->sayilanlar()[0]["CLIENT_ID"], Json(2));

        // Again: "Var olanın üzerine ekle".
        dialogs->cevapla(2);
        ara(p, "LOT-1002-A");
        QCOMPARE(int(p->sayilanlar().size()), 1);
        QCOMPARE(p->sayilanlar()[0]["MIKTAR"], Json(2.0));

        // A code the ERP does not know: a serial of the item picked.
        dialogs->cevapla(2);
        dialogs->cevapla(Json{{"LOGICALREF", 1003}, {"NAME", "Sızma Zeytinyağı"}, {"AMOUNT", 1}});
        ara(p, "YENI-5");
        QCOMPARE(int(p->sayilanlar().size()), 2);
        QCOMPARE(p->satirMetinleri(1).last(), QStringLiteral("Temp"));
        QCOMPARE(p->sayilanlar()[1]["URUN_ADI"], Json("Sızma Zeytinyağı"));
        ara(p, "YENI-5");
        QCOMPARE(dialogs->cagrilar(QStringLiteral("alert")).back().metin, QStringLiteral("Temp olarak kayıt bulunmaktadır"));

        dialogs->cevapla(true);
        QCoro::waitFor(p->listedenKaldir(1));
        QCOMPARE(int(p->sayilanlar().size()), 1);
    }
};

QEV_TEST_CLASS(DemoSeriLotEkranTest)
#include "demoserilotekrantest.moc"
