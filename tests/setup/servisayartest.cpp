// The server settings form on a real window against the company's server on loopback:
// the save, its failures, the mobile sign-in's record and the one-save guard.
#include "business/bllrememberacc.h"
#include "business/bllservisbilgisi.h"
#include "classes/baserepository.h"
#include "classes/qevhttp.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "setupfixture.h"
#include "ui/qwbutton.h"
#include "ui/qwservisayar.h"

#include <QLineEdit>
#include <QScopeGuard>

namespace {

const QString kAdresler = QStringLiteral("/api/NoAuth/ServisAdresleri");
const QString kPersoneller = QStringLiteral("/api/NoAuth/Personeller");

// The login typed by most tests, ayse with "gizli 7", is the second entry; the capital letter and
// the missing space in personnelCheck_data are measured against it.
Json personeller()
{
    return Json::array({Json{{"ID", 4}, {"SLSMAN_USERNAME", "veli"}, {"SLSMAN_PASSWORD", "v1"}},
                        Json{{"ID", 7}, {"SLSMAN_USERNAME", "ayse"}, {"SLSMAN_PASSWORD", "gizli 7"},
                             {"OZELLIK_JSON", ""}}});
}

// A failed read gives the same empty list as an empty table.
Rows servisSatirlari()
{
    auto r = BllServisBilgisi().getAll();
    return r.ok() ? r.value() : Rows();
}

} // namespace

class ServisAyarTest : public QObject
{
    Q_OBJECT
    SetupFixture fx;
    std::unique_ptr<QevTestDialogService> dialogs;
    // Turns null if the form is destroyed elsewhere, so cleanup never deletes it twice.
    QPointer<QwServisAyar> form;

    void goster()
    {
        form = new QwServisAyar;
        // Takes the place of the plain widget the fixture put in as root page, so the form is
        // shown in the window that navigatorKey knows.
        fx.nav->setRootPage(form);
        QVERIFY(QTest::qWaitForWindowExposed(fx.nav.get()));
    }
    void doldur(const QString &ad, const QString &sifre, const QString &adres)
    {
        form->kullaniciAdiInput()->clear();
        QTest::keyClicks(form->kullaniciAdiInput(), ad);
        form->sifreInput()->clear();
        QTest::keyClicks(form->sifreInput(), sifre);
        form->adresInput()->clear();
        QTest::keyClicks(form->adresInput(), adres);
    }
    void kaydetVeBekle()
    {
        QTest::mouseClick(form->kaydetButonu(), Qt::LeftButton);
        // The flag is already set when the click returns, as oneSaveAtATime checks, so this wait
        // cannot end before the save has begun.
        QVERIFY(bekle([] { return !QwServisAyar::kayitSuruyor(); }));
    }
    // Sets up a machine already working with another server. The address is written both to the
    // local store and to the database table, because a save touches both and the tests check each.
    // Call it before taking the snapshot and before goster, since the form lists the stored
    // addresses.
    void eskiDurum()
    {
        QevLocalStorage s;
        QVERIFY(QCoro::waitFor(s.storageServisBilgisiEkle(Json{{"Adres", "http://eski.example"}, {"ServisTanimi", "Eski"}})));
        QVERIFY(QCoro::waitFor(s.setLocalStorageString(QStringLiteral("culture"), QStringLiteral("de"))));
        QVERIFY(QCoro::waitFor(s.setLocalStorageString(QStringLiteral("token"), QStringLiteral("eski-token"))));
        QVERIFY(QCoro::waitFor(s.setLocalStorageString(QStringLiteral("SonSenkronZamani"), QStringLiteral("2024-01-01"))));
        QVERIFY(BllServisBilgisi().insertOrUpdate(Json{{"Adres", "http://eski.example"}, {"ServisTanimi", "Eski"}}).ok());
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(fx.ac());
        dialogs = std::make_unique<QevTestDialogService>();
    }
    void cleanup()
    {
        // The form goes first, while the navigator, the dialog service and the servers it may use
        // are still there.
        delete form;
        dialogs.reset();
        fx.kapat();
    }

    void startsFromTheStoredAddresses()
    {
        eskiDurum();
        goster();
        // The stored address is offered as a row and is not filled in by itself; the click below
        // does that.
        QCOMPARE(form->adresInput()->text(), QStringLiteral("http://"));
        QCOMPARE(form->sifreInput()->echoMode(), QLineEdit::Password);
        QCOMPARE(form->kaydetButonu()->text(), QStringLiteral("Servis Ayarlarını Kaydet"));
        QCOMPARE(form->mobilGirisButonu()->text(), QStringLiteral("Mobil Giriş"));
        const auto satirlar = form->servisSatirlari();
        QCOMPARE(satirlar.size(), 1);
        QTest::mouseClick(satirlar[0], Qt::LeftButton);
        QCOMPARE(form->adresInput()->text(), QStringLiteral("http://eski.example"));
    }

    // An address that cannot be reached (untouched, malformed, nothing listening, no
    // server of ours, silent) is tried before anything is given up: the alert says so,
    // and the working address, the session and the addresses stay as they were.
    void unreachableAddressKeepsTheWorkingServer_data()
    {
        QTest::addColumn<QString>("adres"); // "sirket": the company's stand-in
        QTest::addColumn<RestReply>("tokenCevabi");
        // For the rows with a fixed address the reply is never asked for, so an empty one will do.
        QTest::newRow("untouched") << QStringLiteral("http://") << RestReply();
        QTest::newRow("malformed") << QStringLiteral("http//127.0.0.1") << RestReply();
        QTest::newRow("nothing listens") << QStringLiteral("http://127.0.0.1:1") << RestReply();
        QTest::newRow("no server of ours") << QStringLiteral("sirket") << RestReply(404, "<html>Not found</html>");
        QTest::newRow("connection dropped") << QStringLiteral("sirket") << RestReply::dropped();
        // The answer would be a good one, but it comes after 3000 ms while the test sets a
        // transfer limit of 400 ms.
        QTest::newRow("silent") << QStringLiteral("sirket")
                                << RestReply::json(Json{{"access_token", "t"}}).after(std::chrono::milliseconds(3000));
    }
    void unreachableAddressKeepsTheWorkingServer()
    {
        QFETCH(QString, adres);
        QFETCH(RestReply, tokenCevabi);
        const int oncekiSure = QevHttp::aktarimZamanAsimi();
        QevHttp::setAktarimZamanAsimi(400);
        // The limit is static and would slip into later tests; the guard puts it back even when a
        // check returns early.
        auto sureGeri = qScopeGuard([oncekiSure] { QevHttp::setAktarimZamanAsimi(oncekiSure); });
        eskiDurum();
        fx.sirket->setDefault(QStringLiteral("/token"), tokenCevabi);
        // The address list would answer well, so the zero requests counted at the end show that
        // the save stopped at the token step.
        fx.sirket->setDefault(kAdresler, RestReply::json(SetupFixture::zarf(1, Json::array())));
        const Json onceki = QevLocalStorage().anlikGoruntu(); // clear values: the file enciphers afresh at each write
        goster();
        doldur(QStringLiteral("ayse"), QStringLiteral("gizli 7"), adres == QLatin1String("sirket") ? fx.sirket->baseUrl() : adres);
        kaydetVeBekle();
        const auto uyarilar = dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(int(uyarilar.size()), 1);
        QCOMPARE(uyarilar[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(uyarilar[0].metin, QwServisAyar::ulasilamadiMesaji());
        const auto yukleme = dialogs->cagrilar(QStringLiteral("loading"));
        QCOMPARE(int(yukleme.size()), 1);
        // The loading sign must be closed on failure too, or it would stay over the form.
        QVERIFY(yukleme[0].yukleniyor->kapandi());
        QCOMPARE(QevLocalStorage().anlikGoruntu(), onceki);
        QCOMPARE(QevLocalStorage().getLocalStorage(QStringLiteral("token")), QStringLiteral("eski-token"));
        QCOMPARE(int(servisSatirlari().size()), 1);
        QCOMPARE(fx.sirket->requestsTo(kAdresler).size(), 0);
    }

    // The server refusing the address list: the same alert, nothing asked further.
    void serverFailureOnTheAddressList()
    {
        eskiDurum();
        const Json onceki = QevLocalStorage().anlikGoruntu(); // clear values: the file enciphers afresh at each write
        // The token step succeeds here, so the save gets further than in the unreachable cases;
        // the snapshot compared below still has to hold "eski-token" and not "yeni".
        fx.sirket->setDefault(QStringLiteral("/token"), RestReply::json(Json{{"access_token", "yeni"}}));
        fx.sirket->setDefault(kAdresler, RestReply::json(SetupFixture::zarf(99)));
        goster();
        doldur(QStringLiteral("ayse"), QStringLiteral("gizli 7"), fx.sirket->baseUrl());
        kaydetVeBekle();
        const auto istekler = fx.sirket->requestsTo(kAdresler);
        QCOMPARE(istekler.size(), 1);
        QCOMPARE(istekler[0].method, QByteArray("GET"));
        QCOMPARE(QString::fromUtf8(istekler[0].query), QStringLiteral("client_id=-1"));
        // The personnel come after the address list, and a failed list ends the save before them.
        QCOMPARE(fx.sirket->requestsTo(kPersoneller).size(), 0);
        QCOMPARE(dialogs->cagrilar(QStringLiteral("alert"))[0].metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        // The working server, session and user are put back.
        QCOMPARE(QevLocalStorage().anlikGoruntu(), onceki);
        QCOMPARE(servisSatirlari()[0]["Adres"], Json("http://eski.example"));
    }

    void personnelCheck_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("sifre");
        QTest::addColumn<RestReply>("personelCevabi");
        // "Ayse" against the stored "ayse": the same letters in another case are another user.
        QTest::newRow("letter case differs") << QStringLiteral("Ayse") << QStringLiteral("gizli 7")
                                             << RestReply::json(SetupFixture::zarf(1, personeller()));
        // "gizli7" against the stored "gizli 7": the space counts.
        QTest::newRow("password differs") << QStringLiteral("ayse") << QStringLiteral("gizli7")
                                          << RestReply::json(SetupFixture::zarf(1, personeller()));
        // A list that cannot be read ends like a list without the user, so no one gets in on a
        // failed check.
        QTest::newRow("list cannot be read") << QStringLiteral("ayse") << QStringLiteral("gizli 7")
                                             << RestReply::json(SetupFixture::zarf(99));
    }
    // A user not in the server's personnel list (compared exactly) ends on
    // "kullanici_bulunamadi": he is not stored, and the addresses and the store are put
    // back as they were.
    void personnelCheck()
    {
        QFETCH(QString, ad);
        QFETCH(QString, sifre);
        QFETCH(RestReply, personelCevabi);
        eskiDurum();
        // Two addresses, neither of them the old one: had the save left them in place, the table
        // would hold other rows than the single old one checked below.
        const Json liste = Json::array({Json{{"ServisTanimi", "Merkez"}, {"Adres", toStd(fx.sirket->baseUrl())}, {"ID", 3}},
                                        Json{{"ServisTanimi", "Yedek"}, {"Adres", "http://yedek.example"}}});
        fx.sirket->setDefault(kAdresler, RestReply::json(SetupFixture::zarf(1, liste)));
        fx.sirket->setDefault(kPersoneller, personelCevabi);
        // A refusal with a JSON error still shows that the right kind of server is there, so the
        // save goes on to the addresses and the personnel. The 404 page in the unreachable cases
        // does not.
        fx.sirket->setDefault(QStringLiteral("/token"), RestReply::json(Json{{"error", "invalid_grant"}}, 400));
        const Json onceki = QevLocalStorage().anlikGoruntu(); // clear values: the file enciphers afresh at each write
        goster();
        doldur(ad, sifre, fx.sirket->baseUrl());
        kaydetVeBekle();
        const Rows satirlar = servisSatirlari();
        QCOMPARE(int(satirlar.size()), 1);
        QCOMPARE(satirlar[0]["Adres"], Json("http://eski.example"));
        QCOMPARE(QevLocalStorage().anlikGoruntu(), onceki);
        // Shows that the save really got as far as the personnel check and did not end earlier
        // with the old state untouched.
        QCOMPARE(fx.sirket->requestsTo(kPersoneller).size(), 1);
        const auto uyarilar = dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(int(uyarilar.size()), 1);
        QCOMPARE(uyarilar[0].baslik, QStringLiteral("Uyarı"));
        QCOMPARE(uyarilar[0].metin, QStringLiteral("Kullanıcı bulunamadı!"));
        QVERIFY(dialogs->cagrilar(QStringLiteral("loading"))[0].yukleniyor->kapandi());
        // eskiDurum stores no person, so this key could only come from the refused login. The file
        // is read directly, past the storage class.
        QVERIFY(!SetupFixture::depoDosyasi().contains("personel"));
        QVERIFY(!BllRememberAcc().hatirlananKullanici());
    }

    void mobileSignInRecord_data()
    {
        // adresler is the list inside the record, kaydeder tells whether a save starts by itself,
        // and adres is what the address field must show afterwards.
        QTest::addColumn<Json>("adresler");
        QTest::addColumn<bool>("kaydeder");
        QTest::addColumn<QString>("adres");
        const Json bir = Json::array({Json{{"ServisTanimi", "Merkez"}, {"Adres", "http://127.0.0.1:1"}}});
        const Json iki = Json::array({Json{{"ServisTanimi", "Merkez"}, {"Adres", "http://127.0.0.1:1"}},
                                      Json{{"ServisTanimi", "Şube"}, {"Adres", "http://127.0.0.1:2"}}});
        // Nothing is expected to listen on port 1, so the save that starts ends with the
        // unreachable alert and the test needs no server replies.
        QTest::newRow("one address saves at once") << bir << true << QStringLiteral("http://127.0.0.1:1");
        QTest::newRow("two are listed") << iki << false << QStringLiteral("http://");
        QTest::newRow("none") << Json::array() << false << QStringLiteral("http://");
    }
    // The record is deciphered into the inputs; one address saves at once, several are
    // listed for the user to pick.
    void mobileSignInRecord()
    {
        QFETCH(Json, adresler);
        QFETCH(bool, kaydeder);
        QFETCH(QString, adres);
        goster();
        // Each field is enciphered on its own; the address list is first written out as JSON text
        // and then enciphered as one string. The letters ş and Ş check that Turkish text survives
        // the way there and back.
        const Json kayit{{"KullaniciAdi", toStd(SetupFixture::ortakSifrele(QStringLiteral("ayşe")))},
                         {"Sifre", toStd(SetupFixture::ortakSifrele(QStringLiteral("gizli 7")))},
                         {"ServisAdresleri", toStd(SetupFixture::ortakSifrele(QString::fromStdString(adresler.dump())))}};
        // The answer is laid ready before the click; the dialog service gives it back in place of
        // a sign-in page, and the call is recorded as "page".
        dialogs->cevapla(kayit);
        QTest::mouseClick(form->mobilGirisButonu(), Qt::LeftButton);
        // The record arrives through the event loop, so the name field is awaited before the other
        // fields are compared.
        QVERIFY(bekle([&] { return form->kullaniciAdiInput()->text() == QStringLiteral("ayşe"); }));
        QCOMPARE(dialogs->cagrilar(QStringLiteral("page")).size(), 1u);
        QCOMPARE(form->sifreInput()->text(), QStringLiteral("gizli 7"));
        QCOMPARE(form->adresInput()->text(), adres);
        QCOMPARE(form->servisListesi(), adresler);
        QCOMPARE(form->servisSatirlari().size(), qsizetype(adresler.size()));
        // A save started; nothing listens at the address, so nothing was given up.
        QVERIFY(bekle([] { return !QwServisAyar::kayitSuruyor(); }));
        // eskiDurum is not called in this test, so the key could only have been written by the
        // save.
        QVERIFY(!SetupFixture::depoDosyasi().contains("servisBilgisi"));
        QCOMPARE(dialogs->cagrilar(QStringLiteral("loading")).size(), kaydeder ? 1u : 0u);
        if (kaydeder)
            QCOMPARE(dialogs->cagrilar(QStringLiteral("alert")).back().metin, QwServisAyar::ulasilamadiMesaji());
        // With two addresses the field is filled only by the user's pick: the second row gives
        // port 2.
        if (adresler.size() == 2) {
            QTest::mouseClick(form->servisSatirlari()[1], Qt::LeftButton);
            QCOMPARE(form->adresInput()->text(), QStringLiteral("http://127.0.0.1:2"));
        }
    }

    // A text that does not decipher is taken as it is; a sign-in closed by the user
    // leaves the form as it was.
    void mobileSignInEdgeCases()
    {
        goster();
        doldur(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("http://z"));
        // A null record stands for a sign-in page closed without a result.
        dialogs->cevapla(Json());
        QTest::mouseClick(form->mobilGirisButonu(), Qt::LeftButton);
        QVERIFY(bekle([&] { return dialogs->cagrilar(QStringLiteral("page")).size() == 1; }));
        // The page call is recorded before the form has dealt with the answer; the short wait lets
        // a wrong change show.
        QTest::qWait(10);
        QCOMPARE(form->kullaniciAdiInput()->text(), QStringLiteral("x"));
        QCOMPARE(form->adresInput()->text(), QStringLiteral("http://z"));

        // Calls the form directly with plain texts and no ServisAdresleri: name and password are
        // taken over, the list becomes empty and the address typed before stays.
        QVERIFY(!form->mobilGirisKaydiniUygula(Json{{"KullaniciAdi", "duz-metin"}, {"Sifre", "duz"}}));
        QCOMPARE(form->kullaniciAdiInput()->text(), QStringLiteral("duz-metin"));
        QCOMPARE(form->sifreInput()->text(), QStringLiteral("duz"));
        QCOMPARE(form->servisListesi(), Json::array());
        QCOMPARE(form->adresInput()->text(), QStringLiteral("http://z"));
    }

    // A second press while a save runs starts no second clear-and-reset.
    void oneSaveAtATime()
    {
        fx.sirket->setDefault(QStringLiteral("/token"), RestReply::json(Json{{"access_token", "t"}}));
        // The reply is held back for 200 ms, so the first save is still running during the second
        // press and the direct call.
        fx.sirket->setDefault(kAdresler, RestReply::json(SetupFixture::zarf(99)).after(std::chrono::milliseconds(200)));
        goster();
        doldur(QStringLiteral("ayse"), QStringLiteral("gizli 7"), fx.sirket->baseUrl());
        QTest::mouseClick(form->kaydetButonu(), Qt::LeftButton);
        QVERIFY(QwServisAyar::kayitSuruyor());
        QTest::mouseClick(form->kaydetButonu(), Qt::LeftButton);
        // Goes past the button, so the guard must sit in the save itself and not only in the state
        // of the button.
        form->servisAyarlariKaydet(form);
        QVERIFY(bekle([] { return !QwServisAyar::kayitSuruyor(); }));
        QCOMPARE(fx.sirket->requestsTo(kAdresler).size(), 1);
        // One loading sign and one alert: the refused attempts end silently and do not report the
        // running save to the user.
        QCOMPARE(dialogs->cagrilar(QStringLiteral("loading")).size(), 1u);
        QCOMPARE(dialogs->cagrilar(QStringLiteral("alert")).size(), 1u);
    }

    // The reset stopped by the working server's unsent document drops nothing: the
    // working server, its session and user and its addresses stay in force, so the
    // document still goes up there; the new login is not remembered.
    void stoppedResetKeepsTheWorkingServer()
    {
        eskiDurum();
        QVERIFY(QCoro::waitFor(QevLocalStorage().storagePersonelEkle(Json{{"ID", 4}, {"SLSMAN_USERNAME", "veli"}})));
        // A document with IS_SYNC 0 has not reached the server yet; it is the 1 in the message
        // checked below.
        QVERIFY(BaseRepository("M_ORDER_FICHE").insertOrUpdate(Json{{"M_TYPE", 1}, {"IS_SYNC", 0}, {"TRCODE", 1}}).ok());
        const Json onceki = QevLocalStorage().anlikGoruntu(); // clear values: the file enciphers afresh at each write
        fx.sirket->setDefault(QStringLiteral("/token"), RestReply::json(Json{{"access_token", "yeni"}}));
        // The token, the addresses and the personnel all answer well here, so the save passes its
        // checks and the unsent document alone stops it.
        fx.sirket->setDefault(kAdresler, RestReply::json(SetupFixture::zarf(
                                             1, Json::array({Json{{"ServisTanimi", "Merkez"}, {"Adres", toStd(fx.sirket->baseUrl())}}}))));
        fx.sirket->setDefault(kPersoneller, RestReply::json(SetupFixture::zarf(1, personeller())));
        goster();
        doldur(QStringLiteral("ayse"), QStringLiteral("gizli 7"), fx.sirket->baseUrl());
        kaydetVeBekle();
        const auto uyarilar = dialogs->cagrilar(QStringLiteral("alert"));
        QCOMPARE(int(uyarilar.size()), 1);
        // The stop message, or its question (answered no) where the settings do not stop.
        QVERIFY(uyarilar[0].metin.startsWith(QStringLiteral("ERP sisteme ulaşmayan 1, hatalı olabilecek 0 belge mevcut")));
        QCOMPARE(QevLocalStorage().anlikGoruntu(), onceki);
        QCOMPARE(servisSatirlari().size(), size_t(1));
        QCOMPARE(servisSatirlari()[0]["Adres"], Json("http://eski.example"));
        // The stop comes before the company's server is asked for a reset.
        QVERIFY(fx.sirket->requestsTo(QStringLiteral("/api/sistem/sifirla")).isEmpty());
        // The login was correct, but it belongs to a server that did not come into force.
        QVERIFY(!BllRememberAcc().hatirlananKullanici());
    }
};

QEV_TEST_CLASS(ServisAyarTest)
#include "servisayartest.moc"
