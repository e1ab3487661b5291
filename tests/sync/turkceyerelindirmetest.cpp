// The demo's whole sample downloaded through the real synchronisation under tr_TR.UTF-8,
// for each of its users, then every stored row of every table read back as its record:
// none may be refused (under this locale a folded "INTEGER" once kept its capital I and
// every number in a stored row was refused as "expected a text").
#include "classes/baserepository.h"
#include "classes/qevdeployment.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevrecord.h"
#include "classes/qevrecordcatalog.h"
#include "classes/qevsqlite.h"
#include "classes/sync.h"
#include "demosunucu.h"
#include "qevtestdialogservice.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "sunucumakinesi.h"
#include "turkceyerel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Each data row runs between its own init() and cleanup(), so the locale guard, the environment,
// the folder and the server are made anew for each user. The members are declared in the order
// init() fills them, so C++ would destroy them in the same reverse order that cleanup() uses.
class TurkceYerelIndirmeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TurkceYerel> yerel;
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> sunucu;

private Q_SLOTS:
    void init()
    {
        // Before anything builds a record's columns.
        yerel = std::make_unique<TurkceYerel>();
        QVERIFY2(yerel->tuttu(), "tr_TR.UTF-8 is not installed (scripts/setup generates it)");
        env = std::make_unique<QevTestEnvironment>();
        QFile f(QevDeployment::dosyaYolu());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(R"({"YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="})");
        // QFile buffers its writes: closing here puts the text on disk before anything else opens
        // the file by its path.
        f.close();
        dizin = std::make_unique<QTemporaryDir>();
        sunucu = std::make_unique<DemoSunucu>();
        QString hata;
        // The server's database lies in the temporary folder, so the folder has to exist first.
        QVERIFY2(sunucu->baslat({dizin->filePath("demo.sqlite")}, &hata), qPrintable(hata));
    }
    void cleanup()
    {
        // The server goes before the folder that holds its database, and the locale guard goes
        // last, so the rest is still torn down under it.
        sunucu.reset();
        dizin.reset();
        env.reset();
        yerel.reset();
    }

    void herSatirKaydiOlarakOkunur_data()
    {
        QTest::addColumn<QString>("kullanici");
        QTest::newRow("demo") << "demo";
        QTest::newRow("yonetici") << "yonetici";
        QTest::newRow("ahmet") << "ahmet";
    }
    void herSatirKaydiOlarakOkunur()
    {
        QFETCH(QString, kullanici);
        QevTestDialogService dialogs;
        QVERIFY(QevSqlite::createAndOpenDatabase());
        // The address is asked of the running server, and the same record goes to the table and to
        // the local store.
        const Json servis{{"ID", 1}, {"Adres", toStd(sunucu->adres())}, {"ServisTanimi", "Demo"}};
        QVERIFY(BaseRepository("M_SERVICE_INFO").insertOrUpdate(servis));
        QevLocalStorage store;
        QVERIFY(bekle(store.storageServisBilgisiEkle(servis)));
        QevHttp http;
        const IslemSonucu personeller = bekle(http.httpGet(QStringLiteral("/NoAuth/Personeller")));
        QVERIFY(personeller.SonucJSON.is_array());
        // Stays null when no person has this user name, which the is_object() check turns into a
        // failure naming the user.
        Json personel;
        for (const Json &p : personeller.SonucJSON)
            if (p.value("SLSMAN_USERNAME", std::string()) == toStd(kullanici))
                personel = p;
        QVERIFY2(personel.is_object(), qPrintable(kullanici));
        QVERIFY(bekle(store.storagePersonelEkle(personel)));

        QVERIFY(bekle(Sync().sunucudanGetir(false, false)));

        qint64 okunan = 0;
        QStringList reddedilen;
        for (const std::string &tablo : QevSqlite::creationOrder()) {
            // A table without a schema in the catalog has no record to be read back as and is
            // passed over.
            const RecordSchema *sema = RecordCatalog::find(tablo);
            if (!sema)
                continue;
            const auto satirlar = QevSqlite::query("SELECT * FROM " + QevSqlite::quoteName(tablo));
            QVERIFY2(satirlar, qPrintable(toQString(tablo) + QStringLiteral(": ") + satirlar.error()));
            for (const Json &satir : *satirlar) {
                Record kayit(*sema);
                QString neden;
                // Ten refusals are kept for the message; an eleventh is dropped without changing
                // the outcome, since one is enough to fail.
                if (kayit.readJson(satir, &neden))
                    ++okunan;
                else if (reddedilen.size() < 10)
                    reddedilen << QStringLiteral("%1: %2").arg(toQString(tablo), neden);
            }
        }
        QVERIFY2(reddedilen.isEmpty(), qPrintable(reddedilen.join(QLatin1Char('\n'))));
        // The sample's master tables were there to be read.
        for (const char *tablo : {"M_USER", "M_FIRMA", "M_ITEMS", "M_ITEM_PRICE_LIST", "M_CLCARD", "M_CURRENCY_TYPE",
                                  "M_WAREHOUSE", "M_SETTINGS_SISTEM"}) {
            // The count gives one row even for an empty table, so N itself has to be looked at: 0
            // fails, 1 passes.
            const auto n = QevSqlite::query(std::string("SELECT count(*) AS N FROM ") + tablo);
            QVERIFY2(n && !n->empty() && n->front().at("N").get<qint64>() > 0, tablo);
        }
        // A floor under the loop above, which would refuse nothing if it read nothing: 100 records
        // fail, 101 pass.
        QVERIFY(okunan > 100);
    }
};

QEV_TEST_CLASS(TurkceYerelIndirmeTest)
#include "turkceyerelindirmetest.moc"
