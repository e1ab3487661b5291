/*
 * Runs the user and customer business classes against a REST double and checks both what they send
 * and what ends up in the local tables. The tests give the double its replies first, start a task
 * and wait for its result, then read back the recorded requests or the stored rows. The double,
 * the database and the stored user come from the fixture, which is opened and closed around each
 * test. Several checks rest on exact request counts and order, so one more request in the tested
 * code makes them fail.
 */
#include "business/bllcarikart.h"
#include "business/bllkullanici.h"
#include "classes/ortak.h"
#include "classes/qevyerelsifre.h"
#include "customersfixture.h"
#include "pages/yonetim/personel_yonetimi/personelback.h"
#include "qevtestregistry.h"

#include <QTest>

// Writing this computer's id into the signed-in user's server record, and the on-line
// save of a customer card followed by the customer download.
class CihazKayitTest : public QObject
{
    Q_OBJECT
    CustomersFixture fx;

private Q_SLOTS:
    // Qt Test calls init and cleanup around each test function and each data row, so request
    // counts start from zero every time.
    void init() { QVERIFY(fx.ac()); }
    void cleanup() { fx.kapat(); }

    void deviceIdGoesIntoTheUserRecord()
    {
        QVERIFY(CustomersFixture::kullaniciGir(Json{{"ID", 8}, {"SLSMAN_USERNAME", "ayse"}}));
        const Json kayit{{"ID", 8}, {"AUTH_ID", 3}, {"CLIENT_NAME", "Ayşe Yılmaz"}, {"OZELLIK_JSON", "{\"A\":1}"},
                         {"DEVICE_ID", "eski-bilgisayar"}};
        // The signed-in user holds just an ID and a name, so the AUTH_ID and OZELLIK_JSON expected
        // in the save have to come from this read.
        fx.sv->setDefault("/api/Kullanici/PersonelGetirByID", zarf(1, kayit));
        fx.sv->setDefault("/api/Kullanici/PersonelEkleGuncelle", zarf(1));
        fx.sv->setDefault("/api/NoAuth/Personeller", zarf(1, Json::array({kayit})));
        runTask(BllKullanici().deviceIDKaydet());

        const auto getir = fx.sv->requestsTo("/api/Kullanici/PersonelGetirByID");
        QCOMPARE(getir.size(), 1);
        QCOMPARE(getir[0].field("kullanici_id"), QStringLiteral("8"));
        const auto kaydet = fx.sv->requestsTo("/api/Kullanici/PersonelEkleGuncelle");
        QCOMPARE(kaydet.size(), 1);
        QCOMPARE(kaydet[0].fieldNames(), QStringList{"kullanici"});
        // The whole record goes back with one field changed: "eski-bilgisayar" gives way to this
        // machine's id, and the rest, including the JSON text inside OZELLIK_JSON, stays as it was
        // read.
        Json beklenen = kayit;
        beklenen["DEVICE_ID"] = toStd(runTask(Ortak::deviceIDGetir()));
        QCOMPARE(Json::parse(kaydet[0].field("kullanici").toStdString()), beklenen);
        // The personnel are downloaded again after the save.
        QVERIFY(fx.sv->waitForRequests(3));
        // Index 2 is the third request, after the read and the save. It may still be on its way
        // when the task ends, hence the wait before it.
        QCOMPARE(fx.sv->requests()[2].pathText(), QStringLiteral("/api/NoAuth/Personeller"));
    }

    // The last column is the total number of requests expected: 0 where there is no real user to
    // ask for, 1 where the read goes out but answers 99.
    void deviceIdWithoutRecordSendsNothing_data()
    {
        QTest::addColumn<Json>("personel");
        QTest::addColumn<int>("getirSonuc");
        QTest::addColumn<int>("istekler");
        QTest::newRow("nobody signed in") << Json() << 1 << 0;
        QTest::newRow("pseudo user") << Json{{"ID", -1}} << 1 << 0;
        QTest::newRow("record not read") << Json{{"ID", 8}} << 99 << 1;
    }
    void deviceIdWithoutRecordSendsNothing()
    {
        QFETCH(Json, personel);
        QFETCH(int, getirSonuc);
        QFETCH(int, istekler);
        if (!personel.is_null())
            QVERIFY(CustomersFixture::kullaniciGir(personel));
        // The reply with code 99 still carries a record with ID 8, so it is the code and not
        // missing data that has to stop the save.
        fx.sv->setDefault("/api/Kullanici/PersonelGetirByID", zarf(getirSonuc, Json{{"ID", 8}}));
        fx.sv->setDefault("/api/Kullanici/PersonelEkleGuncelle", zarf(1));
        runTask(BllKullanici().deviceIDKaydet());
        // Gives a request started in the background time to arrive; counting at once could miss it
        // and pass wrongly.
        QTest::qWait(50);
        QCOMPARE(fx.sv->requestCount(), istekler);
        QVERIFY(fx.sv->requestsTo("/api/Kullanici/PersonelEkleGuncelle").isEmpty());
    }

    void savedUserAnswersAtOnceAndRefreshesTheUsers()
    {
        // The save answers 2 instead of 1, and the refresh of the users is expected all the same.
        fx.sv->setDefault("/api/Kullanici/PersonelEkleGuncelle", zarf(2, Json(), "kullanımda"));
        // The 200 ms delay keeps the download unfinished while the inner block ends and destroys
        // the object that started it.
        fx.sv->setDefault("/api/NoAuth/Personeller",
                          zarf(1, Json::array({Json{{"ID", 4}, {"SLSMAN_USERNAME", "yeni"}}})).after(std::chrono::milliseconds(200)));
        IslemSonucu cevap;
        {
            PersonelBack back;
            cevap = runTask(back.personelEkleGuncelle(Json{{"ID", -1}, {"SLS_USER_NAME", "yeni"}}));
        }
        QCOMPARE(cevap.Sonuc, std::optional<qint64>(2));
        // The refresh outlives the object that started it and fills the table.
        QTRY_COMPARE(int(BllKullanici().getAll()->size()), 1);
    }

    // With the field cipher off the personnel download keeps each password under the
    // at-rest key, and the off-line sign-in still finds the user.
    void downloadedUsersKeepTheirPasswordsEnciphered()
    {
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false;
        fx.sv->setDefault("/api/NoAuth/Personeller",
                          zarf(1, Json::array({Json{{"ID", 4}, {"SLSMAN_USERNAME", "ayse"}, {"SLSMAN_PASSWORD", "Gizli-1"}},
                                               Json{{"ID", 5}, {"SLSMAN_USERNAME", "bos"}, {"SLSMAN_PASSWORD", ""}}})));
        QVERIFY(runTask(BllKullanici().personelSunucudanGetir(false)));
        auto r = QevSqlite::query("SELECT SLSMAN_PASSWORD FROM M_USER ORDER BY ID");
        QVERIFY(r);
        QCOMPARE(int(r->size()), 2);
        // The query orders by ID, so index 0 is user 4, the one with a password.
        const std::string sakli = (*r)[0]["SLSMAN_PASSWORD"].get<std::string>();
        QVERIFY(QevYerelSifre::sifreli(sakli));
        QVERIFY(sakli.find("Gizli") == std::string::npos);
        // The typed password is clear while the stored one is enciphered, so the match has to undo
        // the cipher; the row it returns carries the clear text.
        const Rows bulunan = BllKullanici().giris(QStringLiteral("ayse"), QStringLiteral("Gizli-1"));
        QCOMPARE(int(bulunan.size()), 1);
        QCOMPARE(bulunan[0]["SLSMAN_PASSWORD"], Json("Gizli-1"));
        QVERIFY(BllKullanici().giris(QStringLiteral("bos"), QString()).empty());
    }

    void cardSavedOnlineThenCustomersDownloaded()
    {
        // With this setting at 1 the card, which has ACTIVE 0, is sent with ACTIVE 1.
        Static::ayarlarJsonSistem()["MUSTERI_AKTIFLIK_KAYIT"] = 1;
        fx.sv->setDefault("/api/Musteri/CariEkleGuncelle", zarf(1, Json(), "kaydedildi"));
        // The card is saved with LOGICALREF -1. Its number 901 arrives in this list, so the lookup
        // by 901 below shows that the download was stored.
        fx.sv->setDefault("/api/Musteri/Cariler",
                          zarf(1, Json{{"SP_CLCARD_LIST_UPDATED", Json::array()},
                                       {"SP_CLCARD_LIST_NON_INTEGRATION",
                                        Json::array({Json{{"LOGICALREF", 901}, {"CODE", "120.901"},
                                                          {"DEFINITION_", "Yeni Müşteri"}}})}}));
        fx.sv->setDefault("/api/Musteri/CariJvrOperations", zarf(1));
        auto kart = M_CLCARD::fromJson(Json{{"LOGICALREF", -1}, {"CODE", "120.901"}, {"DEFINITION_", "Yeni Müşteri"},
                                            {"ACTIVE", 0}});
        QVERIFY(kart);
        QObject ekran;
        BllCariKart cari;
        const IslemSonucu cevap = runTask(cari.cariEkleGuncelleOnline(*kart, &ekran));
        QCOMPARE(cevap.Sonuc, std::optional<qint64>(1));
        QCOMPARE(cevap.SonucMesaji, std::optional<QString>(QStringLiteral("kaydedildi")));
        const auto kayit = fx.sv->requestsTo("/api/Musteri/CariEkleGuncelle");
        QCOMPARE(kayit.size(), 1);
        QCOMPARE(kayit[0].fieldNames(), QStringList{"cari_json"});
        const Json gonderilen = Json::parse(kayit[0].field("cari_json").toStdString());
        // The card has no country fields; they are filled in on the way to the server.
        QCOMPARE(gonderilen["COUNTRY"], Json("Türkiye"));
        QCOMPARE(gonderilen["COUNTRYCODE"], Json("TR"));
        QCOMPARE(gonderilen["ACTIVE"], Json(1));
        QCOMPARE(gonderilen["DEFINITION_"], Json("Yeni Müşteri"));
        QCOMPARE(fx.sv->requestsTo("/api/Musteri/Cariler").size(), 1);
        QCOMPARE(cari.cariKartGetirID(901).getQString("CODE"), QStringLiteral("120.901"));

        // A refused save still brings the table up to date, and its reply comes back.
        fx.sv->setDefault("/api/Musteri/CariEkleGuncelle", zarf(99, Json(), "reddedildi"));
        // With the third argument true the card's own ACTIVE is sent: 0 this time, although the
        // setting is still 1.
        const IslemSonucu red = runTask(cari.cariEkleGuncelleOnline(*kart, &ekran, true));
        QCOMPARE(red.Sonuc, std::optional<qint64>(99));
        QCOMPARE(fx.sv->requestsTo("/api/Musteri/Cariler").size(), 2);
        QCOMPARE(Json::parse(fx.sv->requestsTo("/api/Musteri/CariEkleGuncelle")[1].field("cari_json").toStdString())["ACTIVE"],
                 Json(0));
    }
};

QEV_TEST_CLASS(CihazKayitTest)
#include "cihazkayittest.moc"
