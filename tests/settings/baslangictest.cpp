/*
 * Checks what the program reads before any page opens: the deployment file with its keys and
 * addresses, then the culture, translations, database and settings that App::init() prepares. The
 * deployment tests write the file and ask QevDeployment for its values; the start-up tests run
 * App::init() to its end and look at the state it leaves in Static, QevLocalStorage and QevSqlite.
 * That state is shared, so a second start within one test must first forget what the first one
 * loaded.
 */
#include "classes/qevdeployment.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "main/appentry.h"
#include "models/m_firma.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "settingsfixture.h"

#include <QFile>
#include <QTest>
#include <memory>

// The deployment's configuration and the first steps of start-up: culture, translations,
// database and settings.
class BaslangicTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<QevTestEnvironment>(); }
    void cleanup() { env.reset(); }

    void deploymentValues()
    {
        QVERIFY(!QevDeployment::yukle()); // no file
        QVERIFY(!QevDeployment::metin(QevDeployment::LOGO_SIFRE));
        QVERIFY(QevDeployment::yerelDepoAnahtari().isEmpty());

        // One value of each kind: a usable text, an empty one and a key of the wrong length. The
        // last two are reported as absent, each in its own way: no value for a text, an empty
        // result for the key.
        writeDeployment(Json{{"LOGO_SIFRE", "WXYZ"}, {"PUSH_REST_ANAHTARI", ""}, {"YEREL_DEPO_ANAHTARI", "a2lzYQ=="}});
        QCOMPARE(QevDeployment::metin(QevDeployment::LOGO_SIFRE), std::optional<QString>("WXYZ"));
        QVERIFY(!QevDeployment::metin(QevDeployment::PUSH_REST_ANAHTARI)); // empty counts as missing
        QVERIFY(QevDeployment::yerelDepoAnahtari().isEmpty());             // not 32 bytes
        // The message has to name the setting and the path of the file so that it can be
        // corrected, but must not repeat the value itself.
        const QString msg = QevDeployment::eksikMesaji(QevDeployment::YEREL_DEPO_ANAHTARI);
        QVERIFY(msg.contains("YEREL_DEPO_ANAHTARI") && msg.contains(QevDeployment::dosyaYolu()));
        QVERIFY(!msg.contains("a2lzYQ=="));

        // The new content is valid JSON, but a list and not an object. Loading fails, and the
        // LOGO_SIFRE read earlier must be gone rather than linger from the previous file.
        QFile f(QevDeployment::dosyaYolu());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[\"liste\"]");
        f.close();
        QVERIFY(!QevDeployment::yukle());
        QVERIFY(!QevDeployment::metin(QevDeployment::LOGO_SIFRE));
    }

    // Copies the sample built into the program to the place of the real file and loads it from
    // there, so it passes through the same reading code.
    void sampleDeploymentIsComplete()
    {
        QFile f(QStringLiteral(":/config/qev-deployment.sample.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QFile out(QevDeployment::dosyaYolu());
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(out.write(f.readAll()) > 0);
        // Closing writes out what is still buffered; yukle() could otherwise read an incomplete
        // file.
        out.close();
        QVERIFY(QevDeployment::yukle());
        QCOMPARE(QevDeployment::yerelDepoAnahtari().size(), 32);
        // The length counts in bytes of UTF-8, not in characters: 32 for each key and 16 for the
        // IV below. One letter outside ASCII in the sample would shift it.
        for (const char *k : {QevDeployment::ORTAK_SIFRELEME_ANAHTARI, QevDeployment::CIHAZ_SIFRELEME_ANAHTARI})
            QCOMPARE(QevDeployment::metinVeyaBos(k).toUtf8().size(), 32);
        QCOMPARE(QevDeployment::metinVeyaBos(QevDeployment::ORTAK_SIFRELEME_IV).toUtf8().size(), 16);
        // Every other value only has to be there and not be empty. The key is passed as the
        // message, so a failure says which one is missing.
        for (const char *k : {QevDeployment::PUSH_UYGULAMA_KIMLIGI, QevDeployment::PUSH_REST_ANAHTARI,
                              QevDeployment::SMS_GECIDI_ADRESI, QevDeployment::DEMO_SUNUCU_ADRESI,
                              QevDeployment::MERKEZI_SERVIS_ADRESI, QevDeployment::LOGO_KULLANICI_ADI,
                              QevDeployment::LOGO_SIFRE})
            QVERIFY2(QevDeployment::metin(k), k);
    }

    void startUpChoosesCultureLoadsTranslationsAndSettings()
    {
        writeDeployment(testDeployment());
        // App::init() is a coroutine; waitFor() runs the event loop until it has finished, so the
        // checks below see the completed start.
        QCoro::waitFor(App::init());
        QevLocalStorage s;
        QVERIFY(!s.getLocalStorage("culture").isEmpty()); // chosen from the device language
        QVERIFY(Static::dilVerisiYuklu());                 // a culture without a file falls back to English
        QVERIFY(Static::getLangData("uyari") != QStringLiteral("uyari"));
        QVERIFY(QevSqlite::isOpen());
        QCOMPARE(toQString(Static::firma().toJson()["NAME"].get<std::string>()).isEmpty(), false);
    }

    void storedCultureDecidesTheTranslations()
    {
        runTask(QevLocalStorage().setLocalStorageString("culture", QStringLiteral("en")));
        QCoro::waitFor(App::init());
        QCOMPARE(Static::getLangData("uyari"), QStringLiteral("Warning"));
        // Both are told to forget before the second start, so that it takes the culture from
        // storage again and does not go on with the English texts.
        QevLocalStorage::unut();
        Static::unut();
        runTask(QevLocalStorage().setLocalStorageString("culture", QString()));
        QCoro::waitFor(App::init());
        // An empty stored culture ends up as tr, and the translated text confirms that the
        // matching file was loaded too.
        QCOMPARE(QevLocalStorage().getCulture(), QStringLiteral("tr"));
        QCOMPARE(Static::getLangData("uyari"), QStringLiteral("Uyarı"));
    }
};

QEV_TEST_CLASS(BaslangicTest)
#include "baslangictest.moc"
