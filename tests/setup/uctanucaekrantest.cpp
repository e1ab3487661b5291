// A newcomer's first minutes, driven through the windows as a person would: a fresh
// machine starts on the first set-up, the demo tab binds it to the demo server of
// tools/demo-server and fills the tables, the login that follows is filled from the
// remembered demo user, and the home screen opens with the sample company's customers
// and items in the database and its pages on the tiles.
#include "classes/baslangic.h"
#include "basma.h"
#include "classes/qevsqlite.h"
#include "classes/senkronkilidi.h"
#include "demosunucu.h"
#include "main/lumar.h"
#include "pages/anasayfa/anasayfapage.h"
#include "pages/kullanici_islemleri/girispage.h"
#include "pages/kurulum/ilkkurlumpage.h"
#include "pages/sync/syncpage.h"
#include "qevtestregistry.h"
#include "setupfixture.h"
#include "ui/qwbutton.h"
#include "ui/qwnavigator.h"
#include "ui/qwsmallcard.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {
int ekranSatirSayisi(const char *tablo)
{
    auto r = QevSqlite::query(std::string("select count(*) as N from ") + tablo, {});
    return r && !r->empty() ? int((*r)[0]["N"].get<qint64>()) : -1;
}
} // namespace

class UctanUcaEkranTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> sunucu;
    std::unique_ptr<RestDouble> merkez;

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        dizin = std::make_unique<QTemporaryDir>();
        sunucu = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(sunucu->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
        merkez = std::make_unique<RestDouble>();
        QVERIFY(SetupFixture::deploymentYaz(SetupFixture::deployment(sunucu->adres(), merkez->baseUrl())));
    }
    void cleanup()
    {
        merkez.reset();
        sunucu.reset();
        dizin.reset();
        env.reset();
        AnasayfaPage::unut();
        SenkronKilidi::unut();
    }

    void ilkKurulumdanAnasayfaya()
    {
        // A fresh machine starts on the first set-up.
        const Baslangic::Sonuc baslangic = QCoro::waitFor(Baslangic::calistir(QStringLiteral("tr")));
        QVERIFY2(baslangic.ilkEkran.has_value(), qPrintable(baslangic.hata));
        QCOMPARE(*baslangic.ilkEkran, Baslangic::IlkEkran::IlkKurulum);
        Lumar kok;
        kok.navigator()->setSayfaGecisi(false);
        kok.resize(480, 800);
        kok.show();
        QVERIFY(QTest::qWaitForWindowExposed(&kok));
        auto *kurulum = qobject_cast<IlkKurlumPage *>(kok.navigator()->topPage());
        QVERIFY(kurulum);

        // The demo tab: an e-mail address and the confirmation.
        QCOMPARE(Basma::sekme(kurulum->sekmeler(), 1), QString());
        QTest::keyClicks(kurulum->ePostaInput(), QStringLiteral("ali@ornek.com.tr"));
        QTest::mouseClick(kurulum->onaylaButonu(), Qt::LeftButton);

        // The login alone once the demo company is in.
        QVERIFY(QTest::qWaitFor([&] { return qobject_cast<GirisPage *>(kok.navigator()->topPage()) != nullptr; },
                                60000));
        QCOMPARE(kok.navigator()->pageCount(), 1);
        QCOMPARE(sunucu->veritabani().demoTalepleri().size(), size_t(1));
        auto *giris = qobject_cast<GirisPage *>(kok.navigator()->topPage());
        auto *ad = giris->findChild<QLineEdit *>(QStringLiteral("kullaniciAdi"));
        auto *sifre = giris->findChild<QLineEdit *>(QStringLiteral("sifre"));
        QVERIFY(ad && sifre);
        // The remembered demo user fills the inputs a moment after the screen opens.
        QTRY_COMPARE(ad->text(), QStringLiteral("demo"));
        QVERIFY(!sifre->text().isEmpty());

        // The login button leads to the home screen, with nothing beneath it.
        auto *buton = giris->findChild<QwButton *>(QStringLiteral("girisButonu"));
        QVERIFY(buton);
        QTest::mouseClick(buton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AnasayfaPage *>(kok.navigator()->topPage()), 20000);
        QCOMPARE(kok.navigator()->pageCount(), 1);
        auto *ana = qobject_cast<AnasayfaPage *>(kok.navigator()->topPage());

        // The sample company is in the tables.
        const int cariler = int(sunucu->veritabani().kayitlar("cari").size());
        const int urunler = int(sunucu->veritabani().kayitlar("malzeme").size());
        QVERIFY(cariler > 0 && urunler > 0);
        QCOMPARE(ekranSatirSayisi("M_CLCARD"), cariler);
        QCOMPARE(ekranSatirSayisi("M_ITEMS"), urunler);
        QVERIFY(ekranSatirSayisi("M_ITEM_UNIT") > 0);
        QVERIFY(ekranSatirSayisi("M_ITEM_PRICE_LIST") > 0);

        // Its page list is on the tiles: the synchronisation page opens from its tile.
        auto *senkron = ana->findChild<QwSmallCard *>(QStringLiteral("kart_SyncPage"));
        QVERIFY(senkron);
        QVERIFY(ana->findChild<QwSmallCard *>(QStringLiteral("kart_girisPage")));
        QTest::mouseClick(senkron, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<SyncPage *>(kok.navigator()->topPage()));
        QCOMPARE(kok.navigator()->pageCount(), 2);
    }
};

QEV_TEST_CLASS(UctanUcaEkranTest)
#include "uctanucaekrantest.moc"
