// The save of the server settings form and the demo set-up against the demo server of
// tools/demo-server on loopback: the device ends bound to it, with its sample company's
// data in the tables and the login remembered.
#include "business/bllcarikart.h"
#include "basma.h"
#include "business/bllkullanici.h"
#include "business/bllrememberacc.h"
#include "business/bllservisbilgisi.h"
#include "classes/baserepository.h"
#include "classes/senkronkilidi.h"
#include "classes/yetki.h"
#include "demosunucu.h"
#include "pages/kurulum/ilkkurlumpage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "setupfixture.h"
#include "ui/qwbutton.h"
#include "ui/qwservisayar.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {
int satirSayisi(const char *tablo)
{
    auto r = QevSqlite::query(std::string("select count(*) as N from ") + tablo, {});
    return r && !r->empty() ? int((*r)[0]["N"].get<qint64>()) : -1;
}
} // namespace

class KurulumDemoSunucuTest : public QObject
{
    Q_OBJECT
    SetupFixture fx;
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> sunucu;

private Q_SLOTS:
    void init()
    {
        QVERIFY(fx.ac());
        dizin = std::make_unique<QTemporaryDir>();
        sunucu = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(sunucu->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
    }
    void cleanup()
    {
        sunucu.reset();
        dizin.reset();
        fx.kapat();
        SenkronKilidi::unut();
    }

    // The form keeps the background synchronisation off for as long as it exists.
    void formHoldsTheSynchronisationOff()
    {
        QVERIFY(!SenkronKilidi::tutuluyor());
        auto *form = new QwServisAyar;
        QVERIFY(SenkronKilidi::tutuluyor());
        delete form;
        QVERIFY(!SenkronKilidi::tutuluyor());
    }

    // A user of the server's personnel list: the reset downloads the company again and
    // the login is remembered.
    void saveResetsAndRemembersTheLogin()
    {
        QevTestDialogService dialogs;
        auto *form = new QwServisAyar;
        fx.nav->setRootPage(form);
        QTest::keyClicks(form->kullaniciAdiInput(), QStringLiteral("demo"));
        QTest::keyClicks(form->sifreInput(), QStringLiteral("demo"));
        form->adresInput()->setText(sunucu->adres());
        QTest::mouseClick(form->kaydetButonu(), Qt::LeftButton);
        QVERIFY(bekle([] { return !QwServisAyar::kayitSuruyor(); }, 60000));

        // (asked again once the first answer made the client fetch its token)
        QVERIFY(!sunucu->http().requestsTo(QStringLiteral("/api/sistem/sifirla")).isEmpty());
        auto servisler = BllServisBilgisi().getAll();
        QCOMPARE(int(servisler.value().size()), 1);
        QCOMPARE(servisler.value()[0]["Adres"], Json(toStd(sunucu->adres())));
        QCOMPARE((*QevLocalStorage().storagePersonelGetirMapped())["SLSMAN_USERNAME"], Json("demo"));
        const auto hatirlanan = BllRememberAcc().hatirlananKullanici();
        QVERIFY(hatirlanan);
        QCOMPARE((*hatirlanan)["USER_NAME"], Json("demo"));
        QCOMPARE((*hatirlanan)["PASSWORD"], Json("demo"));
        QCOMPARE(satirSayisi("M_CLCARD"), int(sunucu->veritabani().kayitlar("cari").size()));
        QCOMPARE(satirSayisi("M_ITEMS"), int(sunucu->veritabani().kayitlar("malzeme").size()));
        QVERIFY(!dialogs.cagrilar(QStringLiteral("sifirla")).empty());
        QVERIFY(dialogs.cagrilar(QStringLiteral("alert")).empty() ||
                dialogs.cagrilar(QStringLiteral("alert"))[0].metin != QStringLiteral("Kullanıcı bulunamadı!"));
    }

    // The demo set-up fills the tables from the demo server and prepares the page list.
    void demoSetUpFillsTheTables()
    {
        QVERIFY(SetupFixture::deploymentYaz(SetupFixture::deployment(sunucu->adres(), fx.merkez->baseUrl())));
        QevTestDialogService dialogs;
        auto *page = new IlkKurlumPage;
        fx.nav->setRootPage(page);
        QCOMPARE(Basma::sekme(page->sekmeler(), 1), QString());
        QTest::keyClicks(page->ePostaInput(), QStringLiteral("ali@ornek.com.tr"));
        QTest::mouseClick(page->onaylaButonu(), Qt::LeftButton);
        QVERIFY(bekle([&] { return !page->demoSuruyor(); }, 60000));
        QCOMPARE(sunucu->veritabani().demoTalepleri().size(), size_t(1));
        QCOMPARE(satirSayisi("M_USER"), 1);
        QCOMPARE(satirSayisi("M_SERVICE_INFO"), 1);
        QCOMPARE(satirSayisi("M_CLCARD"), int(sunucu->veritabani().kayitlar("cari").size()));
        QCOMPARE(satirSayisi("M_ITEMS"), int(sunucu->veritabani().kayitlar("malzeme").size()));
        QVERIFY(satirSayisi("M_CLCARD") > 0 && satirSayisi("M_ITEMS") > 0);
        QCOMPARE(satirSayisi("M_PAGE"), 1);
        QVERIFY(!Yetki::sayfalar().empty());
        QCOMPARE(sunucu->http().requestsTo(QStringLiteral("/api/NoAuth/Personeller")).size(), 0);
        QCOMPARE(BllRememberAcc().hatirlananKullanici().value()["USER_NAME"], Json("demo"));
        delete page;
    }
};

QEV_TEST_CLASS(KurulumDemoSunucuTest)
#include "kurulumdemosunucutest.moc"
