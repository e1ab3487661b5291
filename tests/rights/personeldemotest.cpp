// The personnel screens against the demo server: the sample users listed, a user made in
// the form who can then sign in, a customer assigned through the special code, the
// salesman's sample links, and the pictures of the screens.
#include "basma.h"
#include "business/blldovizcins.h"
#include "classes/qevhttp.h"
#include "business/bllcarikart.h"
#include "pages/yonetim/doviz/dovizyonetimipage.h"
#include "pages/yonetim/rota_duzenle/rotaduzenlepage.h"
#include "pages/yonetim/yonetim_anasayfa/yonetimanasayfapage.h"
#include "ui/qwsmallcard.h"
#include "classes/qevsatirdeposu.h"
#include "demosunucu.h"
#include "demoyanit.h"
#include "ekrangoruntusu.h"
#include "pages/yonetim/personel_yonetimi/personelcarileripage.h"
#include "pages/yonetim/personel_yonetimi/personelekleguncellepage.h"
#include "pages/yonetim/personel_yonetimi/personellerpage.h"
#include "pages/yonetim/personel_yonetimi/personelyetkipage.h"
#include "pages/yonetim/personel_yonetimi/plasiyerbazlimusterilerpage.h"
#include "personelfixture.h"
#include "qevtestregistry.h"
#include "ui/qevtabbar.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwinputfield.h"
#include "ui/qwmodellistesi.h"
#include "ui/qwselectbox.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace personeltest;

// Runs the screens over HTTP against a demo server with its own database file, made anew for each
// test. A check therefore has two ends: what the screen shows, and what demo->veritabani() holds
// afterwards. Because the saves travel through the network, the server's side is mostly polled,
// not read once.
class PersonelDemoTest : public QObject
{
    Q_OBJECT
    PersonelOrtami t;
    std::unique_ptr<QTemporaryDir> dizin;
    // Declared after dizin, so it is also destroyed before it: the server must let go of its
    // database file before the directory is removed. cleanup resets the two in the same order.
    std::unique_ptr<DemoSunucu> demo;

    void resim(QWidget *w, const char *ad)
    {
        QVERIFY(ekrangoruntusu::kaydet(w, ekrangoruntusu::yol(dizin->path(), ad)));
    }
    void sec(QWidget *form, const char *ad, int satir)
    {
        auto *kutu = Basma::bul<QwSelectBox>(form, QString::fromLatin1(ad));
        QVERIFY(kutu);
        QCOMPARE(Basma::sec(kutu, satir), QString());
        // The box is looked up again on each poll because a choice can make the form draw its
        // fields anew, and kutu may then point to a widget that is gone. Waiting for the sheet to
        // close keeps the next choice from being pressed underneath it.
        QVERIFY(bekle([&] { return !form->findChild<QwSelectBox *>(QString::fromLatin1(ad))->sheet(); }));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(t.ac());
        dizin = std::make_unique<QTemporaryDir>();
        demo = std::make_unique<DemoSunucu>();
        QString hata;
        QVERIFY2(demo->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
        // The demo server's address is stored as a service record, so from here on the client has
        // a real address to talk to. The server has to be running already, because the address
        // comes from it.
        QVERIFY(calistir(QevLocalStorage().storageServisBilgisiEkle(
            Json{{"Adres", toStd(demo->adres())}, {"ServisTanimi", "Demo"}})));
        // The fixture's token was not issued by this server, so it is emptied. The user signed in
        // next carries a name and password with which a new one can be obtained.
        QVERIFY(calistir(QevLocalStorage().setLocalStorageString("token", QString())));
        QVERIFY(Ortam::kullaniciGir(
            Json{{"ID", 1}, {"AUTH_ID", 1}, {"SLSMAN_USERNAME", "yonetici"}, {"SLSMAN_PASSWORD", "yonetici123"}}));
    }
    void cleanup()
    {
        // The screens are closed first, while the server still answers, then the server stops, and
        // last the directory with its database goes.
        t.kapat();
        demo.reset();
        dizin.reset();
    }

    void aUserMadeInTheFormCanSignIn()
    {
        t.o.nav->resize(560, 800);
        auto *liste = new PersonellerPage;
        t.sayfaAc(liste);
        QVERIFY(bekle([&] { return liste->yuklemeSayisi() == 1; }));
        // The three users are the server's own samples, not those of personeller(), which the
        // double would have returned.
        QCOMPARE(liste->tumSatirlar().size(), size_t(3));
        // The cash box and the depot must appear by name, so both references were resolved, while
        // the first part stays empty for this user.
        QCOMPARE(etiket(liste->satir(0), "alt"), QStringLiteral("Y :   |  K : Merkez Kasa  |  D : Merkez Depo"));
        resim(t.o.nav.get(), "personeller.png");

        QCOMPARE(Basma::bas(liste->ekleButonu()), QString());
        PersonelEkleGuncellePage *form = nullptr;
        // The form is pushed into the navigator and then loads its choices. Being found is not
        // enough: hazir must be true before its fields are filled.
        QVERIFY(bekle([&] { return (form = t.o.nav->findChild<PersonelEkleGuncellePage *>()) && form->hazir(); }));
        yaz(form->findChild<QwInputField *>("SLS_USER_NAME"), QStringLiteral("zeynep"));
        yaz(form->findChild<QwInputField *>("SLS_PASSWORD"), QStringLiteral("zeynep123"));
        yaz(form->findChild<QwInputField *>("CLIENT_NAME"), QStringLiteral("Zeynep Aydın"));
        yaz(form->findChild<QwInputField *>("TELNUMBER"), QStringLiteral("5301234567"));
        // The last argument is a position in the opened sheet, not a record number. The boxes are
        // set one after another because sec waits for each sheet to close.
        sec(form, "CLIENT_SLSMAN_REF", 1);
        sec(form, "CS_REF", 0);
        sec(form, "DEPARTMENT_ID", 1);
        sec(form, "WAREHOUSE_REF", 0);
        resim(t.o.nav.get(), "personel.png");
        QCOMPARE(Basma::bas(form->kaydetButonu()), QString());
        // The list loads a second time by itself once the form has saved. Three users become four,
        // with the new one at the end.
        QVERIFY(bekle([&] { return liste->yuklemeSayisi() == 2; }));
        QCOMPARE(liste->tumSatirlar().size(), size_t(4));
        QCOMPARE(liste->tumSatirlar().back()["CLIENT_NAME"], Json("Zeynep Aydın"));
        QevHttp http;
        // A sign-in with the typed name and password goes past the screens straight to the server.
        // A non-empty token shows that the credentials were stored in a form the server accepts.
        const auto tok = calistir(http.kullaniciTokeni(Json{{"SLSMAN_USERNAME", "zeynep"}, {"SLSMAN_PASSWORD", "zeynep123"}}));
        QVERIFY2(tok.token && !tok.token->isEmpty(), qPrintable(tok.hata));
    }

    void aCustomerIsAssignedAndTheSalesmanHasLinks()
    {
        t.o.nav->resize(1100, 700);
        // The user is read from the server's database, so the page works with the special code the
        // server itself will compare.
        Json ahmet = *demo->veritabani().kayit("kullanici", 2);
        auto *p = new PersonelCarileriPage(ahmet);
        t.sayfaAc(p);
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 1; }));
        QVERIFY(p->yanYana());
        QCOMPARE(p->cariler(2)->satirSayisi(), size_t(0));
        const size_t atanmayan = p->cariler(1)->satirSayisi();
        // A lower bound is enough here, since the later checks are relative: one tap must take
        // exactly one customer from this list and add it to the other.
        QVERIFY(atanmayan >= 5);
        resim(t.o.nav.get(), "personel-carileri.png");
        QwModelListesi *l = p->liste(1);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->satirAlani(0, true).center());
        QVERIFY(bekle([&] { return p->yuklemeSayisi() == 2; }));
        QCOMPARE(p->cariler(2)->satirSayisi(), size_t(1));
        QCOMPARE(p->cariler(1)->satirSayisi(), atanmayan - 1);

        auto *b = new PlasiyerBazliMusterilerPage(ahmet);
        t.sayfaAc(b);
        QVERIFY(bekle([&] { return b->yuklemeSayisi() == 1; }));
        QCOMPARE(b->baglantilar().size(), size_t(2));
        QCOMPARE(etiket(b->satir(0), "unvan"), QStringLiteral("Kaya Market Ltd. Şti."));
    }

    // A user-defined user's rights: the tree with a node open, the document rights at a
    // width above 800, and a page flag saved for the user's next page download.
    void aUsersRightsAreEditedAndKept()
    {
        t.o.nav->resize(1100, 800);
        auto *p = new PersonelYetkiPage(2, kasalar());
        t.sayfaAc(p);
        QVERIFY(bekle([&] { return p->agac().has_value(); }));
        QCOMPARE(QevAlan::tamSayi(p->kayit(), "AUTH_ID"), std::optional<qint64>(3));
        // The node above the printer designs open (its line is made when it opens).
        for (auto *s : p->sayfaAgaci()->findChildren<QwAcilirSatir *>())
            if (s->property("PAGE_ID").toString() == QLatin1String("20"))
                QCOMPARE(Basma::bas(s->baslikSatiri()), QString());
        // Opening the node creates its line a moment later, hence the retrying check. The line for
        // page 22 shows that the right node was opened.
        QTRY_VERIFY(p->sayfaAgaci()->findChild<QWidget *>(QStringLiteral("bayraklar_22")));
        resim(t.o.nav.get(), "yetkiler-sayfa.png");
        QCheckBox *ekle = p->sayfaAgaci()->findChild<QWidget *>(QStringLiteral("bayraklar_10"))->findChild<QCheckBox *>("C_ADD");
        QVERIFY(ekle && !ekle->isChecked());
        QCOMPARE(Basma::bas(ekle), QString());
        QVERIFY(ekle->isChecked());
        QCOMPARE(Basma::sekme(p->ustSekmeler(), 1), QString());
        resim(t.o.nav.get(), "yetkiler-islem.png");
        // The save is done when the server holds the flag.
        auto eklemeKayitli = [&] {
            // The page flags are stored as an array under the user's id. A missing record, a
            // record of another type or an absent C_ADD all count as not saved, so the poll goes
            // on instead of failing.
            const auto bayraklar = demo->veritabani().kayit("kullanici_sayfa", 2);
            bool bulundu = false;
            if (bayraklar && bayraklar->is_array())
                for (const Json &b : *bayraklar)
                    if (b.value("PAGE_ID", Json()) == Json(10))
                        bulundu = b.value("C_ADD", Json(false)) == Json(true);
            return bulundu;
        };
        // The flag must be absent before the save. Otherwise the wait below could succeed on
        // sample data without the button having done anything.
        QVERIFY(!eklemeKayitli());
        QCOMPARE(Basma::bas(p->kaydetButonu()), QString());
        QVERIFY(bekle(eklemeKayitli));
        // The user's own record goes after the page flags: waited for as it reaches the server.
        QVERIFY(bekle([&] {
            const auto ahmet = demo->veritabani().kayit("kullanici", 2);
            if (!ahmet || !(*ahmet)["OZELLIK_JSON"].is_string())
                return false;
            // OZELLIK_JSON is a string that itself holds JSON. With exceptions switched off, a
            // text that cannot be parsed gives a discarded value, is_object is then false, and the
            // poll tries again.
            const Json ozellik = Json::parse((*ahmet)["OZELLIK_JSON"].get<std::string>(), nullptr, false);
            return ozellik.is_object() && ozellik.contains("YETKI_ROOT") && ozellik["YETKI_ROOT"].contains("NIVRO");
        }));
    }

    // The managers' home from its route, and a currency switched off and kept by the server.
    void theManagementHomeAndTheCurrencies()
    {
        t.o.nav->resize(560, 800);
        // The page is made from its route text, as the application's menu table would do it. The
        // cast gives null if the route leads to another type of page.
        auto *ev = qobject_cast<YonetimAnasayfaPage *>(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/YonetimKisayollarPage")));
        QVERIFY(ev);
        t.sayfaAc(ev);
        QVERIFY(ev->kart(0) && ev->kart(0)->objectName() == QLatin1String("DovizYonetimiPage"));
        resim(t.o.nav.get(), "yonetim.png");
        QVERIFY(calistir(BllDovizCins().syncDovizCinsi()));
        QTest::mouseClick(ev->kart(0), Qt::LeftButton);
        DovizYonetimiPage *d = nullptr;
        QVERIFY(bekle([&] { return (d = t.o.nav->findChild<DovizYonetimiPage *>()) != nullptr; }));
        int usd = -1;
        for (size_t i = 0; i < d->dovizler().size(); ++i)
            if (QevAlan::tamSayi(d->dovizler()[i], "ID") == 2)
                usd = int(i);
        // Greater than 0, not merely found: the next lines read the row before it, and index 0
        // would have none.
        QVERIFY(usd > 0);
        // The lira's row is active: the screen does not switch it off behind the user.
        QCOMPARE(d->dovizler()[usd - 1]["ID"], Json(1));
        QVERIFY(QevAlan::bayrakSayiDahil(d->dovizler()[usd - 1], "Aktif").value_or(false));
        // The dollar's box ticked off and the save pressed, where they are drawn.
        QCOMPARE(Basma::bas(Basma::bul<QWidget>(d, QStringLiteral("satir%1").arg(usd))->findChild<QCheckBox *>("aktif")), QString());
        resim(t.o.nav.get(), "doviz-yonetimi.png");
        QCOMPARE(Basma::bas(Basma::bul<QPushButton>(d, QStringLiteral("kaydetButonu"))), QString());
        // The -1 is what a missing field would give, so only a stored 0 passes. The lira is read
        // afterwards to show that saving the screen left it active.
        QVERIFY(bekle([&] { return Demo::tamsayi(*demo->veritabani().kayit("doviz", 2), "Aktif", -1) == 0; }));
        QVERIFY(Demo::bayrakAlan(*demo->veritabani().kayit("doviz", 1), "Aktif"));
    }

    // The order days of the sample customers: Friday ticked for the first one reaches the
    // server's card and comes back with the next customer download.
    void orderDaysReachTheServer()
    {
        // The customers are downloaded before the page is opened, because it shows rows from the
        // local data and the wait below needs at least one.
        QVERIFY(calistir(BllCariKart().cariKartSunucudanGetir()).ok());
        t.o.nav->resize(1600, 700);
        auto *p = qobject_cast<RotaDuzenlePage *>(QwSayfaTablosu::rotaSayfasi(QStringLiteral("/RotaDuzenlePage")));
        QVERIFY(p);
        t.sayfaAc(p);
        QVERIFY(bekle([&] { return p->width() == 1600 && p->satirSayisi() > 0; }));
        const qint64 ref = QevAlan::tamSayi(p->satir(0), "LOGICALREF").value_or(-1);
        const qint64 once = QevAlan::tamSayi(p->satir(0), "ORDDAY").value_or(0);
        resim(t.o.nav.get(), "rota-duzenle.png");
        // Friday's box of the first line clicked where it is drawn.
        QTest::mouseClick(p->tablo()->viewport(), Qt::LeftButton, {}, p->gunKutusu(0, 4).center());
        // Day index 4 is bit 4, and 1 shifted by 4 is 16. XOR flips that bit alone, so the
        // expected value holds whatever the sample had: 0 becomes 16, and 31 becomes 15.
        const qint64 beklenen = once ^ 16;
        QTRY_COMPARE(Demo::tamsayi(*demo->veritabani().kayit("cari", ref), "ORDDAY", -1), beklenen);
        // The server's card is checked first and the row on the screen second, since the row gets
        // its new value from the download that follows the save.
        QTRY_COMPARE(QevAlan::tamSayi(p->satir(0), "ORDDAY"), std::optional<qint64>(beklenen));
    }
};

QEV_TEST_CLASS(PersonelDemoTest)
#include "personeldemotest.moc"
