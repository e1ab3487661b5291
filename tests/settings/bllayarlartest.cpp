/*
 * Checks how settings text stored in the database is laid over the built-in defaults and how the
 * device settings are written back. Each test puts raw JSON text into a settings table, runs the
 * load, and then looks at the two shared maps that Static hands out, one for the system and one
 * for the device. Those maps live outside the test class, so the tests rely on the fresh
 * environment made by init. The load has to run before a comparison, because it brings the stored
 * text into the maps.
 */
#include "business/bllayarlar.h"
#include "business/bllkullanici.h"
#include "classes/ortak.h"
#include "classes/qevsqlite.h"
#include "classes/qevyerelsifre.h"
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "settingsfixture.h"

#include <QFile>
#include <QTest>
#include <memory>

namespace {
// Empties the table first, so the given text is the single row the next load can find. The text is
// stored unchecked, which lets a test store broken JSON too.
void storeRow(const char *table, const std::string &jsonValue)
{
    const BaseRepository repo(table);
    QVERIFY(repo.deleteAll());
    QVERIFY(repo.insertOrUpdate(Json{{"JSON_VALUE", jsonValue}}));
}

QString catalogueAsset()
{
    QFile f(BllAyarlar::katalogSablonuYolu());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString text(const Json &j) { return toQString(j.get<std::string>()); }
} // namespace

// Loading and saving the settings tables over the built-in defaults, on a real database.
class BllAyarlarTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    // Qt Test runs init and cleanup around each test function and each data row, so each of them
    // gets its own environment and database.
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        writeDeployment(testDeployment());
        QVERIFY(QevSqlite::createAndOpenDatabase());
    }
    void cleanup() { env.reset(); }

    void noStoredRowsKeepTheDefaults()
    {
        QVERIFY(runTask(BllAyarlar().ayarlariHazirla()));
        QCOMPARE(Static::ayarlarJsonSistem(), Static::sistemAyarlariVarsayilan());
        QCOMPARE(Static::ayarlarJson(), Static::cihazAyarlariVarsayilan());
        QCOMPARE(text(Static::ayarlarJsonSistem()["KATALOG_TASARIM"]), QString());
    }

    void storedSystemSettingsMergeAndFillTheCatalogue()
    {
        // The port is stored as text and must come back as the number 587, while 3 is taken as it
        // is. YENI_ANAHTAR, a key the map does not know, is dropped. The nested object is merged
        // field by field: KDV_MUAFIYET_KODU changes, and SERVIS_ADRESI, which the row does not
        // name, still has a value.
        storeRow("M_SETTINGS_SISTEM",
                 "{\"SMTP_PORT\":\"587\",\"ONDALIK_HANE_SAYISI\":3,\"YENI_ANAHTAR\":1,\"REST_SERVIS_AYARLARI\":{\"KDV_MUAFIYET_KODU\":\"301\"}}");
        QVERIFY(runTask(BllAyarlar().ayarlariHazirla()));
        Json &s = Static::ayarlarJsonSistem();
        QCOMPARE(s["SMTP_PORT"], Json(587));
        QCOMPARE(s["ONDALIK_HANE_SAYISI"], Json(3));
        QVERIFY(!s.contains("YENI_ANAHTAR"));
        QCOMPARE(s["REST_SERVIS_AYARLARI"]["KDV_MUAFIYET_KODU"], Json("301"));
        QCOMPARE(s["REST_SERVIS_AYARLARI"]["SERVIS_ADRESI"], Json("http://localhost:32001"));
        // Two empty strings would compare equal, so the asset must be shown to have text before
        // the comparison means anything.
        QVERIFY(!catalogueAsset().isEmpty());
        QCOMPARE(text(s["KATALOG_TASARIM"]), catalogueAsset());
        QVERIFY(text(s["KATALOG_TASARIM"]).contains("*-*"));
    }

    void storedCatalogueTemplateStays()
    {
        storeRow("M_SETTINGS_SISTEM", "{\"KATALOG_TASARIM\":\"<p>#kalemler#</p>*-*<i>#UrunAdi#</i>*-*\"}");
        QVERIFY(runTask(BllAyarlar().ayarlariHazirla()));
        QCOMPARE(text(Static::ayarlarJsonSistem()["KATALOG_TASARIM"]), QStringLiteral("<p>#kalemler#</p>*-*<i>#UrunAdi#</i>*-*"));
    }

    void textThatIsNotJsonFailsAndLeavesBothMaps_data()
    {
        QTest::addColumn<QString>("sistem");
        QTest::addColumn<QString>("cihaz");
        QTest::newRow("device text broken") << "{\"ONDALIK_HANE_SAYISI\":4}" << "{bozuk";
        QTest::newRow("system text broken") << "[1," << "{\"LIST_AMOUNT\":20}";
    }

    void textThatIsNotJsonFailsAndLeavesBothMaps()
    {
        QFETCH(QString, sistem);
        QFETCH(QString, cihaz);
        storeRow("M_SETTINGS_SISTEM", toStd(sistem));
        storeRow("M_SETTINGS", toStd(cihaz));
        // The load is all or nothing. In the first row the system text is sound, yet its 4 for
        // ONDALIK_HANE_SAYISI must not reach the map, because the device text does not parse.
        QVERIFY(!runTask(BllAyarlar().ayarlariHazirla()));
        QCOMPARE(Static::ayarlarJsonSistem(), Static::sistemAyarlariVarsayilan());
        QCOMPARE(Static::ayarlarJson(), Static::cihazAyarlariVarsayilan());
    }

    void nullStoredTextIsIgnored()
    {
        // The text null is valid JSON, so the load succeeds, but there is no object to merge. The
        // catalogue template is not filled from the asset either.
        storeRow("M_SETTINGS_SISTEM", "null");
        storeRow("M_SETTINGS", "null");
        QVERIFY(runTask(BllAyarlar().ayarlariHazirla()));
        QCOMPARE(text(Static::ayarlarJsonSistem()["KATALOG_TASARIM"]), QString());
        QCOMPARE(Static::ayarlarJson(), Static::cihazAyarlariVarsayilan());
    }

    void eachLoadMergesOverTheCurrentMap()
    {
        storeRow("M_SETTINGS", "{\"LIST_AMOUNT\":30}");
        QVERIFY(runTask(BllAyarlar().ayarlariHazirla()));
        // This replaces the row that held 30, so the 30 found below comes from the map the first
        // load left behind, not from the table.
        storeRow("M_SETTINGS", "{\"OTO_SYNC\":false}");
        QVERIFY(runTask(BllAyarlar().ayarlariHazirla()));
        QCOMPARE(Static::ayarlarJson()["LIST_AMOUNT"], Json(30));
        QCOMPARE(Static::ayarlarJson()["OTO_SYNC"], Json(false));
    }

    void deviceSettingsSaveAsOneRowAndLoadBack()
    {
        storeRow("M_SETTINGS", "{\"FAZLA\":1}");
        QVERIFY(runTask(BllAyarlar().ayarlariHazirla()));
        Static::ayarlarJson()["LIST_AMOUNT"] = 50;
        Static::ayarlarJson()["PRINTER_TYPE"] = 3;
        QVERIFY(runTask(BllAyarlar().ayarKaydet()));
        QVERIFY(runTask(BllAyarlar().ayarKaydet()));
        auto rows = BllAyarlar().getAll();
        QVERIFY(rows);
        QCOMPARE(int(rows->size()), 1);
        const Json saved = Json::parse((*rows)[0]["JSON_VALUE"].get<std::string>());
        // The size pins the whole set of saved device keys, so a change to that set has to be
        // followed here.
        QCOMPARE(int(saved.size()), 45);
        QVERIFY(!saved.contains("FAZLA"));
        QCOMPARE((*rows)[0]["IS_SYNC"], Json(0));

        // Drops the maps held in memory, so that 50 and 3 have to come back from the table.
        Static::unut();
        QVERIFY(runTask(BllAyarlar().ayarlariHazirla()));
        QCOMPARE(Static::ayarlarJson()["LIST_AMOUNT"], Json(50));
        QCOMPARE(Static::ayarlarJson()["PRINTER_TYPE"], Json(3));
    }

    void storedPasswordsAreEncipheredAtRestAndReadClear()
    {
        Json stored{{"TELSAM_SIFRE", "telsam-gizli"},
                    {"EDEVLET_AYARLARI", {{"SIFRE", "posta-kutusu"}}},
                    {"NIVRO_AYARLARI", {{"SANBAK_SIFRE", "sanbak-1"}}},
                    {"YANDEX_MAIL_SIFRE", "acik-eski"}};
        Json atRest = stored;
        // Each inner list is a path: one name for a top-level field, two for a field inside an
        // object. YANDEX_MAIL_SIFRE is not listed and stays clear.
        QVERIFY(QevYerelSifre::alanlariSifrele(atRest, {{"TELSAM_SIFRE"}, {"EDEVLET_AYARLARI", "SIFRE"},
                                                        {"NIVRO_AYARLARI", "SANBAK_SIFRE"}}));
        const std::string text = atRest.dump();
        // Clear values are read as well, so without this check the comparisons below could pass on
        // a row that was not enciphered.
        QVERIFY(text.find("telsam-gizli") == std::string::npos && text.find("posta-kutusu") == std::string::npos);
        storeRow("M_SETTINGS_SISTEM", text);
        QVERIFY(runTask(BllAyarlar().ayarlariHazirla()));
        Json &s = Static::ayarlarJsonSistem();
        QCOMPARE(s["TELSAM_SIFRE"], Json("telsam-gizli"));
        QCOMPARE(s["EDEVLET_AYARLARI"]["SIFRE"], Json("posta-kutusu"));
        QCOMPARE(s["NIVRO_AYARLARI"]["SANBAK_SIFRE"], Json("sanbak-1"));
        QCOMPARE(s["YANDEX_MAIL_SIFRE"], Json("acik-eski")); // a clear value of an older row
    }

    void repositoryRowLimitFollowsListAmount_data()
    {
        // The stored text is put into the JSON as it stands, so 2 is a number, while "1" brings
        // its own quotes and is a string. An empty text means that no row is stored.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("limit");
        QTest::newRow("default") << QString() << 100;
        QTest::newRow("integer") << "2" << 2;
        QTest::newRow("real counts its whole part") << "3.7" << 3;
        QTest::newRow("text ignored") << "\"1\"" << 100;
    }

    void repositoryRowLimitFollowsListAmount()
    {
        QFETCH(QString, stored);
        QFETCH(int, limit);
        if (!stored.isEmpty())
            storeRow("M_SETTINGS", "{\"LIST_AMOUNT\":" + toStd(stored) + "}");
        QVERIFY(runTask(BllAyarlar().ayarlariHazirla()));
        BllKullanici users;
        QCOMPARE(users.rowLimit(), limit);
        for (int i = 0; i < 5; ++i)
            QVERIFY(users.insertOrUpdate(Json{{"ID", i + 1}, {"SLSMAN_USERNAME", "u" + std::to_string(i)}}));
        auto rows = users.getAll();
        QVERIFY(rows);
        QCOMPARE(int(rows->size()), std::min(limit, 5));
    }
};

QEV_TEST_CLASS(BllAyarlarTest)
#include "bllayarlartest.moc"
