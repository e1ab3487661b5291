/*
 * Checks three things on the user and server side: the deletion of a user, the user lists headed
 * by an "all" entry, and the choice of a server address. Where a dialog is involved, most checks
 * put a test dialog service in its place, which records the calls and hands back a prepared
 * answer, while the last test opens the real address dialog on a window and clicks it. The address
 * list is shared by the choice tests and holds two rows with the same address, which is what makes
 * the result of a choice worth checking.
 */
#include "business/bllkullanici.h"
#include "business/bllservisbilgisi.h"
#include "customersfixture.h"
#include "qevtestdialogservice.h"
#include "qevtestregistry.h"
#include "ui/qwdialogs.h"
#include "ui/qwservisadressecim.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace {

// Rows 1 and 2 share one address under different names, so an address alone does not tell them
// apart.
const Json kAdresler = Json::array({
    Json{{"ServisTanimi", "Merkez"}, {"Adres", "https://merkez.example:8443"}},
    Json{{"ServisTanimi", "Şube"}, {"Adres", "https://sube.example"}},
    Json{{"ServisTanimi", "Şube yedek"}, {"Adres", "https://sube.example"}},
});

} // namespace

// Deleting users, the user lists of the filters and the choice of a server address.
class PersonelVeSunucuTest : public QObject
{
    Q_OBJECT
    CustomersFixture fx;

private Q_SLOTS:
    void init() { QVERIFY(fx.ac()); }
    void cleanup() { fx.kapat(); }

    // Deletes user 8 while user 8 is signed in, then user 9. The first stops at a warning with no
    // request sent; the second goes to the server without a further warning.
    void signedInUserCannotDeleteItself()
    {
        QVERIFY(CustomersFixture::kullaniciGir(Json{{"ID", 8}, {"SLSMAN_USERNAME", "ayse"}}));
        // The server would accept the deletion, so the refusal for user 8 has to come from the
        // client.
        fx.sv->setDefault("/api/Kullanici/PersonelSil", zarf(1));
        QevTestDialogService dialogs;
        BllKullanici k;
        runTask(k.personelSil(8));
        QCOMPARE(fx.sv->requestCount(), 0);
        QCOMPARE(int(dialogs.cagrilar("alert").size()), 1);
        const auto uyari = dialogs.cagrilar("alert")[0];
        QCOMPARE(uyari.baslik, QStringLiteral("Uyarı"));
        QCOMPARE(uyari.metin, QStringLiteral("Giriş yaptığınız kullanıcıyı silemezsiniz!"));
        QCOMPARE(uyari.butonlar, QStringList{"tamam"});

        runTask(k.personelSil(9));
        QCOMPARE(fx.sv->requestCount(), 1);
        const RestRequest r = fx.sv->lastRequest();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.pathText(), QStringLiteral("/api/Kullanici/PersonelSil"));
        QCOMPARE(r.fieldNames(), QStringList{"clientID"});
        QCOMPARE(r.field("clientID"), QStringLiteral("9"));
        // Still the one warning from the first attempt.
        QCOMPARE(int(dialogs.cagrilar("alert").size()), 1);
    }

    // The pseudo user heads the lists, then every stored user in table order with its
    // password read back.
    void userListsAreHeadedByAll()
    {
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false;
        // The list amount is 2 while three users are stored; both lists must still return 1 + 3 =
        // 4 entries, so the setting must not cut them.
        Static::ayarlarJson()["LIST_AMOUNT"] = 2;
        std::vector<Json> rows;
        // Gives users 11 to 13 with the passwords "s1" to "s3", prepared for storage with the
        // field cipher off.
        for (int i = 1; i <= 3; ++i)
            rows.push_back(BllKullanici::kayitIcinHazirla(
                Json{{"ID", 10 + i}, {"CLIENT_NAME", "P" + std::to_string(i)}, {"SLSMAN_PASSWORD", "s" + std::to_string(i)}}));
        QVERIFY(BllKullanici().bulkInsert(rows));
        const BllKullanici k;

        const Rows harita = k.personellerDDDynamicList();
        QCOMPARE(int(harita.size()), 4);
        // The numeric fields of the pseudo user are checked in three groups: -1 for those below,
        // null for the references further down, and empty text for the text fields.
        const Json &tumu = harita[0];
        QCOMPARE(tumu["ID"], Json(-1));
        QCOMPARE(tumu["USER_TYPE"], Json(-1));
        QCOMPARE(tumu["SLSMAN_REF"], Json(-1));
        QCOMPARE(tumu["CLIENT_SLSMAN_REF"], Json(-1));
        QCOMPARE(tumu["CLIENT_NAME"], Json("Tümü"));
        for (const char *bos : {"CLIENT_APP_CODE", "SPECODE", "COMPANY_CODE", "SLSMAN_USERNAME", "CYPHCODE", "DEFINITION_",
                                "SLSMAN_PASSWORD", "TELNUMBER", "OZELLIK_JSON", "DEVICE_ID"})
            QCOMPARE(tumu[bos], Json(""));
        for (const char *yok : {"AUTH_ID", "WAREHOUSE_REF", "PARENT_ID", "CS_REF"})
            QVERIFY2(tumu[yok].is_null(), yok);
        // Index 0 is the pseudo user, so index 3 is the third stored user, with ID 10 + 3 = 13.
        QCOMPARE(harita[3]["ID"], Json(13));
        QCOMPARE(harita[3]["SLSMAN_PASSWORD"], Json("s3"));

        // The same list as records instead of JSON rows; here too index 1 is the first stored
        // user, 11.
        const std::vector<M_USER> kayitlar = k.personellerDDList();
        QCOMPARE(int(kayitlar.size()), 4);
        QCOMPARE(kayitlar[0].getQString("CLIENT_NAME"), QStringLiteral("Tümü"));
        QCOMPARE(kayitlar[1].getInt("ID"), std::optional<qint64>(11));
        QCOMPARE(kayitlar[2].getQString("SLSMAN_PASSWORD"), QStringLiteral("s2"));
    }

    // The dialog answers with an address and the caller gets a whole row back. For the shared
    // address that is row 1, never row 2; a closed dialog or an address outside the list gives no
    // row.
    void serverAddressChoiceReturnsTheFirstRowOfThatAddress_data()
    {
        QTest::addColumn<Json>("secilen");
        QTest::addColumn<Json>("beklenen");
        QTest::newRow("first") << Json("https://merkez.example:8443") << kAdresler[0];
        QTest::newRow("shared address gives the first") << Json("https://sube.example") << kAdresler[1];
        QTest::newRow("closed") << Json() << Json();
        QTest::newRow("an address not given") << Json("https://baska.example") << Json();
    }
    void serverAddressChoiceReturnsTheFirstRowOfThatAddress()
    {
        QFETCH(Json, secilen);
        QFETCH(Json, beklenen);
        QevTestDialogService dialogs;
        // The answer has to be set before the call, which waits for the dialog to finish.
        dialogs.cevapla(secilen);
        QObject ekran;
        const std::optional<Json> sonuc = runTask(BllServisBilgisi().showServisAdresSecimAlert(&ekran, kAdresler));
        // An empty result is turned into a null Json so that it can be compared with the null
        // expected in the last two data rows.
        QCOMPARE(sonuc.value_or(Json()), beklenen);
        QCOMPARE(int(dialogs.cagrilar("servisAdres").size()), 1);
        QCOMPARE(dialogs.cagrilar("servisAdres")[0].veri, kAdresler);
        QCOMPARE(dialogs.cagrilar("servisAdres")[0].context, &ekran);
    }

    // The dialog itself, on a real window: the title, one line per address, a tap
    // closes it with that line's address, "kapat" with none.
    void serverAddressDialogOnAWindow()
    {
        // The texts are set before the dialog is built, and the title and button are then checked
        // against them.
        Static::setDilVerisi(Json{{"servis_adresi_seciniz", "Servis adresi seçiniz"}, {"kapat", "Kapat"}});
        QWidget pencere;
        pencere.resize(480, 640);
        pencere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pencere));

        auto *d = new QwServisAdresSecim(kAdresler);
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("Servis adresi seçiniz"));
        QCOMPARE(d->titleLabel()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(d->closeButton()->text(), QStringLiteral("Kapat"));
        QCOMPARE(d->lines().size(), 3);
        QCOMPARE(d->lines()[1]->findChild<QLabel *>(QStringLiteral("baslik"))->text(), QStringLiteral("Şube"));
        QVERIFY(d->open(&pencere));
        // Lets pending layout and paint events run before the picture is taken and a line is
        // clicked.
        QTest::qWait(20);
        // With the variable set to a file path, the window is also saved there as a picture; the
        // checks do not depend on it.
        if (qEnvironmentVariableIsSet("QEV_EKRAN_GORUNTUSU"))
            pencere.grab().save(qEnvironmentVariable("QEV_EKRAN_GORUNTUSU"));
        // Clicks "Şube yedek", the third line. The result is its address text and not its row, so
        // it is the same as for the line above it.
        QTest::mouseClick(d->lines()[2], Qt::LeftButton);
        QVERIFY(d->bitti());
        QCOMPARE(d->sonuc(), Json("https://sube.example"));

        auto *k = new QwServisAdresSecim(kAdresler);
        QVERIFY(k->open(&pencere));
        QTest::mouseClick(k->closeButton(), Qt::LeftButton);
        QVERIFY(k->bitti());
        // Closing counts as finished too, so a null result is what tells it from a choice.
        QVERIFY(k->sonuc().is_null());
    }
};

QEV_TEST_CLASS(PersonelVeSunucuTest)
#include "personelvesunucutest.moc"
