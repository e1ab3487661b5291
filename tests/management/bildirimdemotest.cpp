// Notifications and announcements against the demo server as its manager, in real
// modals: a template added and listed with its modules and users, the week's
// notifications, an announcement edited and kept, the reader's audience, and the
// pictures of the six screens.
#include "classes/qevgorev.h"
#include "basma.h"
#include "demosunucu.h"
#include "ekrangoruntusu.h"
#include "pages/bildirim/bildirimlistesipage.h"
#include "pages/bildirim/kullaniciduyurularipage.h"
#include "pages/yonetim/bildirim_yonetimi/bildirimislemleripage.h"
#include "pages/yonetim/bildirim_yonetimi/bildirimyonetimipage.h"
#include "pages/yonetim/duyuru_haber_yonetimi/duyurueklepage.h"
#include "pages/yonetim/duyuru_haber_yonetimi/duyuruhaberyonetimpage.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfatablosu.h"
#include "yonetimfixture.h"

#include <QPushButton>
#include <map>
#include <QTemporaryDir>
#include <QToolButton>

using namespace yonetimtest;

// Both tests get their own server and database file from init, so the fixed counts they expect,
// such as four notifications and three announcements, do not depend on what the other test added
// or in which order they run.
class BildirimDemoTest : public QObject
{
    Q_OBJECT
    TasarimOrtami t;
    // Declared before demo, because members are destroyed in reverse order and the directory must
    // outlast the server whose database lies in it.
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> demo;

    // QVERIFY returns from this helper alone. A picture that cannot be saved marks the test as
    // failed, but the calling test carries on with its next step.
    void resim(const char *ad) { QVERIFY(ekrangoruntusu::kaydet(t.o.nav.get(), ekrangoruntusu::yol(dizin->path(), ad))); }
    // Waits for a widget of type T to appear under the navigator, since a press opens its page a
    // little later. If none appears in time the result is null, so callers check it before use.
    template <class T>
    T *bul()
    {
        T *w = nullptr;
        bekle([&] { return (w = t.o.nav->findChild<T *>()) != nullptr; });
        return w;
    }
    // Builds the page through the route table, so the route's registration is tested too. If the
    // route gives nothing or a page of another type, the cast yields null, nothing is opened, and
    // the caller's QVERIFY reports it.
    template <class T>
    T *rota(const char *ad)
    {
        auto *p = qobject_cast<T *>(QwSayfaTablosu::rotaSayfasi(QString::fromLatin1(ad)));
        if (p)
            t.sayfaAc(p);
        return p;
    }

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
        QVERIFY(Ortam::kullaniciGir(
            Json{{"ID", 1}, {"AUTH_ID", 1}, {"SLSMAN_USERNAME", "yonetici"}, {"SLSMAN_PASSWORD", "yonetici123"}}));
        QVERIFY(satirEkle("M_USER", Json{{"ID", 1}, {"AUTH_ID", 1}, {"CLIENT_NAME", "Yönetici"}}));
        QVERIFY(satirEkle("M_USER", Json{{"ID", 3}, {"AUTH_ID", 1}, {"CLIENT_NAME", "Demo Kullanıcı"}}));
        t.o.nav->resize(560, 800);
    }
    void cleanup()
    {
        // The order matters: the pages go first while their server still runs, then the server
        // lets go of its database, and the directory is removed last.
        t.kapat();
        demo.reset();
        dizin.reset();
    }

    void templatesAndTheWeeksNotifications()
    {
        auto *liste = rota<BildirimYonetimiPage>("/BildirimYonetimiPage");
        QVERIFY(liste);
        QVERIFY(bekle([&] { return liste->yuklemeSayisi() == 1; }));
        // The size is remembered so that the check after the save is "one more than before",
        // whatever number of templates the sample holds.
        const size_t once = liste->sablonlar().size();
        QVERIFY(once >= 1);
        QCOMPARE(Basma::bas(liste->ekleButonu()), QString());
        BildirimIslemleriPage *e = bul<BildirimIslemleriPage>();
        QVERIFY(e);
        QVERIFY(bekle([&] { return e->hazir(); }));
        QVERIFY(e->moduller().size() >= 2);
        // The sample's kinds are the ones the sending service reads: 1 SMS, 2 mail, 3 push.
        std::map<std::string, Json> turler;
        for (const Json &k : e->turler())
            turler[k["ADI"].get<std::string>()] = k["ID"];
        QCOMPARE(turler["SMS"], Json(1));
        QCOMPARE(turler["E-Posta"], Json(2));
        QCOMPARE(turler["Push Bildirim"], Json(3));
        ekran::yaz(parca<QwInputField>(e, "BASLIK"), QStringLiteral("Sipariş geldi"));
        yazCok(parca<QwInputField>(e, "ICERIK"), QStringLiteral("Yeni siparis: #FisNo#"));
        resim("bildirim-islemleri.png");
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        // The load counter goes from 1 to 2 when the list has been read again after the save.
        // Without this wait the rows below could still be the old ones.
        QVERIFY(bekle([&] { return liste->yuklemeSayisi() == 2; }));
        QCOMPARE(liste->sablonlar().size(), once + 1);
        QCOMPARE(liste->sablonlar().back()["BASLIK"], Json("Sipariş geldi"));
        QVERIFY(liste->sablonlar().back().contains("MODULLER"));
        resim("bildirim-sablonlari.png");

        // The right is stored before the page is built, because the shortcut band checked below is
        // shown for a stored value of 1.
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString(
            "yetki", QStringLiteral(R"({"YETKI_ROOT":{"CARI_YETKI":{"BILGILENDIRME_SMS_GONDEREBILSIN":1}}})"))));
        t.o.nav->resize(900, 700);
        auto *b = rota<BildirimListesiPage>("/bildirimPage");
        QVERIFY(b);
        QVERIFY(bekle([&] { return b->yuklemeSayisi() == 1; }));
        QCOMPARE(b->bildirimler().size(), size_t(4));
        QVERIFY(b->kisayollar());
        resim("bildirimler.png");
    }

    void announcementsAndTheirReader()
    {
        auto *p = rota<DuyuruHaberYonetimPage>("/DuyuruHaberYonetimiPage");
        QVERIFY(p);
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 1; }));
        QCOMPARE(p->duyurular().size(), size_t(3));
        resim("duyuru-yonetimi.png");
        QTest::mouseClick(p->satir(1), Qt::LeftButton, {}, QPoint(4, 4));
        DuyuruEklePage *e = bul<DuyuruEklePage>();
        QVERIFY(e);
        QVERIFY(bekle([&] { return e->hazir(); }));
        QCOMPARE(e->baslik(), QStringLiteral("Bölge toplantısı"));
        ekran::yaz(parca<QwInputField>(e, "CLSPECODE1"), QStringLiteral("BAYI"));
        resim("duyuru-duzenle.png");
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 2; }));
        // The edited announcement is expected at the same index after the reload, with the new
        // code coming from the server and not from the editor's own record.
        QCOMPARE(p->duyurular()[1]["CLSPECODE1"], Json("BAYI"));

        // User 1 reads the one for everyone and the one for user 1, not that of 3 and 12.
        auto *r = new KullaniciDuyurulariPage;
        t.sayfaAc(r);
        QVERIFY(bekle([&] { return r->yuklemeSayisi() == 1; }));
        QCOMPARE(r->duyurular().size(), size_t(2));
        // ID 3 comes before ID 1: the reader lists the higher number first.
        QCOMPARE(r->duyurular()[0]["ID"], Json(3));
        QCOMPARE(r->duyurular()[1]["ID"], Json(1));
        resim("duyurular.png");
    }
};

QEV_TEST_CLASS(BildirimDemoTest)
#include "bildirimdemotest.moc"
