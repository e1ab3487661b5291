// The home screen of each sample user against the demo server: his page list comes down
// as the synchronisation brings it, and every page of his rights whose screen the program
// has gets a tile under a tab, with an icon the icon table knows.
#include "business/bllsayfa.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "demooturumu.h"
#include "main/lumar.h"
#include "pages/anasayfa/anasayfapage.h"
#include "qevtestregistry.h"
#include "ui/qwnavigator.h"
#include "ui/qwsmallcard.h"

#include <QCoroTask>
#include <QTest>
#include <memory>

class DemoAnasayfaTest : public QObject, private DemoOturumu
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        AnasayfaPage::unut();
        Yetki::unut();
        demoKapat();
    }

    void everyPageOfHisRightsHasATile_data()
    {
        QTest::addColumn<int>("sira");
        QTest::addColumn<QStringList>("gerekenler"); // pages his work needs, at least
        QTest::newRow("yonetici") << 0 << QStringList{"SiparisOnaylamaPage", "SayimPage", "MarketPage", "Musteri360Page",
                                                     "DinamikSayfalarPage", "ZiyaretAnasayfaPage", "TupGazIslemAnasayfaPage"};
        QTest::newRow("ahmet") << 1 << QStringList{"MusteriListePage", "RotaPage", "ZiyaretAnasayfaPage", "SayimPage",
                                                  "Musteri360Page", "TahsilatlarPage", "TupGazIslemAnasayfaPage"};
        QTest::newRow("demo") << 2 << QStringList{"SayimPage", "MarketPage", "DinamikSayfalarPage", "TupGazIslemAnasayfaPage"};
    }
    void everyPageOfHisRightsHasATile()
    {
        QFETCH(int, sira);
        QFETCH(QStringList, gerekenler);
        QString hata;
        QVERIFY2(uygulamaAc(&hata, sira), qPrintable(hata));
        QVERIFY2(sayfaYetkileriniAl(&hata), qPrintable(hata));

        Lumar kok;
        kok.resize(480, 800);
        kok.navigator()->setSayfaGecisi(false);
        kok.show();
        auto *a = new AnasayfaPage;
        kok.pushAndRemoveAll(a);

        QStringList kartli;
        for (const Json &m : Yetki::anaMenuListesi()) {
            const QString c = QString::fromStdString(m.value("PAGE_COMPONENT", std::string()));
            QVERIFY2(Static::menudeGosterilir(m), qPrintable(c + QStringLiteral(": unknown icon")));
            if (!AnasayfaPage::sayfaVar(m))
                continue;
            auto *k = a->findChild<QwSmallCard *>(QStringLiteral("kart_") + c);
            QVERIFY2(k, qPrintable(c + QStringLiteral(": no tile")));
            kartli << c;
        }
        for (const QString &c : gerekenler)
            QVERIFY2(kartli.contains(c), qPrintable(c + QStringLiteral(": not among his tiles")));
    }
};

QEV_TEST_CLASS(DemoAnasayfaTest)
#include "demoanasayfatest.moc"
