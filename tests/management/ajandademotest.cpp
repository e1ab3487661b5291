// The agenda against the demo server as the demo user, in real modals: the sample notes
// on the calendar, one of a year back listed under today, a note added with a customer,
// and the pictures of the two screens.
#include "demosunucu.h"
#include "basma.h"
#include "ekrangoruntusu.h"
#include "pages/kullanici_islemleri/ajanda/ajandapage.h"
#include "pages/kullanici_islemleri/ajanda/ajandayonetimpage.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfatablosu.h"
#include "yonetimfixture.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace yonetimtest;

class AjandaDemoTest : public QObject
{
    Q_OBJECT
    TasarimOrtami t;
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> demo;

    void resim(const char *ad) { QVERIFY(ekrangoruntusu::kaydet(t.o.nav.get(), ekrangoruntusu::yol(dizin->path(), ad))); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(t.ac());
        dizin = std::make_unique<QTemporaryDir>();
        demo = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(demo->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
        QVERIFY(calistir(QevLocalStorage().storageServisBilgisiEkle(Json{{"Adres", toStd(demo->adres())}, {"ServisTanimi", "Demo"}})));
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("token", QString())));
        QVERIFY(Ortam::kullaniciGir(Json{{"ID", 3}, {"AUTH_ID", 1}, {"SLSMAN_USERNAME", "demo"}, {"SLSMAN_PASSWORD", "demo"}}));
        t.o.nav->resize(560, 860);
    }
    void cleanup()
    {
        t.kapat();
        demo.reset();
        dizin.reset();
    }

    void theDemoUsersNotes()
    {
        auto *p = qobject_cast<AjandaPage *>(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/AjandaPage")));
        QVERIFY(p);
        t.sayfaAc(p);
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 1; }));
        QCOMPARE(p->dizin().kayitlar().size(), size_t(12));
        // Today's note with a customer; the one of a year back stays on its own day.
        QCOMPARE(p->listelenen().size(), size_t(1));
        QCOMPARE(metin(p->satir(0), "alt").left(15), QStringLiteral("Kaya Market Ltd"));
        resim("ajanda.png");
        QTest::mouseClick(p->satir(0), Qt::LeftButton, {}, QPoint(4, 4));
        AjandaYonetimPage *e = nullptr;
        QVERIFY(bekle([&] { return (e = t.o.nav->findChild<AjandaYonetimPage *>()) && e->hazir(); }));
        QCOMPARE(e->saatMetni(), QStringLiteral("14:30"));
        resim("ajanda-kaydi.png");
        ekran::yaz(parca<QwInputField>(e, "BASLIK"), QStringLiteral("Kaya Market ziyareti (2)"));
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 2; }));
        QCOMPARE(metin(p->satir(0), "baslik"), QStringLiteral("Kaya Market ziyareti (2)"));
        QCOMPARE(p->dizin().kayitlar().size(), size_t(12));
    }
};

QEV_TEST_CLASS(AjandaDemoTest)
#include "ajandademotest.moc"
