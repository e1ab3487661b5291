/*
 * Runs the bulk decipherment of customers and users against a real database and checks what comes
 * out of it. Each test enciphers its own rows with OrtakNative, stores them through a repository,
 * runs the decipher task to its end and then looks at the result in memory: the customer index
 * behind SifreliMusteriDizini::etkin() or the user list held by Static. Both are reached through
 * static calls rather than through the object that ran the task, so the tests watch closely what
 * was there before. The switch SIFRELEME_KULLAN has to be on before the customer task runs, or no
 * index is built.
 */
#include "business/bllkullanici.h"
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/ortaknative.h"
#include "business/bllcarikart.h"
#include "classes/qevsqlite.h"
#include "classes/sifrelimusteridizini.h"
#include "classes/static.h"
#include "devicesfixture.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <memory>

namespace {
// A value that is not a string gives a visible marker instead of an empty text, so a comparison
// with QString() passes for a real empty text and fails for a null.
QString text(const Json &j) { return j.is_string() ? toQString(j.get<std::string>()) : QStringLiteral("<null>"); }

} // namespace

// The deciphered customer and user lists, on a real database holding the cipher texts
// the server sends.
class SifreliListelerTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    // The order counts: the environment comes first, the deployment values are written into it,
    // and only then is the database opened. Enciphering is switched on last, and one test below
    // turns it off again.
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        writeDeployment(testDeploymentValues());
        QVERIFY(QevSqlite::createAndOpenDatabase());
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = true;
    }
    void cleanup() { env.reset(); }

    // 250 customers and a row limit of 100: every one is in the search index, so the last
    // is found; a search gives at most the row limit in table order, each card whole with
    // every field of the fifteen deciphered, a null as the empty text; the table keeps its
    // cipher texts and the file never holds a title in clear.
    void everyCustomerIsInTheSearchIndex()
    {
        // The test rests on this limit: with 250 rows, customer 250 lies well beyond the first
        // 100, so finding it proves that the limit did not cut the index.
        QCOMPARE(BaseRepository::listAmountSetting(), 100);
        OrtakNative native;
        std::vector<Json> rows;
        for (int i = 1; i <= 250; ++i) {
            Json row{{"LOGICALREF", i}, {"CODE", "C" + std::to_string(i)}};
            // Each plain text starts with the name of its own field, for example "SURNAME 1
            // Şirketi", so a value deciphered into the wrong field would not match.
            for (const char *alan : OrtakNative::sifreliMusteriAlanlari())
                row[alan] = toStd(native.sifrele(QStringLiteral("%1 %2 Şirketi").arg(QLatin1String(alan)).arg(i)));
            // The last row carries the odd cases: a null, a key that is not given at all, and a
            // value that was never enciphered. The first two must come out as empty text and the
            // third unchanged.
            if (i == 250) {
                row["TAXNR"] = nullptr;
                row.erase("CLCARD_LOCATION");
                row["NAME"] = "Ahmet Yılmaz"; // stored in clear
            }
            rows.push_back(std::move(row));
        }
        QVERIFY(BaseRepository("M_CLCARD").bulkInsert(rows));
        // Dropping the index first means that the one found after the task was built by this run.
        SifreliMusteriDizini::etkin().reset();

        QVERIFY(runTask(native.musterilerinSifresiniCoz()));
        QVERIFY(SifreliMusteriDizini::etkin());
        QCOMPARE(int(SifreliMusteriDizini::etkin()->boyut()), 250);
        const BllCariKart kart;
        const Rows hepsi = kart.cariAra(QStringLiteral("şirketi"));
        QCOMPARE(int(hepsi.size()), 100);
        // Row i must be customer i + 1, so the result is the first hundred in table order and not
        // just any hundred matches.
        for (int i = 0; i < 100; ++i)
            QCOMPARE(hepsi[size_t(i)]["LOGICALREF"], Json(i + 1));
        const Json &first = hepsi[0];
        QCOMPARE(text(first["CODE"]), QStringLiteral("C1"));
        for (const char *alan : OrtakNative::sifreliMusteriAlanlari())
            QCOMPARE(text(first[alan]), QStringLiteral("%1 1 Şirketi").arg(QLatin1String(alan)));
        // This text occurs in one title only, "DEFINITION_ 250 Şirketi", and so picks out the row
        // past the limit.
        const Rows son = kart.cariAra(QStringLiteral("250 Ş"));
        QCOMPARE(int(son.size()), 1);
        const Json &last = son[0];
        QCOMPARE(last["LOGICALREF"], Json(250));
        QCOMPARE(text(last["DEFINITION_"]), QStringLiteral("DEFINITION_ 250 Şirketi"));
        QCOMPARE(text(last["TAXNR"]), QString());
        QCOMPARE(text(last["CLCARD_LOCATION"]), QString());
        QCOMPARE(text(last["NAME"]), QStringLiteral("Ahmet Yılmaz"));
        // Only the title is searched.
        QVERIFY(kart.cariAra(QStringLiteral("SURNAME")).empty());

        // At rest, as the table holds it (the repository's readers decipher).
        auto stored = QevSqlite::query("SELECT * FROM M_CLCARD ORDER BY rowid");
        QVERIFY(stored);
        QCOMPARE(int(stored->size()), 250);
        // Comparing with a second enciphering works because the same plain text gives the same
        // cipher text each time.
        QCOMPARE(text((*stored)[0]["SURNAME"]), native.sifrele(QStringLiteral("SURNAME 1 Şirketi")));
        QVERIFY((*stored)[249]["TAXNR"].is_null());
        QByteArray dosya;
        // SQLite in write-ahead mode can keep fresh pages in the "-wal" file, so both files are
        // read. A file that cannot be opened is passed over.
        for (const QString &ek : {QString(), QStringLiteral("-wal")}) {
            QFile f(QevSqlite::databasePath() + ek);
            if (f.open(QIODevice::ReadOnly))
                dosya += f.readAll();
        }
        // Without this check the next one would also pass when neither file could be read.
        QVERIFY(!dosya.isEmpty());
        // The number and the blank matter: the column name DEFINITION_ itself stands in the
        // table's schema, so only the longer text shows a title in clear.
        QVERIFY(!dosya.contains(QByteArrayLiteral("DEFINITION_ 1 ")));
    }

    // The index folds a title as the search of the table does.
    void titlesFoldAsTheSearch_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::newRow("seven capitals") << QStringLiteral("İÖÇIĞÜŞ iöçığüş");
        QTest::newRow("ASCII") << QStringLiteral("IRMAK Inşaat Ltd. 12");
        QTest::newRow("other capitals") << QStringLiteral("ÂÉ Ä Ñandú");
        QTest::newRow("empty") << QString();
    }
    void titlesFoldAsTheSearch()
    {
        QFETCH(QString, metin);
        // The expected value comes from the two folding steps themselves and not from a fixed
        // text, so a change to either side alone shows up here.
        QCOMPARE(toQString(SifreliMusteriDizini::katla(metin)), Ortak::trLowerCase(metin).toLower());
    }

    // The task still reports success with the switch off; it just leaves no index in force.
    void encipheringOffDecipheresNothing()
    {
        Static::ayarlarJsonSistem()["SIFRELEME_KULLAN"] = false;
        OrtakNative native;
        QVERIFY(BaseRepository("M_CLCARD").insertOrUpdate(
            Json{{"LOGICALREF", 1}, {"DEFINITION_", toStd(native.sifrele(QStringLiteral("Deneme")))}}));
        QVERIFY(runTask(native.musterilerinSifresiniCoz()));
        QVERIFY(!SifreliMusteriDizini::etkin());
    }

    void unreadableTableLeavesTheIndexAsItWas()
    {
        // An empty table is enough to get an index, which then serves as the old one.
        QVERIFY(runTask(OrtakNative().musterilerinSifresiniCoz()));
        const std::shared_ptr<const SifreliMusteriDizini> old = SifreliMusteriDizini::etkin();
        QVERIFY(old);
        QVERIFY(QevSqlite::exec("DROP TABLE M_CLCARD"));
        // The expected warning has to be announced before the call that logs it, and Qt Test fails
        // the test if it never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Müşteriler okunamadı"));
        QVERIFY(!runTask(OrtakNative().musterilerinSifresiniCoz()));
        // Shared pointers compare by address, so this asks for the very same index object and not
        // for an equal one.
        QCOMPARE(SifreliMusteriDizini::etkin(), old);
    }

    // 150 users and a row limit of 100: the last one can still be found for the off-line
    // sign-in.
    void everyUserIsDeciphered()
    {
        OrtakNative native;
        std::vector<Json> rows;
        for (int i = 1; i <= 150; ++i)
            rows.push_back(Json{{"ID", i},
                                {"DEFINITION_", toStd(native.sifrele(QStringLiteral("Personel %1").arg(i)))},
                                {"CLIENT_NAME", toStd(native.sifrele(QStringLiteral("Müşteri %1").arg(i)))},
                                {"SLSMAN_USERNAME", toStd(native.sifrele(QStringLiteral("kullanici%1").arg(i)))},
                                {"SLSMAN_PASSWORD", toStd(native.sifrele(QStringLiteral("Şifre-%1").arg(i)))}});
        QVERIFY(BllKullanici().bulkInsert(rows));
        QVERIFY(runTask(BllKullanici().kullanicilarinSifresiniCoz()));
        // The list follows the order of insertion, so position 149 holds user 150, who lies past
        // the row limit.
        const Json &list = Static::sifresiCozulmusKullaniciListesi();
        QCOMPARE(int(list.size()), 150);
        QCOMPARE(text(list[149]["SLSMAN_USERNAME"]), QStringLiteral("kullanici150"));
        QCOMPARE(text(list[149]["SLSMAN_PASSWORD"]), QStringLiteral("Şifre-150"));
        QCOMPARE(text(list[149]["DEFINITION_"]), QStringLiteral("Personel 150"));
        QCOMPARE(text(list[149]["CLIENT_NAME"]), QStringLiteral("Müşteri 150"));
    }
};

QEV_TEST_CLASS(SifreliListelerTest)
#include "sifrelilistelertest.moc"
