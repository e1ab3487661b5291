// The first set-up screen on a real window: its two tabs and the demo set-up against a
// stand-in of the demo server on loopback.
#include "business/bllkullanici.h"
#include "basma.h"
#include "business/bllrememberacc.h"
#include "business/bllservisbilgisi.h"
#include "pages/kurulum/ilkkurlumpage.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "setupfixture.h"
#include "ui/qwbutton.h"
#include "ui/qwservisayar.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

const QString kDemoYolu = QStringLiteral("/api/NoAuth/DemoAyarla");

// The record a successful reply carries. The test expects ID 12 as the only user and the name and
// password as the remembered login.
Json demoKullanici()
{
    return Json{{"ID", 12}, {"AUTH_ID", 1}, {"CLIENT_NAME", "Demo Kullanıcı"}, {"SLSMAN_USERNAME", "demo"},
                {"SLSMAN_PASSWORD", "demo-parola"}, {"OZELLIK_JSON", ""}};
}

// A failed read gives no rows, so it shows up as a wrong row count in the caller instead of
// value() being taken from an error.
Rows tablo(const BaseRepository &r)
{
    auto s = r.getAll();
    return s.ok() ? s.value() : Rows();
}

} // namespace

class IlkKurulumTest : public QObject
{
    Q_OBJECT
    SetupFixture fx;
    // Records dialog calls by name, so the tests can check that "loading", "alert" and "sifirla"
    // were asked for. It is new for each test, so the counts start at zero.
    std::unique_ptr<QevTestDialogService> dialogs;
    // A guarded pointer, because closedBeforeTheReply() deletes the page itself. It is null by
    // then, and the delete in cleanup() does nothing.
    QPointer<IlkKurlumPage> page;

    void goster()
    {
        page = new IlkKurlumPage;
        fx.nav->setRootPage(page);
        QVERIFY(QTest::qWaitForWindowExposed(fx.nav.get()));
        // Brings the demo tab, index 1, to the front, since the clicks and key presses need its
        // form to be visible.
        QCOMPARE(Basma::sekme(page->sekmeler(), 1), QString());
    }
    // What the device held before: another server, users, a culture and a token.
    void eskiDurum()
    {
        QevLocalStorage s;
        // Storage writes are coroutines; waitFor() blocks until each is done, so the old state is
        // complete before the page appears.
        QVERIFY(QCoro::waitFor(s.setLocalStorageString(QStringLiteral("culture"), QStringLiteral("en"))));
        QVERIFY(QCoro::waitFor(s.setLocalStorageString(QStringLiteral("token"), QStringLiteral("eski-token"))));
        QVERIFY(BllServisBilgisi().insertOrUpdate(Json{{"Adres", "http://eski.example"}, {"ServisTanimi", "Eski"}}).ok());
        QVERIFY(BllKullanici().insertOrUpdate(Json{{"ID", 1}, {"SLSMAN_USERNAME", "eski"}}).ok());
    }
    // Checks the server in both places that hold it. Exactly one row in the table means the old
    // server was replaced and not joined by the demo one, and the store must name the same address
    // as selected.
    void demoServisiniDogrula()
    {
        const Rows servisler = tablo(BllServisBilgisi());
        QCOMPARE(int(servisler.size()), 1);
        QCOMPARE(servisler[0]["Adres"], Json(toStd(fx.demo->baseUrl())));
        QCOMPARE(servisler[0]["ServisTanimi"], Json("Demo"));
        QCOMPARE(servisler[0]["Varsayilan"], Json(0));
        const auto secili = QevLocalStorage().storageServisBilgisiGetirMapped();
        // Checked before it is dereferenced: with nothing selected the test fails here.
        QVERIFY(secili);
        QCOMPARE((*secili)["Adres"], Json(toStd(fx.demo->baseUrl())));
        QCOMPARE((*secili)["ServisTanimi"], Json("Demo"));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(fx.ac());
        dialogs = std::make_unique<QevTestDialogService>();
    }
    void cleanup()
    {
        // The page goes first, while the dialog service and the fixture it works with still exist.
        delete page;
        dialogs.reset();
        fx.kapat();
    }

    void twoTabs()
    {
        goster();
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("baslik"))->text(), QStringLiteral("Kurulum Ekranı"));
        QCOMPARE(page->sekmeler()->count(), 2);
        QCOMPARE(page->sekmeler()->tabText(0), QStringLiteral("Yeni Kurulum"));
        QCOMPARE(page->sekmeler()->tabText(1), QStringLiteral("Demo"));
        // The first tab is the server settings widget itself, with no wrapper around it.
        QCOMPARE(page->sekmeler()->widget(0), page->servisAyar());
        QCOMPARE(page->ePostaInput()->placeholderText(), QStringLiteral("E-posta"));
        QCOMPARE(page->firmaUnvaniInput()->placeholderText(), QStringLiteral("Firma Ünvanı"));
        QCOMPARE(page->yetkiliInput()->placeholderText(), QStringLiteral("Yetkili"));
        QCOMPARE(page->telefonInput()->placeholderText(), QStringLiteral("Telefon"));
        QCOMPARE(page->onaylaButonu()->text(), QStringLiteral("Onayla"));
        QCOMPARE(page->onaylaButonu()->height(), 40);
    }

    // The request carries the four typed texts, empty ones as empty texts; the demo user
    // becomes the only user, the signed-in one and the remembered login.
    void demoRequestAndUser()
    {
        eskiDurum();
        // The reply is set before the page can send anything. It wraps the user in an envelope of
        // code 1, the one used for success here.
        fx.demo->setDefault(kDemoYolu, RestReply::json(SetupFixture::zarf(1, demoKullanici())));
        goster();
        QTest::keyClicks(page->ePostaInput(), QStringLiteral("ali@ornek.com.tr"));
        page->yetkiliInput()->insert(QStringLiteral("Ali Şahin")); // typed; keyClicks knows only ASCII
        QTest::keyClicks(page->telefonInput(), QStringLiteral("0532 123 45 67"));
        // The form's data already holds the typed text before anything is sent. The company title
        // is left empty on purpose for the check further down.
        QCOMPARE(page->demoBilgi().yetkili, QStringLiteral("Ali Şahin"));
        QTest::mouseClick(page->onaylaButonu(), Qt::LeftButton);
        QVERIFY(fx.demo->waitForRequests(1));
        // The remembered login serves as the sign that the reply has been taken over; the full
        // receive may still be running then.
        QVERIFY(bekle([&] { return BllRememberAcc().hatirlananKullanici().has_value(); }));

        const RestRequest r = fx.demo->requestsTo(kDemoYolu).at(0);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(QString::fromUtf8(r.query), QStringLiteral("client_id=-1"));
        // The list is compared in order, so the order of the form fields in the request counts
        // too.
        QCOMPARE(r.fieldNames(), (QStringList{"alici_eposta", "iletisim_tel", "yetkili", "firma_unvan"}));
        QCOMPARE(r.field("alici_eposta"), QStringLiteral("ali@ornek.com.tr"));
        QCOMPARE(r.field("iletisim_tel"), QStringLiteral("0532 123 45 67"));
        QCOMPARE(r.field("yetkili"), QStringLiteral("Ali Şahin"));
        // Presence is checked apart from the value, to tell a field sent empty from one that was
        // not sent.
        QVERIFY(r.hasField("firma_unvan"));
        QCOMPARE(r.field("firma_unvan"), QString());
        // The old token must not travel to the demo server.
        QVERIFY(!r.header("Authorization").contains("eski-token"));

        demoServisiniDogrula();
        const Rows kullanicilar = tablo(BllKullanici());
        QCOMPARE(int(kullanicilar.size()), 1);
        QCOMPARE(kullanicilar[0]["ID"], Json(12));
        // The password is compared after okunanSatir() has read the row, while the plain ID above
        // is taken from the row directly.
        QCOMPARE(BllKullanici::okunanSatir(kullanicilar[0])["SLSMAN_PASSWORD"], Json("demo-parola"));
        QevLocalStorage s;
        QCOMPARE((*s.storagePersonelGetirMapped())["ID"], Json(12));
        QVERIFY(!s.getLocalStorage(QStringLiteral("yetki")).isEmpty());
        QCOMPARE(s.getLocalStorage(QStringLiteral("token")), QString());
        // The stored culture is gone; it reads as "tr" from now on.
        QVERIFY(!SetupFixture::depoDosyasi().contains("culture"));
        const auto hatirlanan = BllRememberAcc().hatirlananKullanici();
        QCOMPARE((*hatirlanan)["USER_NAME"], Json("demo"));
        QCOMPARE((*hatirlanan)["PASSWORD"], Json("demo-parola"));
        // Then the full receive without the users, with its progress list on this screen.
        QVERIFY(bekle([&] { return !page->demoSuruyor(); }, 20000));
        QCOMPARE(dialogs->cagrilar(QStringLiteral("loading")).size(), 1u);
        QVERIFY(dialogs->cagrilar(QStringLiteral("loading"))[0].yukleniyor->kapandi());
        const auto ilerleme = dialogs->cagrilar(QStringLiteral("sifirla"));
        QCOMPARE(int(ilerleme.size()), 1);
        QCOMPARE(ilerleme[0].context, page.data());
        // Fetching the users is left out of this receive, so the demo user stays the only one, as
        // the last check confirms.
        QCOMPARE(fx.demo->requestsTo(QStringLiteral("/api/NoAuth/Personeller")).size(), 0);
        QVERIFY(fx.demo->requestsTo(QStringLiteral("/api/Sistem/SistemAyarGetir")).size() == 1);
        QCOMPARE(int(tablo(BllKullanici()).size()), 1);
    }

    void failedReply_data()
    {
        QTest::addColumn<RestReply>("cevap");
        QTest::newRow("server failure") << RestReply::json(SetupFixture::zarf(99));
        QTest::newRow("no record") << RestReply::json(SetupFixture::zarf(1));
        // Code 1 with a list where a user object belongs: a success code alone must not be enough.
        QTest::newRow("not a user") << RestReply::json(SetupFixture::zarf(1, Json::array({1, 2})));
        // The connection is dropped with no reply, which has to end in the same message as a bad
        // reply.
        QTest::newRow("unreachable") << RestReply::dropped();
    }
    // A failed or empty reply closes the overlay and says so on the form; the store and
    // the addresses already replaced stay replaced, the users stay as they were.
    void failedReply()
    {
        QFETCH(RestReply, cevap);
        eskiDurum();
        fx.demo->setDefault(kDemoYolu, cevap);
        goster();
        QTest::mouseClick(page->onaylaButonu(), Qt::LeftButton);
        QVERIFY(bekle([&] { return !dialogs->cagrilar(QStringLiteral("alert")).empty(); }));
        const auto uyari = dialogs->cagrilar(QStringLiteral("alert"))[0];
        QCOMPARE(uyari.baslik, QStringLiteral("Uyarı"));
        QCOMPARE(uyari.metin, QStringLiteral("İşlem sırasında bir hata oluştu!"));
        QCOMPARE(uyari.context, page.data());
        QVERIFY(dialogs->cagrilar(QStringLiteral("loading"))[0].yukleniyor->kapandi());
        demoServisiniDogrula();
        // The old state stored a culture and a token. The one entry left is the selected server,
        // which the check before has just found, so both old ones are gone.
        QCOMPARE(SetupFixture::depoDosyasi().size(), 1u);
        QCOMPARE(int(tablo(BllKullanici()).size()), 1);
        QCOMPARE(tablo(BllKullanici())[0]["SLSMAN_USERNAME"], Json("eski"));
        QVERIFY(!BllRememberAcc().hatirlananKullanici());
        // The form can be sent again.
        QTest::mouseClick(page->onaylaButonu(), Qt::LeftButton);
        // Recorded calls add up, so the second attempt is proved by a count of 2.
        QVERIFY(bekle([&] { return dialogs->cagrilar(QStringLiteral("alert")).size() == 2; }));
    }

    // Closed before the reply: what was written stays, nothing further runs.
    void closedBeforeTheReply()
    {
        // The delay of 150 ms keeps the request open long enough for the page to be deleted before
        // the reply arrives.
        fx.demo->setDefault(kDemoYolu,
                            RestReply::json(SetupFixture::zarf(1, demoKullanici())).after(std::chrono::milliseconds(150)));
        goster();
        QTest::mouseClick(page->onaylaButonu(), Qt::LeftButton);
        QVERIFY(fx.demo->waitForRequests(1));
        delete page;
        fx.nav->setRootPage(new QWidget);
        // The login is still stored with the page gone, so the work after the reply must not
        // depend on the page.
        QVERIFY(bekle([&] { return BllRememberAcc().hatirlananKullanici().has_value(); }));
        // Leaves a moment for an unwanted receive to start; the count of one request below would
        // then fail.
        QTest::qWait(50);
        demoServisiniDogrula();
        QCOMPARE(int(tablo(BllKullanici()).size()), 1);
        QCOMPARE(fx.demo->requestCount(), 1);
        QVERIFY(dialogs->cagrilar(QStringLiteral("alert")).empty());
        QVERIFY(dialogs->cagrilar(QStringLiteral("sifirla")).empty());
        QVERIFY(dialogs->cagrilar(QStringLiteral("loading"))[0].yukleniyor->kapandi());
    }

    // Without a demo server in the deployment nothing is cleared.
    void noDemoServerConfigured()
    {
        eskiDurum();
        // Written before the page is shown, and without DEMO_SUNUCU_ADRESI, the entry the message
        // has to name.
        QVERIFY(SetupFixture::deploymentYaz(Json{{"YEREL_DEPO_ANAHTARI", "dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="}}));
        goster();
        QTest::mouseClick(page->onaylaButonu(), Qt::LeftButton);
        QVERIFY(bekle([&] { return !dialogs->cagrilar(QStringLiteral("alert")).empty(); }));
        QVERIFY(dialogs->cagrilar(QStringLiteral("alert"))[0].metin.contains(QStringLiteral("DEMO_SUNUCU_ADRESI")));
        // The old culture and the old server survive and no request goes out, so the address has
        // to be checked before anything is cleared.
        QVERIFY(SetupFixture::depoDosyasi().contains("culture"));
        QCOMPARE(tablo(BllServisBilgisi())[0]["Adres"], Json("http://eski.example"));
        QCOMPARE(fx.demo->requestCount(), 0);
    }
};

QEV_TEST_CLASS(IlkKurulumTest)
#include "ilkkurulumtest.moc"
