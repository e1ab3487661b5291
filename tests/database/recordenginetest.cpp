// The record engine: date-times with microseconds, the reader's kind rules, the table
// texts and JSON forms of the user, service, configuration and log records, the envelope.
#include "classes/qevdatetime.h"
#include "classes/qevrecordcatalog.h"
#include "models/islemsonucu.h"
#include "models/m_dyn_page.h"
#include "models/m_firma.h"
#include "models/m_log.h"
#include "models/m_page.h"
#include "models/m_print_design.h"
#include "models/m_remember_acc.h"
#include "models/m_service_info.h"
#include "models/m_settings.h"
#include "models/m_settings_sistem.h"
#include "models/m_user.h"
#include "qevtestregistry.h"
#include "recordtablecheck.h"

#include <QtTest>
#include <set>


namespace {
// Json::parse throws on malformed text, so a typing error in a literal stops the test with an
// exception and is not taken for a refusal by the reader under test.
Json parse(const char *text) { return Json::parse(text); }

} // namespace

// Qt Test runs the private slots as tests. A slot with a partner of the same name plus _data runs
// once per row of the table the partner fills, and QFETCH picks the column by the variable's name
// and type. So a column, its type and the fetching line must change together.
class RecordEngineTest : public QObject
{
    Q_OBJECT
private slots:
    // The rows fix the written form: three fraction digits when the part below the millisecond is
    // zero, six otherwise. A text without a zone stays local and is written without one, while Z
    // or an offset leads to UTC and a closing Z.
    void dateTimeRoundTrip_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("microseconds kept") << "2024-03-05T14:07:09.120345" << "2024-03-05T14:07:09.120345";
        QTest::newRow("zero microseconds: three digits") << "2024-03-05T14:07:09.120000" << "2024-03-05T14:07:09.120";
        QTest::newRow("milliseconds only") << "2024-03-05T14:07:09.120" << "2024-03-05T14:07:09.120";
        QTest::newRow("no fraction") << "2024-03-05T14:07:09" << "2024-03-05T14:07:09.000";
        QTest::newRow("blank separator") << "2024-03-05 14:07:09.250" << "2024-03-05T14:07:09.250";
        // Digits beyond the sixth are cut, not rounded: .1203459 gives .120345, where rounding
        // would give .120346.
        QTest::newRow("seven digits cut") << "2024-03-05T14:07:09.1203459" << "2024-03-05T14:07:09.120345";
        QTest::newRow("date only") << "2024-03-05" << "2024-03-05T00:00:00.000";
        QTest::newRow("every part padded") << "0099-01-02T03:04:05.006007" << "0099-01-02T03:04:05.006007";
        // Rounding anywhere on the way would carry this value into the year 10000, which no longer
        // fits four digits.
        QTest::newRow("last instant of a year") << "9999-12-31T23:59:59.999999Z" << "9999-12-31T23:59:59.999999Z";
        QTest::newRow("UTC stays UTC") << "2024-03-05T14:07:09.120Z" << "2024-03-05T14:07:09.120Z";
        // 01:07:09 minus three hours falls on the previous day, 22:07:09 on 4 March, and the
        // single microsecond has to survive the shift.
        QTest::newRow("offset becomes UTC") << "2024-03-05T01:07:09.000001+03:00" << "2024-03-04T22:07:09.000001Z";
        // An offset without a colon is accepted too. 22:30 plus two hours passes midnight and the
        // end of the year, giving 00:30 on 1 January 2025.
        QTest::newRow("negative offset") << "2024-12-31T22:30:00-0200" << "2025-01-01T00:30:00.000Z";
    }
    void dateTimeRoundTrip()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        const auto dt = QevDateTime::fromIso(in.toStdString());
        // QVERIFY2 leaves the slot on failure, so dt is not dereferenced below when the text was
        // refused.
        QVERIFY2(dt.has_value(), qPrintable(in));
        QCOMPARE(QString::fromStdString(dt->toIso()), out);
        // what was written reads back as the same value
        QCOMPARE(QevDateTime::fromIso(dt->toIso()), dt);
    }

    void dateTimeRefusesBrokenText_data()
    {
        QTest::addColumn<QString>("in");
        // Each text breaks one thing: nothing at all, month 13, 30 February, hour 25, a point
        // without digits, a wrong separator, day-first order, trailing text. The text doubles as
        // the row name.
        for (const char *bad : {"", "2024-13-01T00:00:00", "2024-02-30", "2024-03-05T25:00:00", "2024-03-05T14:07:09.",
                                "2024-03-05X14:07", "05.03.2024", "2024-03-05T14:07:09.120 extra"})
            QTest::newRow(bad) << QString::fromLatin1(bad);
    }
    void dateTimeRefusesBrokenText()
    {
        QFETCH(QString, in);
        QVERIFY(!QevDateTime::fromIso(in.toStdString()).has_value());
    }

    // A date-time field holds a text as reading and writing it gives it, or refuses it:
    // the same whether the text is already in the written form or near it.
    void dateTimeFieldHoldsTheWrittenForm_data()
    {
        QTest::addColumn<QString>("in");
        // There is no expected column, because fromIso itself supplies the expectation. The rows
        // therefore demand agreement between the field and fromIso, and do not say which of these
        // texts are valid. They gather near misses of the written form, such as a small t or z, a
        // decimal comma, four fraction digits, 29 February in and out of a leap year, and hour 24.
        for (const char *t : {"2024-03-05T14:07:09.120", "2024-03-05T14:07:09.120345", "2024-03-05T14:07:09.120Z",
                              "2024-03-05T14:07:09.120345Z", "2024-03-05T14:07:09.120000", "2024-03-05T14:07:09.120000Z",
                              "2024-03-05T14:07:09.120z", "2024-03-05t14:07:09.120", "2024-03-05 14:07:09.120",
                              "2024-03-05T14:07:09,120", "2024-02-29T10:00:00.000", "2023-02-29T10:00:00.000",
                              "0000-01-01T00:00:00.000", "0001-01-01T00:00:00.000", "2024-03-05T24:00:00.000",
                              "2024-03-05T14:60:00.000", "2024-03-05T14:07:60.000", "2024-03-05T14:07:09.12a",
                              "2024-03-05T14:07:09.1200", "2024-03-05T14:07:09.120+00:00", "Z", ""})
            QTest::newRow(*t ? t : "empty") << QString::fromLatin1(t);
    }
    void dateTimeFieldHoldsTheWrittenForm()
    {
        QFETCH(QString, in);
        const auto dt = QevDateTime::fromIso(in.toStdString());
        Json held;
        const bool taken = RecordSchema::convert(FieldKind::DateTime, Json(in.toStdString()), &held, nullptr);
        // Agreement is needed both ways: the field may neither take a text that fromIso refuses
        // nor refuse one that it reads.
        QCOMPARE(taken, dt.has_value());
        // held is looked at only for accepted texts, since get<std::string>() throws on a null
        // value. For .120000 the held text must already be the short form ending in .120.
        if (dt)
            QCOMPARE(QString::fromStdString(held.get<std::string>()), QString::fromStdString(dt->toIso()));
    }

    void dateTimeNowAndSqlText()
    {
        const QevDateTime now = QevDateTime::now();
        QVERIFY(now.isValid());
        QVERIFY(!now.isUtc());
        QCOMPARE(QevDateTime::fromIso(now.toIso()), now);
        const auto t = QevDateTime::fromIso("2024-03-05T14:07:09.120");
        // The SQL text puts a blank where the ISO form has its T.
        QCOMPARE(QString::fromStdString(t->toSqlText()), QStringLiteral("2024-03-05 14:07:09.120"));
        // local and UTC views name the same instant
        QCOMPARE(now.toUtc().toLocal(), now);
        // QDateTime stops at milliseconds, so the count is scaled by 1000 and microsecond() is
        // added to compare at full precision. The epoch count does not depend on the zone, so the
        // local and the UTC side must be equal.
        QCOMPARE(now.toQDateTime().toMSecsSinceEpoch() * 1000 + now.microsecond(),
                 now.toUtc().toQDateTime().toMSecsSinceEpoch() * 1000 + now.toUtc().microsecond());
    }

    // The records of this area against the numbers their tables give.
    void recordTables_data()
    {
        QTest::addColumn<QString>("table");
        // Each expected text ends with a comma after the record's own columns. It is an open
        // statement: further columns and the closing parenthesis have to follow before it is valid
        // SQL. Shared keys such as SPEC_FIELD3 appear in the JSON form but not in this text.
        QTest::addColumn<std::string>("text");
        QTest::addColumn<int>("keyCount"); // -1: no writer
        QTest::addColumn<QString>("firstKey");
        QTest::addColumn<QString>("lastKey");
        QTest::addColumn<QString>("namedKey");
        // Positions count from zero in the order of the JSON keys: in M_SERVICE_INFO, PK_ID is 0,
        // Adres 1, ServisTanimi 2 and Varsayilan 3.
        QTest::addColumn<int>("namedPosition");

        // The JSON form differs from the table here. Of the 29 columns, PK_ID, IS_ACTIVE and
        // ACTIVE are not written, which leaves 26, and CREATED_DATE makes 27. Without those three,
        // SPECODE moves from column index 14 to key position 11.
        QTest::newRow("M_USER")
            << "M_USER"
            << std::string("CREATE TABLE IF NOT EXISTS M_USER(PK_ID INTEGER PRIMARY KEY ASC,ID INTEGER,PARENT_ID INTEGER,"
                           "BRANCH_ID INTEGER,DEPARTMENT_ID INTEGER,FACTNR INTEGER,FIRMNR INTEGER,COSTGRP INTEGER,"
                           "USER_TYPE INTEGER,CLIENT_NAME text,CLIENT_SLSMAN_REF INTEGER,CLIENT_APP_CODE text,"
                           "IS_ACTIVE text,ACTIVE smallint,SPECODE text,CS_REF INTEGER,WAREHOUSE_REF INTEGER,"
                           "AUTH_ID INTEGER,COMPANY_CODE text,SLSMAN_REF INTEGER,SLSMAN_ACTIVE INTEGER,CARDTYPE INTEGER,"
                           "SLSMAN_USERNAME text,CYPHCODE text,DEFINITION_ text,SLSMAN_PASSWORD text,TELNUMBER text,"
                           "DEVICE_ID text,OZELLIK_JSON text,")
            << 27 << "ID" << "CREATED_DATE" << "SPECODE" << 11;
        QTest::newRow("M_SERVICE_INFO")
            << "M_SERVICE_INFO"
            << std::string("CREATE TABLE IF NOT EXISTS M_SERVICE_INFO (PK_ID INTEGER PRIMARY KEY ASC,Adres text,"
                           "ServisTanimi text,Varsayilan smallint,")
            << 12 << "PK_ID" << "SPEC_FIELD3" << "Varsayilan" << 3;
        // The 24 columns of the text and eight shared keys give 32, so ACCEPTEINV, the last own
        // column, stands at 23.
        QTest::newRow("M_FIRMA")
            << "M_FIRMA"
            << std::string("CREATE TABLE IF NOT EXISTS M_FIRMA (PK_ID INTEGER PRIMARY KEY ASC,LOGICALREF INTEGER,NR smallint,"
                           "PERNR smallint,TITLE text,NAME text,PHONE1 text,PHONE2 text,FAX text,TAXOFF text,TAXNR text,"
                           "DISTRICT text,STREET text,ROAD text,DOORNR text,CITY text,COUNTRY text,ZIPCODE text,"
                           "SECURNR text,LOCALCTYP integer,FIRMREPCURR integer,QEVFIRMAID integer,ADDRESS text,"
                           "ACCEPTEINV smallint,")
            << 32 << "PK_ID" << "SPEC_FIELD3" << "ACCEPTEINV" << 23;
        QTest::newRow("M_SETTINGS")
            << "M_SETTINGS" << std::string("CREATE TABLE IF NOT EXISTS M_SETTINGS (PK_ID INTEGER PRIMARY KEY ASC,JSON_VALUE text,")
            << 10 << "PK_ID" << "SPEC_FIELD3" << "JSON_VALUE" << 1;
        QTest::newRow("M_SETTINGS_SISTEM")
            << "M_SETTINGS_SISTEM"
            << std::string("CREATE TABLE IF NOT EXISTS M_SETTINGS_SISTEM (PK_ID INTEGER PRIMARY KEY ASC,JSON_VALUE text,")
            << 10 << "PK_ID" << "SPEC_FIELD3" << "JSON_VALUE" << 1;
        // The named key is a shared one this time: IS_SYNC follows directly after the two own
        // fields.
        QTest::newRow("M_PRINT_DESIGN")
            << "M_PRINT_DESIGN"
            << std::string("CREATE TABLE IF NOT EXISTS M_PRINT_DESIGN (PK_ID INTEGER PRIMARY KEY ASC,DESIGN_JSON text,")
            << 10 << "PK_ID" << "SPEC_FIELD3" << "IS_SYNC" << 2;
        QTest::newRow("M_PAGE")
            << "M_PAGE" << std::string("CREATE TABLE IF NOT EXISTS M_PAGE (PK_ID INTEGER PRIMARY KEY ASC,PAGES_JSON text,")
            << 10 << "PK_ID" << "SPEC_FIELD3" << "PAGES_JSON" << 1;
        QTest::newRow("M_REMEMBER_ACC")
            << "M_REMEMBER_ACC"
            << std::string("CREATE TABLE IF NOT EXISTS M_REMEMBER_ACC (PK_ID INTEGER PRIMARY KEY ASC,USER_NAME text,PASSWORD text,")
            << 11 << "PK_ID" << "SPEC_FIELD3" << "PASSWORD" << 2;
        // This record has no writer, so the key columns after -1 are only fillers.
        QTest::newRow("M_DYN_PAGE")
            << "M_DYN_PAGE"
            << std::string("CREATE TABLE IF NOT EXISTS M_DYN_PAGE (PK_ID INTEGER PRIMARY KEY ASC,ID INTEGER,PARENT_ID INTEGER,"
                           "PAGE_NAME text,ICON text,ICON_TYPE text,SISTEM_SAYFASI INTEGER,ITEM_CLASS text,")
            << -1 << "" << "" << "" << 0;
        // Key order is not column order here: LOG_TURU is the seventh column, index 6, but is
        // expected at key position 10.
        QTest::newRow("M_LOG")
            << "M_LOG"
            << std::string("CREATE TABLE IF NOT EXISTS M_LOG (PK_ID INTEGER PRIMARY KEY ASC,KULLANICI_ID int,SIPARIS_ID int,"
                           "CARI_ID int,URUN_ID int,BIRIM_DETAY_ID int,LOG_TURU int,MIKTAR double,FIYAT double,"
                           "ISLEM_TARIHI datetime,")
            << 18 << "PK_ID" << "SPEC_FIELD3" << "LOG_TURU" << 10;
    }
    void recordTables() { checkRecordTableRow(); }

    // Every record declared anywhere in the system: a sound declaration, one record per
    // table, and a table text of the common form.
    void everyDeclaredRecordIsSound()
    {
        std::set<std::string> tables;
        const auto all = RecordCatalog::all();
        // Without a lower bound an empty catalogue would pass, because the loop would check
        // nothing. Ten is also the number of records in the table above.
        QVERIFY(all.size() >= 10);
        for (const RecordSchema *s : all) {
            QVERIFY2(s->declarationErrors().isEmpty(), qPrintable(s->declarationErrors().join("; ")));
            // A record without a table has had its declaration checked by now; the remaining
            // checks need a table name and text.
            if (!s->hasTable())
                continue;
            // insert().second is false when the name is already in the set, so a second record for
            // the same table fails here.
            QVERIFY2(tables.insert(s->tableName()).second, s->tableName().c_str());
            // rfind with position 0 can match only at the start, so this is a prefix test. The
            // prefix ends at the name because some texts have a blank before the parenthesis and
            // M_USER has none. A match also proves the text is not empty, which back() on the next
            // line needs.
            QVERIFY2(s->tableText().rfind("CREATE TABLE IF NOT EXISTS " + s->tableName(), 0) == 0, s->tableName().c_str());
            QVERIFY2(s->tableText().back() == ',', s->tableName().c_str());
        }
    }

    void constructorDefaults()
    {
        const Json user = M_USER().toJson();
        QCOMPARE(user.at("ID"), Json(-1));
        QCOMPARE(user.at("USER_TYPE"), Json(-1));
        QCOMPARE(user.at("SLSMAN_REF"), Json(-1));
        QCOMPARE(user.at("CLIENT_NAME"), Json(""));
        // Not every integer starts at -1; a field without a default is written as null, with its
        // key still present.
        QVERIFY(user.at("PARENT_ID").is_null());
        QVERIFY(user.at("CREATED_DATE").is_null()); // the user has no creation default
        QVERIFY(!user.contains("PK_ID") && !user.contains("IS_ACTIVE") && !user.contains("ACTIVE"));

        const Json settings = M_SETTINGS().toJson();
        QVERIFY(settings.at("PK_ID").is_null());
        QCOMPARE(settings.at("IS_SYNC"), Json(0));
        // Unlike the user, settings get both dates on construction, and the texts must be readable
        // by fromIso.
        for (const char *k : {"CREATED_DATE", "LAST_MODIFIED_DATE"})
            QVERIFY(QevDateTime::fromIso(settings.at(k).get<std::string>()).has_value());
        QVERIFY(M_SETTINGS_SISTEM().toJson().contains("JSON_VALUE"));

        const Json service = M_SERVICE_INFO().toJson();
        QCOMPARE(service.at("Varsayilan"), Json(0));
        // mid(1, 3) skips PK_ID at position 0 and takes the three own fields in order.
        QCOMPARE(keysOf(service).mid(1, 3), (QStringList{"Adres", "ServisTanimi", "Varsayilan"}));

        const Json log = M_LOG().toJson();
        QCOMPARE(log.at("LOG_TURU"), Json(0));
        QCOMPARE(log.at("IS_SYNC"), Json(0));
        QVERIFY(log.at("ISLEM_TARIHI").is_string());
        QVERIFY(log.at("MIKTAR").is_null());
    }

    // Reading does not start from the constructor's values: a key missing from the map leaves its
    // field null, though a new user has USER_TYPE -1 and an empty CLIENT_NAME. ID is the exception
    // and falls back to -1 when missing or null.
    void userReader_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected"); // JSON text of the field after the read
        QTest::newRow("only ID -1") << R"({"ID": -1})" << true << "USER_TYPE" << "null";
        QTest::newRow("missing ID") << R"({"CLIENT_NAME": "Ali"})" << true << "ID" << "-1";
        QTest::newRow("null ID") << R"({"ID": null})" << true << "ID" << "-1";
        QTest::newRow("no constructor text default") << R"({"ID": 3})" << true << "CLIENT_NAME" << "null";
        // The kind of the JSON number decides, not its value: 5.0 is whole but is a real, so an
        // integer field refuses it.
        QTest::newRow("ID real refused") << R"({"ID": 5.0})" << false << "" << "";
        QTest::newRow("text under integer refused") << R"({"AUTH_ID": "1"})" << false << "" << "";
        QTest::newRow("number under text refused") << R"({"TELNUMBER": 555})" << false << "" << "";
        QTest::newRow("date with microseconds") << R"({"CREATED_DATE": "2024-03-05T14:07:09.120345"})" << true
                                                << "CREATED_DATE" << R"("2024-03-05T14:07:09.120345")";
        // One bad field refuses the whole map; no partly filled user comes back.
        QTest::newRow("broken date refused") << R"({"CREATED_DATE": "yarın"})" << false << "" << "";
        // PK_ID and ACTIVE are columns of the user's table but not keys of its JSON form, so they
        // are passed over like X, whatever their value.
        QTest::newRow("unknown keys ignored") << R"({"ID": 7, "PK_ID": 3, "ACTIVE": 1, "X": [1]})" << true << "ID" << "7";
        QTest::newRow("not a map") << R"([1, 2])" << false << "" << "";
    }
    void userReader()
    {
        QFETCH(QString, map);
        QFETCH(bool, ok);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const auto user = M_USER::fromJson(Json::parse(map.toStdString()));
        QCOMPARE(user.ok(), ok);
        if (!ok) {
            // Refused rows end here. Their expected text is empty, and Json::parse below would
            // throw on it.
            QVERIFY(!user.error().isEmpty());
            return;
        }
        QCOMPARE(user->get(field.toStdString()), Json::parse(expected.toStdString()));
    }

    void realFieldsTakeAnyNumber()
    {
        M_LOG log;
        // The integer 3 is converted on the way in and held as 3.0. The reverse is not allowed:
        // the integer field below refuses 8.0.
        QVERIFY(log.set("MIKTAR", 3));
        QVERIFY(log.get("MIKTAR").is_number_float());
        QCOMPARE(log.getReal("MIKTAR"), std::optional<double>(3.0));
        QVERIFY(!log.set("KULLANICI_ID", 8.0));
        QVERIFY(!log.set("NO_SUCH_FIELD", 1));
        // a zoned time read from a map is held as UTC and written with Z
        const auto firm = M_FIRMA::fromJson(parse(R"({"CREATED_DATE": "2024-03-05T14:07:09+02:00", "NR": 1})"));
        QVERIFY(firm.ok());
        // 14:07:09 at +02:00 is 12:07:09 in UTC, written with three zero fraction digits.
        QCOMPARE(firm->get("CREATED_DATE"), Json("2024-03-05T12:07:09.000Z"));
        QVERIFY(firm->get("IS_SYNC").is_null()); // no default survives a read
    }

    void writeReadRoundTrip()
    {
        M_SERVICE_INFO s;
        s.set("Adres", "http://127.0.0.1:5000");
        s.set("ServisTanimi", "Merkez");
        const auto back = M_SERVICE_INFO::fromJson(s.toJson());
        QVERIFY(back.ok());
        QVERIFY(*back == s);
        // Comparing the dumped texts also covers key order and number form, which equality of the
        // records need not show.
        QCOMPARE(back->toJson().dump(), s.toJson().dump());
    }

    void envelope_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("ok");
        // No key is required: an empty map is a valid reply.
        QTest::newRow("empty map") << "{}" << true;
        QTest::newRow("list payload") << R"({"Sonuc": 1, "SonucJSON": [{"A": 1}, {"A": 2}]})" << true;
        QTest::newRow("real code") << R"({"Sonuc": 1.0})" << false;
        QTest::newRow("text code") << R"({"Sonuc": "1"})" << false;
        QTest::newRow("number message") << R"({"Sonuc": 2, "SonucMesaji": 5})" << false;
        QTest::newRow("not a map") << R"("hata")" << false;
    }
    void envelope()
    {
        QFETCH(QString, reply);
        QFETCH(bool, ok);
        QString error;
        const auto r = IslemSonucu::fromJson(Json::parse(reply.toStdString()), &error);
        QCOMPARE(r.has_value(), ok);
        if (!ok) {
            QVERIFY(!error.isEmpty());
            return;
        }
        const Json in = Json::parse(reply.toStdString());
        // A missing Sonuc must stay empty and not turn into 0, so that a reply without a code can
        // be told from one with code 0.
        QCOMPARE(r->Sonuc.has_value(), in.contains("Sonuc"));
        // This holds because none of the accepted rows carries a message. A new accepted row with
        // SonucMesaji, SonucEx or SonucJSON2 would need its own expectation here.
        QVERIFY(!r->SonucMesaji.has_value());
        QCOMPARE(r->SonucJSON, in.value("SonucJSON", Json()));
        QVERIFY(r->SonucEx.is_null() && r->SonucJSON2.is_null());
        // Writing gives all five keys in this order even when the reply was an empty map.
        QCOMPARE(keysOf(r->toJson()), (QStringList{"Sonuc", "SonucMesaji", "SonucJSON", "SonucEx", "SonucJSON2"}));
    }

    // A newly built envelope differs from one read from an empty map: code and message are
    // present, as 0 and an empty text, where the reader leaves both without a value.
    void newEnvelope()
    {
        const IslemSonucu r;
        QCOMPARE(r.Sonuc, std::optional<qint64>(0));
        QCOMPARE(r.SonucMesaji, std::optional<QString>(QString()));
        QCOMPARE(r.toJson().dump(), std::string(R"({"Sonuc":0,"SonucMesaji":"","SonucJSON":null,"SonucEx":null,"SonucJSON2":null})"));
    }
};

// The .moc include below belongs to this file because a Q_OBJECT class is defined in a .cpp;
// without it the class's meta-object code would be missing at link time.
QEV_TEST_CLASS(RecordEngineTest)
#include "recordenginetest.moc"
