// The campaign screens against the demo server as its manager, in real modals: the sample
// campaigns from the route, a header edited and kept by the server, a line added from a
// template, and the pictures of the four screens.
#include "yonetimfixture.h"
#include "basma.h"
#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "demosunucu.h"
#include "ekrangoruntusu.h"
#include "pages/yonetim/kampanya/kampanyadetayekleguncellepage.h"
#include "pages/yonetim/kampanya/kampanyadetaylarpage.h"
#include "pages/yonetim/kampanya/kampanyaekleguncellepage.h"
#include "pages/yonetim/kampanya/kampanyalarpage.h"
#include "pages/yonetim/kampanya/kosulformulsecimi.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodalroute.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwslidablelistview.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace yonetimtest;

// Walks one manager session through the campaign screens while a demo server keeps the data. It is
// a single long test in which each step builds on the one before: the list is loaded, a header
// edited, its lines opened and a line added from a template. Loading is asynchronous, so the steps
// wait for a page's yuklemeSayisi to reach the next number before they read its rows. init sets up
// the screens, the server and the login in that order, and pictures are taken along the way.
class KampanyaDemoTest : public QObject
{
    Q_OBJECT
    TasarimOrtami t;
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> demo;

    // QVERIFY leaves just this helper on failure, so a picture that cannot be saved fails the test
    // while the session still runs on.
    void resim(const char *ad) { QVERIFY(ekrangoruntusu::kaydet(t.o.nav.get(), ekrangoruntusu::yol(dizin->path(), ad))); }
    // Polls until a T exists under the navigator, since modals open some time after the press. It
    // returns null when the wait runs out, so callers check the pointer before using it.
    template <class T>
    T *bul()
    {
        T *w = nullptr;
        bekle([&] { return (w = t.o.nav->findChild<T *>()) != nullptr; });
        return w;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(t.ac());
        dizin = std::make_unique<QTemporaryDir>();
        demo = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(demo->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
        // The login must come after the address and the emptied token, because it is meant for the
        // demo server just started.
        QVERIFY(calistir(QevLocalStorage().storageServisBilgisiEkle(Json{{"Adres", toStd(demo->adres())}, {"ServisTanimi", "Demo"}})));
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("token", QString())));
        QVERIFY(Ortam::kullaniciGir(
            Json{{"ID", 1}, {"AUTH_ID", 1}, {"SLSMAN_USERNAME", "yonetici"}, {"SLSMAN_PASSWORD", "yonetici123"}}));
    }
    // The screens close while their server is still there, and the server goes before the
    // directory that holds its database.
    void cleanup()
    {
        t.kapat();
        demo.reset();
        dizin.reset();
    }

    void theManagerKeepsCampaignsAndTheirLines()
    {
        t.o.nav->resize(560, 800);
        // The page is built from its route name, and the cast gives null if the route makes
        // another type, so the route itself is under test too.
        auto *liste = qobject_cast<KampanyalarPage *>(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/KampanyaListesiPage")));
        QVERIFY(liste);
        t.sayfaAc(liste);
        QVERIFY(bekle([&] { return liste->yuklemeSayisi() == 1; }));
        QCOMPARE(liste->gosterilenler().size(), size_t(4));
        liste->satir(0)->ac(QwSlidableListView::Taraf::Son);
        resim("kampanyalar.png");
        liste->satir(0)->ac(QwSlidableListView::Taraf::Kapali);

        // A header edited in its modal and kept by the server.
        QevGorev::baslat(liste->kampanyaClick(liste->gosterilenler()[0], QStringLiteral("btnDuzenle")));
        // The click was started and not run to its end: it has to stay pending while the lines
        // below work in the modal it opened.
        KampanyaEkleGuncellePage *e = bul<KampanyaEkleGuncellePage>();
        QVERIFY(e);
        ekran::yaz(e->findChild<QwInputField *>(QStringLiteral("NAME")), QStringLiteral("Bahar Kampanyası"));
        ekran::yaz(e->findChild<QwInputField *>(QStringLiteral("PRIORITY")), QStringLiteral("3"));
        resim("kampanya-duzenle.png");
        QCOMPARE(Basma::bas(e->kaydetButonu()), QString());
        // The second load follows the closing of the editor, so the rows read next come from the
        // server. The priority typed as the text "3" must return as the number 3.
        QVERIFY(bekle([&] { return liste->yuklemeSayisi() == 2; }));
        QCOMPARE(liste->gosterilenler()[0]["NAME"], Json("Bahar Kampanyası"));
        QCOMPARE(liste->gosterilenler()[0]["PRIORITY"], Json(3));

        // Its lines, and one added from the second template.
        const qint64 ref = QevAlan::tamSayiMetinDahil(liste->gosterilenler()[0], "LOGICALREF").value_or(-1);
        liste->satir(0)->ac(QwSlidableListView::Taraf::Bas);
        QCOMPARE(Basma::bas(liste->satir(0)->startButtons()[0]), QString());
        KampanyaDetaylarPage *d = bul<KampanyaDetaylarPage>();
        QVERIFY(d);
        QCOMPARE(d->kampanyaRef(), ref);
        QVERIFY(bekle([&] { return d->yuklemeSayisi() == 1; }));
        // The count is taken before adding, so the test does not depend on how many sample lines
        // the campaign has.
        const size_t onceki = d->satirlar().size();
        resim("kampanya-detaylari.png");
        QCOMPARE(Basma::bas(d->ekleButonu()), QString());
        KampanyaDetayEkleGuncellePage *s = bul<KampanyaDetayEkleGuncellePage>();
        QVERIFY(s);
        QCOMPARE(Basma::bas(s->findChild<QToolButton *>(QStringLiteral("kosulYardimButonu"))), QString());
        KosulFormulSecimi *k = bul<KosulFormulSecimi>();
        QVERIFY(k);
        resim("kampanya-detay.png");
        QTest::mouseClick(k->satir(1), Qt::LeftButton, {}, QPoint(4, 4));
        // The template's condition must have reached the line editor before the save is pressed,
        // or the line would go out without it.
        QVERIFY(bekle([&] { return s->kayit()["CONDITION"] == Json("P20 > 0"); }));
        QCOMPARE(Basma::bas(s->kaydetButonu()), QString());
        QVERIFY(bekle([&] { return d->yuklemeSayisi() == 2; }));
        QCOMPARE(d->satirlar().size(), onceki + 1);
        // The added line is expected last in the list, and its campaign number must be the one the
        // lines page was opened with.
        QCOMPARE(d->satirlar().back()["FORMULA"], Json("P20 * 0.10"));
        QCOMPARE(d->satirlar().back()["CAMPCARDREF"], Json(ref));
    }
};

QEV_TEST_CLASS(KampanyaDemoTest)
#include "kampanyademotest.moc"
