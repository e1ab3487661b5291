#include "../stockcount/stockcountfixture.h"
#include "classes/qevrotalar.h"
#include "kayitlikok.h"
#include "pages/sayim/market/marketanasayfapage.h"
#include "pages/sayim/seri_lot/serilotsayimpage.h"
#include "pages/stok/fiyat_kontrol/fiyatkontrolpage.h"
#include "qevtestregistry.h"

#include <QToolButton>

using namespace sayimtest;

// The market home: its tiles by the user's AUTH_ID, where each tile leads, and the
// routes that open the market screens.
class MarketAnasayfaTest : public QObject
{
    Q_OBJECT
    SayimMakinesi m;
    KayitliKok kok;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m.ac());
        kok.itilen.clear();
        QevRotalar::setKok(&kok);
    }
    void cleanup()
    {
        QevRotalar::kokuBirak(&kok);
        m.kapat();
    }

    // A manager sees six tiles; any other user (also one without AUTH_ID) the first four.
    void tilesFollowTheUser_data()
    {
        QTest::addColumn<QString>("kullanici");
        QTest::addColumn<int>("sayi");
        QTest::newRow("manager") << R"({"ID":5,"AUTH_ID":1})" << 6;
        QTest::newRow("sales clerk") << R"({"ID":6,"AUTH_ID":3})" << 4;
        QTest::newRow("no AUTH_ID") << R"({"ID":7})" << 4;
    }
    void tilesFollowTheUser()
    {
        QFETCH(QString, kullanici);
        QFETCH(int, sayi);
        QVERIFY(Ortam::kullaniciGir(Json::parse(kullanici.toStdString())));
        auto *p = m.goster(new MarketAnasayfaPage);
        const QStringList hepsi{"/SayimPage", "/SayimListesiPage", "/FiyatKontrolPage", "/SayilmayanUrunlerPage",
                                "depoStokSifirla", "/seriLotSayimPage"};
        QStringList gorunen;
        for (QToolButton *b : p->dugmeler())
            gorunen << b->objectName();
        QCOMPARE(gorunen, hepsi.mid(0, sayi));
        QCOMPARE(p->dugmeler()[0]->text(), Static::getLangData("sayim"));
        QCOMPARE(p->dugmeler()[2]->text(), Static::getLangData("fiyat_kontrol"));
        if (sayi == 6)
            QCOMPARE(p->dugmeler()[5]->text(), QStringLiteral("Seri-lot sayım"));
        // Decided when the screen is made: another user later changes nothing here.
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 8}, {"AUTH_ID", sayi == 6 ? 3 : 1}}));
        QCOMPARE(int(p->dugmeler().size()), sayi);
    }

    // Route tiles push their routes; the reset tile starts the warehouse stock reset
    // (which asks for the warehouse) and does not wait for it.
    void tilesLead()
    {
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 5}, {"AUTH_ID", 1}, {"WAREHOUSE_REF", 0}}));
        auto *p = m.goster(new MarketAnasayfaPage);
        for (QToolButton *b : p->dugmeler())
            if (b->objectName() != QLatin1String("depoStokSifirla"))
                QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(kok.itilen, (QStringList{"/SayimPage", "/SayimListesiPage", "/FiyatKontrolPage",
                                          "/SayilmayanUrunlerPage", "/seriLotSayimPage"}));
        m.dialogs->cevapla(-1);
        p->kutuAc(p->kutular()[4]);
        QVERIFY(m.bekle([&] { return !m.cagrilar("radio").empty(); }));
        QCOMPARE(m.cagrilar("radio")[0].baslik, QStringLiteral("Lütfen depo seçiniz"));
    }

    // The routes of the market screens open them from the page table.
    void routesOpenTheMarketScreens()
    {
        std::unique_ptr<QWidget> market(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/MarketPage")));
        QVERIFY(qobject_cast<MarketAnasayfaPage *>(market.get()));
        std::unique_ptr<QWidget> fiyat(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/FiyatKontrolPage")));
        QVERIFY(qobject_cast<FiyatKontrolPage *>(fiyat.get()));
        std::unique_ptr<QWidget> seri(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/seriLotSayimPage")));
        QVERIFY(qobject_cast<SeriLotSayimPage *>(seri.get()));
        const std::vector<QString> tablo = QwSayfaTablosu::rotaTablosu();
        QVERIFY(std::find(tablo.begin(), tablo.end(), QStringLiteral("/MarketPage")) != tablo.end());
    }
};

QEV_TEST_CLASS(MarketAnasayfaTest)
#include "marketanasayfatest.moc"
