// The customer card: its JSON form, the kinds its reader takes, and its table, where the
// position column outlives a write of the record.
#include "classes/baserepository.h"
#include "classes/qevrecordcatalog.h"
#include "classes/qevsqlite.h"
#include "models/m_clcard.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QFile>
#include <QtTest>
#include <memory>


namespace {
// Reads an expected text from the test's resources. A file that cannot be opened gives an empty
// text, so the comparison fails instead of passing unnoticed. Trimming drops the final newline,
// which would otherwise become an extra empty line when the text is split.
QString golden(const char *file)
{
    QFile f(QStringLiteral(":/golden/") + QLatin1String(file));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// These words are the second part of each line in the golden key list, so changing one means
// changing that file. A kind without a case here turns into "other".
const char *kindName(FieldKind k)
{
    switch (k) {
    case FieldKind::Integer: return "integer";
    case FieldKind::Real: return "real";
    case FieldKind::Text: return "text";
    case FieldKind::DateTime: return "date-time";
    default: return "other";
    }
}

// The entity acts as the filter: only the reference is filled, so the query asks for the one card
// with that LOGICALREF.
BaseRepository::GetAllArgs byRef(int ref)
{
    BaseRepository::GetAllArgs args;
    args.entity = Json{{"LOGICALREF", ref}};
    return args;
}
} // namespace

class MusteriKartiTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    // Qt Test runs this before each test function and before each data row, so every row starts
    // with an environment of its own.
    void init() { env = std::make_unique<QevTestEnvironment>(); }
    void cleanup() { env.reset(); }

    // The 245 keys are the 234 from PK_ID to CURRATETYPE (indexes 0 to 233) and the 11 of the
    // tail. The position column is left out on purpose: a card that is written back cannot
    // overwrite a value it does not carry.
    void writerHasEveryFieldInOrderAndNoPosition()
    {
        const Json j = M_CLCARD().toJson();
        QCOMPARE(j.size(), size_t(245));
        QVERIFY(!j.contains("CLCARD_LOCATION"));
        std::vector<std::string> keys;
        for (auto it = j.begin(); it != j.end(); ++it)
            keys.push_back(it.key());
        QCOMPARE(keys[0], std::string("PK_ID"));
        QCOMPARE(keys[1], std::string("LOGICALREF"));
        QCOMPARE(keys[233], std::string("CURRATETYPE"));
        const std::vector<std::string> tail = {"IS_SYNC", "CREATED_DATE", "LAST_MODIFIED_DATE", "CREATED_USER",
                                               "MODIFIED_USER", "SPEC_FIELD1", "SPEC_FIELD2", "SPEC_FIELD3",
                                               "ENESKIBORC", "PAYTOTAL", "DOVIZLI_BAKIYE"};
        QCOMPARE(std::vector<std::string>(keys.end() - 11, keys.end()), tail);

        // The empty card.
        QCOMPARE(j["LOGICALREF"], Json(-1));
        QCOMPARE(j["DEFINITION_"], Json(""));
        QCOMPARE(j["DEFINITION2"], Json(""));
        QCOMPARE(j["IS_SYNC"], Json(0));
        QVERIFY(QDateTime::fromString(toQString(j["CREATED_DATE"].get<std::string>()), Qt::ISODateWithMs).isValid());
        QVERIFY(j["LAST_MODIFIED_DATE"].is_string());
        // Six fields of a new card have a value: LOGICALREF, DEFINITION_, DEFINITION2, IS_SYNC,
        // CREATED_DATE and LAST_MODIFIED_DATE. The other 239 must be null, so a new default
        // anywhere else changes this count.
        int nulls = 0;
        for (const auto &v : j)
            nulls += v.is_null();
        QCOMPARE(nulls, 245 - 6);
    }

    void tableTextAndKeysMatchTheGoldenLists()
    {
        // The whole table text, and every key of the writer in order with its kind: a
        // changed type or two swapped columns anywhere in the middle show here.
        const QString tablo = golden("m_clcard_tablo.txt");
        QVERIFY(!tablo.isEmpty());
        QCOMPARE(QString::fromStdString(M_CLCARD::TableQuery()), tablo);

        const RecordSchema *schema = RecordCatalog::find("M_CLCARD");
        QVERIFY(schema);
        QStringList anahtarlar;
        // The writer order holds indexes into the schema's fields, so the keys can be written in
        // another order than the one the fields are stored in.
        for (const int i : schema->writerOrder()) {
            const RecordColumn *f = schema->fields()[size_t(i)];
            anahtarlar << QString::fromStdString(f->name) + QLatin1Char(' ') + QLatin1String(kindName(f->kind));
        }
        // The schema says what should be written; this list is what an empty card really writes.
        // Both are held against the same file, so the two cannot drift apart.
        QStringList yazilan;
        const Json bos = M_CLCARD().toJson();
        for (auto it = bos.begin(); it != bos.end(); ++it)
            yazilan << QString::fromStdString(it.key());
        const QStringList beklenen = golden("m_clcard_anahtarlar.txt").split(QLatin1Char('\n'));
        QCOMPARE(anahtarlar, beklenen);
        // A line such as "LOGICALREF integer" is cut at the first space, which leaves the name to
        // compare with the written key.
        QStringList beklenenAdlar;
        for (const QString &satir : beklenen)
            beklenenAdlar << satir.section(QLatin1Char(' '), 0, 0);
        QCOMPARE(yazilan, beklenenAdlar);
    }

    void tableTextHasTheColumnsOfTheTable()
    {
        const std::string text = M_CLCARD::TableQuery();
        QVERIFY(text.starts_with("CREATE TABLE IF NOT EXISTS M_CLCARD (PK_ID INTEGER PRIMARY KEY ASC,LOGICALREF INTEGER,"
                                 "CODE text,DEFINITION_ text,"));
        // The text stops at a comma with no closing bracket, because more columns are added to it
        // before it runs. A complete statement here would break that step.
        QVERIFY(text.ends_with("CURRATETYPE smallint,CLCARD_LOCATION text,PAYTOTAL double,DOVIZLI_BAKIYE double,"
                               "ENESKIBORC datetime,"));
        QVERIFY(text.find("IS_SYNC") == std::string::npos); // the database appends the common columns

        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        auto cols = BaseRepository("M_CLCARD").getTableColumns();
        QVERIFY(cols.ok());
        // The table text itself has 238 columns: the 234 up to CURRATETYPE, then CLCARD_LOCATION,
        // PAYTOTAL, DOVIZLI_BAKIYE and ENESKIBORC. The other 8 are the common ones. The total of
        // 246 is one more than the writer's 245 keys, the difference being the position.
        QCOMPARE(cols->size(), size_t(238 + 8));
        QCOMPARE(cols->at(234), std::string("CLCARD_LOCATION"));
    }

    // Each row gives a map, whether it is accepted, and one field with the value the card must
    // then hold. The last two are not read for a refused map, so those rows leave them empty.
    void readerTakesOnlyItsKinds_data()
    {
        QTest::addColumn<Json>("map");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("field");
        QTest::addColumn<Json>("held");

        QTest::newRow("empty map") << Json::object() << false << QString() << Json();
        QTest::newRow("null reference") << Json{{"LOGICALREF", nullptr}} << false << QString() << Json();
        QTest::newRow("text reference") << Json{{"LOGICALREF", "5"}} << false << QString() << Json();
        QTest::newRow("real reference") << Json{{"LOGICALREF", 5.0}} << false << QString() << Json();
        QTest::newRow("not a map") << Json::array({1}) << false << QString() << Json();
        // A field missing from the map reads as null. The empty title, the send state and the
        // creation time that a new card starts with must not show through, or a partial row would
        // look as if it held them.
        QTest::newRow("reference alone: no default survives")
            << Json{{"LOGICALREF", 5}} << true << "DEFINITION_" << Json();
        QTest::newRow("reference alone: no send state") << Json{{"LOGICALREF", 5}} << true << "IS_SYNC" << Json();
        QTest::newRow("reference alone: no creation time")
            << Json{{"LOGICALREF", 5}} << true << "CREATED_DATE" << Json();
        // Widening goes one way: an integer is taken for a real field, while a real is refused for
        // an integer field even when it is whole, as with 5.0 and 1.0 in this table.
        QTest::newRow("integer debit held as a real")
            << Json{{"LOGICALREF", 5}, {"DEBIT", 250}} << true << "DEBIT" << Json(250.0);
        QTest::newRow("integer balance in currency held as a real")
            << Json{{"LOGICALREF", 5}, {"DOVIZLI_BAKIYE", -3}} << true << "DOVIZLI_BAKIYE" << Json(-3.0);
        QTest::newRow("real card type refused") << Json{{"LOGICALREF", 5}, {"CARDTYPE", 1.0}} << false << QString()
                                                << Json();
        QTest::newRow("text card type refused") << Json{{"LOGICALREF", 5}, {"CARDTYPE", "1"}} << false << QString()
                                                << Json();
        QTest::newRow("number as title refused") << Json{{"LOGICALREF", 5}, {"DEFINITION_", 12}} << false
                                                 << QString() << Json();
        QTest::newRow("text as debit refused") << Json{{"LOGICALREF", 5}, {"DEBIT", "250"}} << false << QString()
                                               << Json();
        // A text is the right JSON type for a date field, but its content has to parse as a date
        // as well.
        QTest::newRow("date that does not parse refused")
            << Json{{"LOGICALREF", 5}, {"ENESKIBORC", "dün"}} << false << QString() << Json();
        QTest::newRow("oldest overdue date")
            << Json{{"LOGICALREF", 5}, {"ENESKIBORC", "2024-03-05T14:07:09.120"}} << true << "ENESKIBORC"
            << Json("2024-03-05T14:07:09.120");
        // The unknown position is skipped rather than refused, since rows read from the table do
        // contain it. CODE is checked to show that the rest of the row is still read.
        QTest::newRow("position of a row ignored")
            << Json{{"LOGICALREF", 5}, {"CLCARD_LOCATION", "41.0#29.0"}, {"CODE", "C1"}} << true << "CODE"
            << Json("C1");
    }

    void readerTakesOnlyItsKinds()
    {
        QFETCH(Json, map);
        QFETCH(bool, ok);
        QFETCH(QString, field);
        QFETCH(Json, held);
        const auto card = M_CLCARD::fromJson(map);
        QCOMPARE(card.ok(), ok);
        // A refused map leaves no card to look into, so only the presence of an error text is
        // checked.
        if (!ok) {
            QVERIFY(!card.error().isEmpty());
            return;
        }
        QCOMPARE(card->get("LOGICALREF"), Json(5));
        QCOMPARE(card->get(toStd(field)), held);
        // Json compares numbers by value, so 250 and 250.0 count as equal and the comparison above
        // would pass for an integer. The kind has to be asked for separately.
        if (held.is_number_float())
            QVERIFY(card->get(toStd(field)).is_number_float());
        QVERIFY(!card->toJson().contains("CLCARD_LOCATION"));
    }

    // One field of each kind is set: integer, text, real and date-time. All the fields left alone
    // are written as null or with their defaults, so this also shows that the reader accepts null
    // everywhere but in the reference.
    void readingWhatWasWrittenGivesTheSameCard()
    {
        M_CLCARD card;
        QVERIFY(card.set("LOGICALREF", 42));
        QVERIFY(card.set("DEFINITION_", "Ak Ticaret"));
        QVERIFY(card.set("DEBIT", 1250.5));
        QVERIFY(card.set("CARDTYPE", 3));
        QVERIFY(card.set("ENESKIBORC", "2024-01-31T00:00:00.000"));
        const auto back = M_CLCARD::fromJson(card.toJson());
        QVERIFY(back.ok());
        QVERIFY(*back == card);
    }

    // Follows a card through download, reading, change and write. The position is lost on the way
    // into the card object, so the stored row keeps it only if the write leaves alone the columns
    // it was not given.
    void balanceWrittenBackKeepsThePosition()
    {
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        BaseRepository cards("M_CLCARD");
        // The download stores the server's row as it comes, position included.
        QVERIFY(cards.insertOrUpdate(Json{{"LOGICALREF", 9}, {"CODE", "C9"}, {"DEBIT", 100.0}, {"CREDIT", 40.0},
                                          {"CLCARD_LOCATION", "41.01#28.97"}})
                    .ok());
        auto rows = cards.getAll(byRef(9));
        QVERIFY(rows.ok() && rows->size() == 1);
        auto card = M_CLCARD::fromJson(rows->front());
        QVERIFY2(card.ok(), qPrintable(card.error()));

        // A collection of 60 is saved: the balance changes and the card is written back.
        QVERIFY(card->set("CREDIT", *card->getReal("CREDIT") + 60));
        // The written map has no CLCARD_LOCATION, and LOGICALREF names the row to change.
        // Replacing the whole row here would empty the position.
        auto changed = cards.updateOwnColumns(card->toJson(), "LOGICALREF");
        QVERIFY2(changed.ok(), qPrintable(changed.error()));
        // The result is the number of rows changed; 0 would mean that the reference matched
        // nothing.
        QCOMPARE(*changed, qint64(1));

        rows = cards.getAll(byRef(9));
        QVERIFY(rows.ok() && rows->size() == 1);
        // The stored 40 and the collected 60 make 100. The row is read again from the table, so
        // this is the saved value and not the one in the card.
        QCOMPARE(rows->front()["CREDIT"], Json(100.0));
        QCOMPARE(rows->front()["CODE"], Json("C9"));
        QCOMPARE(rows->front()["CLCARD_LOCATION"], Json("41.01#28.97"));
    }
};

QEV_TEST_CLASS(MusteriKartiTest)
#include "musterikartitest.moc"
