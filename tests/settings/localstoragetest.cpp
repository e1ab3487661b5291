/*
 * Checks the key-value store that keeps its entries in memory, shared by the wrapper objects, and
 * in one file. A test sets values through a wrapper, reads the file directly with fileBytes or
 * fileJson, and calls restart to make the next wrapper read the file again; without that call a
 * read would be answered from memory and prove nothing about the file. Secrets are enciphered on
 * their way to the file, with a key from the deployment or one belonging to the installation, and
 * come back clear through the wrapper.
 */
#include "classes/ortak.h"
#include "classes/qevdepoanahtari.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "settingsfixture.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

namespace {
QByteArray fileBytes()
{
    QFile f(QevLocalStorage::dosyaYolu());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parsing empty bytes throws, so a test that calls this when the file cannot be opened stops here.
Json fileJson() { return Json::parse(fileBytes().toStdString()); }

// Writes past the store, so a store already in memory does not see the new content until restart
// is called. The file is closed, and its bytes flushed, when f goes out of scope.
void writeFile(const Json &j)
{
    QFile f(QevLocalStorage::dosyaYolu());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray::fromStdString(j.dump()));
}

// Drops the in-memory store, as a restart does; the next wrapper reads the file.
void restart() { QevLocalStorage::unut(); }
} // namespace

// The key-value store "Lumar": its file, its keys and their defaults, and the secrets
// kept enciphered at rest.
class LocalStorageTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        writeDeployment(testDeployment());
    }
    void cleanup() { env.reset(); }

    void oneFileRewrittenWholeAfterEachChange()
    {
        QevLocalStorage a, b;
        QCOMPARE(QevLocalStorage::dosyaYolu(), QDir(env->documents()).filePath("Lumar"));
        QCOMPARE(a.getLocalStorage("hicYazilmadi"), QString());
        QVERIFY(runTask(a.setLocalStorageString("stok_liste_gorunum", QStringLiteral("2"))));
        // The value set through a is seen through b, because neither wrapper holds entries of its
        // own.
        QCOMPARE(b.getLocalStorage("stok_liste_gorunum"), QStringLiteral("2"));
        b.setSiralama("musteri", 4);
        // The text is compared whole, so this also fixes the order of the keys and shows that
        // setSiralama stores 4 as the text "4".
        QCOMPARE(toQString(fileJson().dump()), QStringLiteral("{\"stok_liste_gorunum\":\"2\",\"musteri\":\"4\"}"));
        // Null clears the key; the file follows.
        QVERIFY(runTask(a.setLocalStorageString("stok_liste_gorunum", std::nullopt)));
        QCOMPARE(a.getLocalStorage("stok_liste_gorunum"), QString());
        QCOMPARE(toQString(fileJson().dump()), QStringLiteral("{\"musteri\":\"4\"}"));
        // What the file holds survives a restart; nothing but the file is left behind.
        restart();
        QCOMPARE(QevLocalStorage().getSiralama("musteri"), std::optional<int>(4));
        // The folder must hold this one file, so a write may not leave a temporary or lock file
        // behind.
        QCOMPARE(QDir(env->documents()).entryList(QDir::Files), QStringList{"Lumar"});
        QVERIFY(runTask(QevLocalStorage().clearLocalStorage()));
        // Clearing empties the store but keeps the file, as an empty object.
        QCOMPARE(fileBytes(), QByteArray("{}"));
    }

    void failedWriteKeepsTheValueInMemory()
    {
        QevLocalStorage s;
        // Makes the write fail, since a folder cannot be opened as a file for writing. The caller
        // gets a failure, but the new value stays readable for this run.
        QVERIFY(QDir().mkpath(QevLocalStorage::dosyaYolu())); // the file's place is taken by a folder
        QVERIFY(!runTask(s.setLocalStorageString("FFKDVatInc", QStringLiteral("true"))));
        QCOMPARE(s.getLocalStorage("FFKDVatInc"), QStringLiteral("true"));
    }

    void unreadableFileStartsAnEmptyStore()
    {
        QFile f(QevLocalStorage::dosyaYolu());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{yarim");
        f.close();
        QevLocalStorage s;
        QCOMPARE(s.getLocalStorage("culture"), QString());
        QVERIFY(runTask(s.setLocalStorageString("a", QStringLiteral("1"))));
        QCOMPARE(toQString(fileJson().dump()), QStringLiteral("{\"a\":\"1\"}"));
    }

    void cultureAtStartUp_data()
    {
        // The mark is needed because an empty stored text is a case of its own: it is kept and
        // answered with tr, while a missing culture is chosen from the device's language and
        // saved.
        QTest::addColumn<QString>("stored"); // "<none>" when missing
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("no match stores en") << "<none>" << "ja" << "en" << "en";
        QTest::newRow("match stores the entry") << "<none>" << "de" << "de" << "de";
        QTest::newRow("turkish device") << "<none>" << "tr" << "tr" << "tr";
        QTest::newRow("match is exact") << "<none>" << "TR" << "en" << "en";
        QTest::newRow("stored culture stays") << "fr" << "tr" << "fr" << "fr";
        QTest::newRow("stored empty text stays, answers tr") << "" << "de" << "tr" << "";
    }

    void cultureAtStartUp()
    {
        QFETCH(QString, stored);
        QFETCH(QString, device);
        QFETCH(QString, answer);
        QFETCH(QString, storedAfter);
        if (stored != "<none>") {
            writeFile(Json{{"culture", toStd(stored)}});
            restart();
        }
        QevLocalStorage s;
        QCOMPARE(runTask(s.culture(device)), answer);
        QCOMPARE(s.getLocalStorage("culture"), storedAfter);
        // The choice has to be in the file as well, or the next start would have to choose again.
        QCOMPARE(toQString(fileJson()["culture"].get<std::string>()), storedAfter);
        QCOMPARE(s.getCulture(), answer);
    }

    void itemSearchChoice()
    {
        QevLocalStorage s;
        QCOMPARE(toQString(s.getAramaParametreleri()->dump()),
                 QStringLiteral("{\"ADI\":true,\"BARKOD\":true,\"KODU\":true,\"MIKTAR_KATSAYI\":false,\"SERI_VARYANT_ARAMA\":false}"));
        const Json mine{{"ADI", false}, {"BARKOD", true}};
        QVERIFY(runTask(s.setAramaParametreleri(mine)));
        QCOMPARE(*s.getAramaParametreleri(), mine);
        // The company restricts the search: its fields win over the user's choice.
        Ortak::propertyAta(Static::ayarlarJsonSistem(), Json{{"ARAMA_PARAMETRELERINI_KISITLA", true}});
        // Under the restriction the getter answers from the system settings: the user's choice of
        // two fields is passed over and seven fields come back.
        QCOMPARE(*s.getAramaParametreleri(), Static::ayarlarJsonSistem()["ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR"]);
        QCOMPARE(int(s.getAramaParametreleri()->size()), 7);
    }

    void cylinderSearchChoice()
    {
        QevLocalStorage s;
        QCOMPARE(toQString(s.getNivroAramaParametreleri()->dump()),
                 QStringLiteral("{\"TUP_STOK_ADI\":true,\"SERI_NO_SANBAK\":false,\"SERI_NO_ENT\":false,"
                                "\"URETICI_SERI_NO\":false,\"EK_BARKOD\":false}"));
        const Json mine{{"SERI_NO_ENT", true}};
        s.setNivroAramaParametreleri(mine);
        QCOMPARE(*s.getNivroAramaParametreleri(), mine);
        // The item-search restriction does not touch the cylinder search.
        Ortak::propertyAta(Static::ayarlarJsonSistem(), Json{{"ARAMA_PARAMETRELERINI_KISITLA", true}});
        QCOMPARE(*s.getNivroAramaParametreleri(), mine);
        // This merges one key into the nested object, so the field list beside it, which the
        // getter must now return, stays in place.
        Ortak::propertyAta(Static::ayarlarJsonSistem(),
                           Json{{"NIVRO_AYARLARI", {{"ARAMA_PARAMETRELERINI_KISITLA", true}}}});
        QCOMPARE(*s.getNivroAramaParametreleri(),
                 Static::ayarlarJsonSistem()["NIVRO_AYARLARI"]["ARAMA_PARAMETRELERI_KULLANILACAK_ALANLAR"]);
    }

    void storedTextThatIsNotJsonFailsTheRead()
    {
        QevLocalStorage s;
        // Storing accepts text of any form; the error shows when the text is read. The word under
        // "stok" gives no value at all, unlike a missing sort key, which gives -1.
        runTask(s.setLocalStorageString("aramaParametreleri", QStringLiteral("{bozuk")));
        runTask(s.setLocalStorageString("donusumDetayJson", QStringLiteral("[1,")));
        runTask(s.setLocalStorageString("stok", QStringLiteral("iki")));
        QVERIFY(!s.getAramaParametreleri());
        QVERIFY(!s.getLocalStorageJson());
        QVERIFY(!s.getSiralama("stok"));
        QVERIFY(!s.storageServisBilgisiGetirMapped());
        runTask(s.setLocalStorageString("personel", QStringLiteral("kimse")));
        QVERIFY(!s.storagePersonelGetirMapped());
    }

    void keysWithTheirOwnDefaults()
    {
        QevLocalStorage s;
        QCOMPARE(*s.storagePersonelGetirMapped(), (Json{{"ID", -1}}));
        QCOMPARE(s.getSiralama("musteri"), std::optional<int>(-1));
        QCOMPARE(s.getSiralama("stok"), std::optional<int>(-1));
        QCOMPARE(*s.getLocalStorageJson(), Json::object());
        QVERIFY(!s.storageServisBilgisiGetirMapped()); // the empty text is no JSON
        const Json service{{"PK_ID", 1}, {"Adres", "http://127.0.0.1:9"}, {"ServisTanimi", "Test"}};
        QVERIFY(runTask(s.storageServisBilgisiEkle(service)));
        QCOMPARE(*s.storageServisBilgisiGetirMapped(), service);
        runTask(s.setLocalStorageString("donusumDetayJson", QStringLiteral("{\"TUP\":5}")));
        QCOMPARE(*s.getLocalStorageJson(), (Json{{"TUP", 5}}));
        // Clearing a key brings its default back, here an empty object.
        runTask(s.setLocalStorageString("donusumDetayJson", std::nullopt));
        QCOMPARE(*s.getLocalStorageJson(), Json::object());
    }

    void endOfDayDate()
    {
        QevLocalStorage s;
        // The default is the current time less 1999 days. The clock runs on between the calls, so
        // the answer is held between one reading taken before it and one taken after.
        const QDateTime before = QDateTime::currentDateTime().addDays(-1999);
        const QDateTime missing = s.getGunSonuTarihi();
        const QDateTime after = QDateTime::currentDateTime().addDays(-1999);
        QVERIFY(before <= missing && missing <= after);

        const QDateTime when(QDate(2024, 3, 5), QTime(17, 2, 11, 250));
        s.setGunSonuTarihi(when);
        QCOMPARE(s.getLocalStorage("gunSonuTarihi"), QStringLiteral("2024-03-05 17:02:11.250"));
        restart();
        QCOMPARE(QevLocalStorage().getGunSonuTarihi(), when);
    }

    void dateTextForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("when");
        QTest::newRow("milliseconds") << "2024-03-05 17:02:11.250" << QDateTime(QDate(2024, 3, 5), QTime(17, 2, 11, 250));
        // Microseconds are reduced to whole milliseconds: .250431 reads as 250.
        QTest::newRow("microseconds") << "2024-03-05 17:02:11.250431"
                                      << QDateTime(QDate(2024, 3, 5), QTime(17, 2, 11, 250));
        QTest::newRow("no fraction") << "2024-12-31 00:00:00" << QDateTime(QDate(2024, 12, 31), QTime(0, 0));
        // An unreadable text gives an invalid date, and two invalid QDateTime values compare
        // equal.
        QTest::newRow("not a date") << "dün" << QDateTime();
        QTest::newRow("bad fraction") << "2024-03-05 17:02:11.x" << QDateTime();
    }

    void dateTextForms()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, when);
        QCOMPARE(QevLocalStorage::tarihOku(text), when);
    }

    void secretsNeverStandInClearAndReadBackUnchanged()
    {
        const QString token = QStringLiteral("eyJhbGciOi.gizli-erisim-jetonu");
        const QString eToken = QStringLiteral("e-adisyon-jetonu-123");
        // The passwords sit inside JSON text, one at the top level of the user record and one two
        // objects deep in the rights tree, so the store has to protect secrets that are not values
        // of their own keys.
        const Json user{{"ID", 7}, {"SLSMAN_USERNAME", "ayse"}, {"SLSMAN_PASSWORD", "Parola!42"}, {"OZELLIK_JSON", ""}};
        const Json tree{{"YETKI_ROOT", {{"KULLANICI_BILDIRIM_BILGILERI", {{"MAIL", "a@b.c"}, {"MAIL_SIFRE", "PostaSifre9"}}}}}};
        {
            QevLocalStorage s;
            QVERIFY(runTask(s.setLocalStorageString("token", token)));
            QVERIFY(runTask(s.setLocalStorageString("tokenEadisyon", eToken)));
            QVERIFY(runTask(s.setLocalStorageString("personel", toQString(user.dump()))));
            QVERIFY(runTask(s.setLocalStorageString("yetki", toQString(tree.dump()))));
        }
        const QByteArray bytes = fileBytes();
        for (const char *secret : {"gizli-erisim-jetonu", "e-adisyon-jetonu-123", "Parola!42", "PostaSifre9"})
            QVERIFY2(!bytes.contains(secret), secret);
        // The rest of the user record stays legible in the file.
        const Json stored = Json::parse(fileJson()["personel"].get<std::string>());
        QCOMPARE(stored["SLSMAN_USERNAME"], Json("ayse"));

        restart();
        QevLocalStorage s;
        QCOMPARE(s.getLocalStorage("token"), token);
        QCOMPARE(s.getLocalStorage("tokenEadisyon"), eToken);
        // The text is compared as a whole, so enciphering and deciphering must not change the key
        // order or the spacing of the JSON.
        QCOMPARE(s.getLocalStorage("personel"), toQString(user.dump()));
        QCOMPARE(s.getLocalStorage("yetki"), toQString(tree.dump()));
        QCOMPARE(*s.storagePersonelGetirMapped(), user);
    }

    void clearValuesOfAnOlderFileStillRead()
    {
        const Json user{{"ID", 3}, {"SLSMAN_PASSWORD", "eskiParola"}};
        writeFile(Json{{"token", "acik-jeton"}, {"personel", user.dump()}});
        restart();
        QevLocalStorage s;
        QCOMPARE(s.getLocalStorage("token"), QStringLiteral("acik-jeton"));
        QCOMPARE(*s.storagePersonelGetirMapped(), user);
        // The next write protects them.
        s.setSiralama("stok", 1);
        // Setting an unrelated key is enough, since the whole file is written again and both clear
        // secrets are enciphered on the way.
        QVERIFY(!fileBytes().contains("acik-jeton"));
        QVERIFY(!fileBytes().contains("eskiParola"));
    }

    void secretsSurviveARestart_data()
    {
        QTest::addColumn<bool>("override");
        QTest::newRow("deployment key") << true;
        QTest::newRow("installation's own key") << false;
    }
    void secretsSurviveARestart()
    {
        QFETCH(bool, override);
        // An empty deployment gives no key, so the store has to fall back on the installation's
        // own.
        if (!override)
            writeDeployment(Json::object());
        const Json user{{"ID", 2}, {"SLSMAN_USERNAME", "veli"}, {"SLSMAN_PASSWORD", "p4ss-kalici"}};
        {
            runTask(QevDepoAnahtari::hazirla()); // as start-up does
            QevLocalStorage s;
            QVERIFY(runTask(s.setLocalStorageString("token", QStringLiteral("jeton-kalici"))));
            QVERIFY(runTask(s.storagePersonelEkle(user)));
        }
        const QByteArray bytes = fileBytes();
        QVERIFY(!bytes.contains("jeton-kalici"));
        QVERIFY(!bytes.contains("p4ss-kalici"));

        const QevDepoAnahtari::Kaynak kaynak = QevDepoAnahtari::kaynak();
        QCOMPARE(kaynak == QevDepoAnahtari::Kaynak::Dagitim, override);
        QVERIFY(kaynak != QevDepoAnahtari::Kaynak::Yok);
        QFile anahtarDosyasi(QevDepoAnahtari::dosyaYolu());
        // Where the installation's key is kept depends on the machine, so the test asks for the
        // source: a key file must exist exactly when the key is said to come from it.
        QCOMPARE(anahtarDosyasi.exists(), kaynak == QevDepoAnahtari::Kaynak::AnahtarDosyasi);
        if (anahtarDosyasi.exists()) {
            // Qt reports the current user's rights beside the owner's, so those two flags are
            // masked out. What is left must be read and write for the owner and nothing for the
            // group or others.
            QCOMPARE(anahtarDosyasi.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QVERIFY(anahtarDosyasi.open(QIODevice::ReadOnly));
            QVERIFY(!anahtarDosyasi.readAll().contains("jeton")); // only the key is in it
        }

        // The program starts again.
        restart();
        // The key is forgotten too, not just the store; otherwise a key kept in memory would hide
        // that it could not be found again.
        QevDepoAnahtari::unut();
        runTask(QevDepoAnahtari::hazirla());
        QevLocalStorage s;
        QCOMPARE(s.getLocalStorage("token"), QStringLiteral("jeton-kalici"));
        QCOMPARE((*s.storagePersonelGetirMapped())["SLSMAN_PASSWORD"], Json("p4ss-kalici"));
        QCOMPARE(QevDepoAnahtari::kaynak(), kaynak);
    }

    void keyFileOthersCanReadIsClosedToThem()
    {
        writeDeployment(Json::object());
        {
            // The key is not prepared beforehand here, so the first secret written has to bring it
            // about.
            QevLocalStorage s;
            QVERIFY(runTask(s.setLocalStorageString("token", QStringLiteral("jeton-2"))));
        }
        if (QevDepoAnahtari::kaynak() != QevDepoAnahtari::Kaynak::AnahtarDosyasi)
            QSKIP("the key is kept by the desktop's secret service here");
        QFile f(QevDepoAnahtari::dosyaYolu());
        // Opens the file to the group and others while keeping the owner's rights. The next use of
        // the key must take both away again and still read the token.
        QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ReadOther | QFileDevice::ReadGroup));
        restart();
        QevDepoAnahtari::unut();
        QCOMPARE(QevLocalStorage().getLocalStorage("token"), QStringLiteral("jeton-2"));
        QCOMPARE(f.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    }

    void anotherKeyCannotReadTheSecrets()
    {
        {
            QevLocalStorage s;
            QVERIFY(runTask(s.setLocalStorageString("token", QStringLiteral("jeton-1"))));
        }
        restart();
        Json other = testDeployment();
        other["YEREL_DEPO_ANAHTARI"] = "YmFza2EtYmlyLWFuYWh0YXItMzItYmF5dC11enVubHU=";
        writeDeployment(other);
        // A value that the current key cannot decipher reads as empty text, not as cipher text. A
        // clear value of an older file, by contrast, is returned as it is.
        QCOMPARE(QevLocalStorage().getLocalStorage("token"), QString());
    }

    void signedInUserAndTree()
    {
        QevLocalStorage s;
        Json seen = Json::array();
        // storagePersonelEkle calls this with the parsed OZELLIK_JSON, or with null when that text
        // is empty, and stores the returned tree under "yetki". Here an object is merged over the
        // basic tree, so SIPARIS_INDIRIM1 is 0 for the first user and 1 for the second.
        QevLocalStorage::setYetkiAgaciKurucu([&seen](const Json &ozellik) {
            seen.push_back(ozellik);
            Json tree{{"YETKI_ROOT", {{"BELGE_YETKI", {{"SIPARIS_INDIRIM1", 0}}}}}};
            if (ozellik.is_object())
                Ortak::propertyAta(tree, ozellik);
            return tree;
        });
        const Json plain{{"ID", 5}, {"OZELLIK_JSON", ""}};
        QVERIFY(runTask(s.storagePersonelEkle(plain)));
        QCOMPARE(*s.storagePersonelGetirMapped(), plain);
        QCOMPARE(s.getLocalStorage("yetki"), QStringLiteral("{\"YETKI_ROOT\":{\"BELGE_YETKI\":{\"SIPARIS_INDIRIM1\":0}}}"));

        const Json rights{{"ID", 6}, {"OZELLIK_JSON", "{\"YETKI_ROOT\":{\"BELGE_YETKI\":{\"SIPARIS_INDIRIM1\":1}}}"}};
        QVERIFY(runTask(s.storagePersonelEkle(rights)));
        QCOMPARE(s.getLocalStorage("yetki"), QStringLiteral("{\"YETKI_ROOT\":{\"BELGE_YETKI\":{\"SIPARIS_INDIRIM1\":1}}}"));
        QCOMPARE(seen.size(), 2u);
        QVERIFY(seen[0].is_null());

        // Properties that are no JSON store nothing.
        QVERIFY(!runTask(s.storagePersonelEkle(Json{{"ID", 8}, {"OZELLIK_JSON", "{bozuk"}})));
        // The user record is not stored when its properties fail to parse: user 6 is still the one
        // on record, not 8.
        QCOMPARE((*s.storagePersonelGetirMapped())["ID"], Json(6));
        // The builder is set through a static method and refers to the local array seen, so it has
        // to be taken off before that array ends.
        QevLocalStorage::setYetkiAgaciKurucu(nullptr);
    }
};

QEV_TEST_CLASS(LocalStorageTest)
#include "localstoragetest.moc"
