// The document header and line records: their table texts against the golden column
// lists, the tables the database makes of them, the constructor defaults, the reader's
// kind rules, and what survives storing a record and reading its row back.
#include "classes/baserepository.h"
#include "classes/qevdatetime.h"
#include "classes/qevsqlite.h"
#include "models/m_order_fiche.h"
#include "models/m_order_line.h"
#include "models/m_user.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <memory>
#include <set>

namespace {
// Fields of the line record that have no table column. Their order is the order of their keys in
// the written map, which jsonAnahtarlari compares; kaydetGeriOku fills them all before storing and
// expects each one empty after the read.
const char *kLineTotals[] = {"GENEL_TOPLAM", "ISKONTO_SATIRI", "TOPLAM_ISKONTO", "ARA_TOPLAM", "SATIR_TOPLAM",
                             "SATIR_ARA_TOPLAM", "SATIR_GENELTOPLAM", "SATIR_KDV_TOPLAM", "SATIR_ISKONTO_TOPLAM"};
// These columns end both tables and both written maps. Their count is the 8 used in tabloMetni and
// their order is checked there by position, so a new common column changes this list, that loop
// bound and the expected sizes together.
const char *kCommon[] = {"IS_SYNC", "CREATED_DATE", "LAST_MODIFIED_DATE", "CREATED_USER", "MODIFIED_USER",
                         "SPEC_FIELD1", "SPEC_FIELD2", "SPEC_FIELD3"};

// Reads a golden text from the Qt resources. A file that can't be opened gives an empty string and
// no error, which is why tabloMetni first checks that the text isn't empty. Trimming removes a
// line end that the record's own statement doesn't have.
std::string golden(const char *file)
{
    QFile f(QStringLiteral(":/golden/") + QLatin1String(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().trimmed().toStdString();
}

// "NAME type," definitions of a golden table text, in order.
std::vector<std::pair<std::string, std::string>> goldenColumns(const std::string &text)
{
    std::vector<std::pair<std::string, std::string>> out;
    // Starts after the first bracket; with no bracket, npos + 1 wraps to 0 and the whole text is
    // split. A text ending in a comma, ready for the common columns, leaves an empty last part,
    // which is skipped. A type with a comma in it would be cut in two.
    const QString body = QString::fromStdString(text.substr(text.find('(') + 1));
    for (const QString &def : body.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // The first blank ends the name and the rest, blanks included, is the type: the key's
        // definition becomes PK_ID and INTEGER PRIMARY KEY ASC.
        const int blank = def.indexOf(QLatin1Char(' '));
        out.emplace_back(def.left(blank).toStdString(), def.mid(blank + 1).toStdString());
    }
    return out;
}

// The checks compare this list with the table order, so they hold only while Json walks its keys
// in the order they were added. That order isn't alphabetical: IS_SYNC comes ahead of
// CREATED_DATE.
std::vector<std::string> keysOf(const Json &map)
{
    std::vector<std::string> k;
    for (const auto &kv : map.items())
        k.push_back(kv.key());
    return k;
}

// The record, whichever it is, read from a map: the written map, or the reason.
struct Okuma
{
    // When false, map is empty and error holds the reason; when true, error is empty. Test this
    // first, since looking up a key in the empty map with at would throw.
    bool ok;
    Json map;
    QString error;
};

// The reader's result has a different type for each record, so both are brought to one shape here.
// Any name other than fiche is read as a line.
Okuma oku(const QString &kayit, const Json &map)
{
    if (kayit == QLatin1String("fiche")) {
        auto r = M_ORDER_FICHE::fromJson(map);
        return r ? Okuma{true, r->toJson(), {}} : Okuma{false, {}, r.error()};
    }
    auto r = M_ORDER_LINE::fromJson(map);
    return r ? Okuma{true, r->toJson(), {}} : Okuma{false, {}, r.error()};
}

// True when the value is ISO text in local, not UTC, time and lies between two clock readings.
// Both ends count, since a record may be made in the same microsecond as either reading. A null or
// unreadable value gives false.
bool between(const QevDateTime &a, const Json &v, const QevDateTime &b)
{
    if (!v.is_string())
        return false;
    const auto dt = QevDateTime::fromIso(v.get<std::string>());
    return dt && !dt->isUtc() && a.wallMicrosecondsSinceEpoch() <= dt->wallMicrosecondsSinceEpoch()
        && dt->wallMicrosecondsSinceEpoch() <= b.wallMicrosecondsSinceEpoch();
}
} // namespace

class BelgeKayitTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
private slots:
    // Qt Test runs init before each test function and, where there is a data table, before each of
    // its rows, so no row sees the environment of the one before.
    void init() { env = std::make_unique<QevTestEnvironment>(); }
    void cleanup() { env.reset(); }

    void tabloMetni_data()
    {
        QTest::addColumn<std::string>("metin");
        QTest::addColumn<std::string>("beklenen");
        QTest::addColumn<int>("tabloSutunu");
        QTest::addColumn<QString>("sonSutun");
        // The counts are the own columns plus the 8 common ones: 108 + 8 = 116 for the header and
        // 224 + 8 = 232 for the line. The last name is that of the last own column, just before
        // the common ones.
        QTest::newRow("M_ORDER_FICHE") << M_ORDER_FICHE::TableQuery() << golden("m_order_fiche.sql") << 116
                                       << "TORBA_CARI_JSON";
        QTest::newRow("M_ORDER_LINE") << M_ORDER_LINE::TableQuery() << golden("m_order_line.sql") << 232
                                      << "TYD_ACIKLAMA";
    }
    // The exact text, type case included, and the table the database builds from it.
    void tabloMetni()
    {
        QFETCH(std::string, metin);
        QFETCH(std::string, beklenen);
        QFETCH(int, tabloSutunu);
        QFETCH(QString, sonSutun);
        QVERIFY(!beklenen.empty());
        QCOMPARE(metin, beklenen);
        QVERIFY(metin.find("(PK_ID INTEGER PRIMARY KEY ASC,LOGICALREF INTEGER,") != std::string::npos);

        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        // 27 is the length of CREATE TABLE IF NOT EXISTS with the blank after it, so the name runs
        // from there to the next blank. A statement that opens differently would give a wrong
        // name.
        const std::string table = metin.substr(27, metin.find(' ', 27) - 27);
        auto info = QevSqlite::query("PRAGMA table_info(" + table + ")");
        QVERIFY(info.ok());
        QCOMPARE(int(info->size()), tabloSutunu);
        const auto own = goldenColumns(beklenen);
        QCOMPARE(info->front().at("name").get<std::string>(), std::string("PK_ID"));
        QCOMPARE(QString::fromStdString((*info)[own.size() - 1].at("name").get<std::string>()), sonSutun);
        for (size_t i = 0; i < own.size(); ++i) {
            QCOMPARE((*info)[i].at("name").get<std::string>(), own[i].first);
            // table_info gives the key's type word only, in upper case; the stored
            // statement below keeps the text as written
            const QString type = QString::fromStdString(i == 0 ? "INTEGER" : own[i].second);
            QCOMPARE(QString::fromStdString((*info)[i].at("type").get<std::string>()).toLower(), type.toLower());
        }
        for (size_t i = 0; i < 8; ++i)
            QCOMPARE((*info)[own.size() + i].at("name").get<std::string>(), std::string(kCommon[i]));
        auto sql = QevSqlite::query("select sql from sqlite_master where type = 'table' and name = ?", {table});
        QVERIFY(sql.ok() && sql->size() == 1);
        // SQLite keeps the statement as written but drops IF NOT EXISTS, so the expected text is
        // CREATE TABLE, the table text from position 27 on and the shared column text that
        // completes it. This also covers the letter case that the loop above folds away.
        QCOMPARE(sql->front().at("sql").get<std::string>(),
                 "CREATE TABLE " + metin.substr(27) + QevSqlite::ortakAlanlarGetir());
    }

    void lineTypeCase()
    {
        // Five plain INTEGER columns besides the key; every other integer column is lower case.
        std::vector<std::string> upper;
        // The key isn't collected, because its type text is the longer INTEGER PRIMARY KEY ASC and
        // not plain INTEGER.
        for (const auto &[name, type] : goldenColumns(M_ORDER_LINE::TableQuery()))
            if (type == "INTEGER")
                upper.push_back(name);
        QCOMPARE(upper, (std::vector<std::string>{"LOGICALREF", "STOCKREF", "ORDFICHEREF", "CLIENTREF", "PREVLINEREF"}));
    }

    // Keys: the columns in table order (the line without FACTORYNR), the record-only
    // fields, then the common columns.
    void jsonAnahtarlari()
    {
        std::vector<std::string> fiche;
        for (const auto &c : goldenColumns(golden("m_order_fiche.sql")))
            fiche.push_back(c.first);
        fiche.push_back("GENEL_TOPLAM");
        fiche.insert(fiche.end(), std::begin(kCommon), std::end(kCommon));
        // 108 own columns, GENEL_TOPLAM and the 8 common ones make 117. A golden file that failed
        // to load would leave only 9 names and stop here.
        QCOMPARE(fiche.size(), size_t(117));
        QCOMPARE(keysOf(M_ORDER_FICHE().toJson()), fiche);

        std::vector<std::string> line;
        for (const auto &c : goldenColumns(golden("m_order_line.sql")))
            if (c.first != "FACTORYNR")
                line.push_back(c.first);
        line.insert(line.end(), std::begin(kLineTotals), std::end(kLineTotals));
        line.insert(line.end(), std::begin(kCommon), std::end(kCommon));
        // FACTORYNR is left out of the 224 own columns: 223 + 9 totals + 8 common columns = 240.
        QCOMPARE(line.size(), size_t(240));
        QCOMPARE(keysOf(M_ORDER_LINE().toJson()), line);
    }

    void yeniBaslik()
    {
        const QevDateTime once = QevDateTime::now();
        const Json j = M_ORDER_FICHE().toJson();
        const QevDateTime sonra = QevDateTime::now();
        const std::set<std::string> zamanlar = {"DATE_", "POFFERBEGDT", "POFFERENDDT", "APPROVEDATE",
                                               "CREATED_DATE", "LAST_MODIFIED_DATE"};
        for (const auto &[k, v] : j.items()) {
            if (zamanlar.count(k))
                QVERIFY2(between(once, v, sonra), k.c_str());
            else if (k == "IS_SYNC")
                QVERIFY(v.is_number_integer() && v.get<int>() == 0);
            else if (k != "GUID")
                QVERIFY2(v.is_null(), k.c_str());
        }
        // A version 4 UUID in lower case without braces: the third group starts with 4 and the
        // fourth with 8, 9, a or b.
        static const QRegularExpression uuid(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        const QString guid = QString::fromStdString(j.at("GUID").get<std::string>());
        QVERIFY2(uuid.match(guid).hasMatch(), qPrintable(guid));
        QVERIFY(M_ORDER_FICHE().get("GUID") != M_ORDER_FICHE().get("GUID"));
    }

    void yeniSatir()
    {
        // The defaults that are neither null nor a time stamp. How a number is written here
        // matters: OKUTMA_MIKTARI must be the integer 0, while SERILOT_GIREN_MIKTAR must be the
        // real -1.0.
        const Json beklenen = Json::parse(R"({
            "DISCOUNT1": 0.0, "DISCOUNT2": 0.0, "DISCOUNT3": 0.0, "DISCOUNT4": 0.0, "DISCOUNT5": 0.0,
            "DISCOUNT6": 0.0, "IS_SYNC": 0, "ORDTRANSREF": 0, "DEMAND_LINE_REF": 0, "TRACK_TYPE": 0,
            "OKUTMA_MIKTARI": 0, "ARA_SATIS_ID": -1, "SERI_LOT_ID": -1, "SERILOT_GIREN_STLINE_ID": -1,
            "SERILOT_GIREN_LINE_ID": -1, "TUP_SAYIM_YENI_DEPO": -1, "TUP_SAYIM_YENI_CARI": -1,
            "SERILOT_GIREN_MIKTAR": -1.0, "TUP_SAYIM_DURUM": 1, "TUP_SAYIM_YAPILAN_ISLEM": 1,
            "SERI_NO_URETICI": "", "TH_KISA_KOD": "", "TH_FA_ICON": "", "TH_CSS_CLASS": "",
            "MUAYENE_JSON": "", "SERI_LOT_NO": "", "CURR_CODE": "", "CURR_NAME": ""})");
        const std::set<std::string> zamanlar = {"DATE_", "DUEDATE", "ORGDUEDATE", "RESERVEDATE",
                                               "CREATED_DATE", "LAST_MODIFIED_DATE"};
        const QevDateTime once = QevDateTime::now();
        const Json j = M_ORDER_LINE().toJson();
        const QevDateTime sonra = QevDateTime::now();
        for (const auto &[k, v] : j.items()) {
            if (zamanlar.count(k)) {
                QVERIFY2(between(once, v, sonra), k.c_str());
            } else if (beklenen.contains(k)) {
                const Json &b = beklenen.at(k);
                // -1.0 is a real and 0 an integer: the kind counts as much as the value
                QVERIFY2(v == b && v.is_number_float() == b.is_number_float(), k.c_str());
            } else {
                QVERIFY2(v.is_null(), k.c_str());
            }
        }
    }

    void okuma_data()
    {
        // Refused rows leave alan and sonuc empty, since okuma returns before using them. An
        // integer widens in a real field, so 100 becomes 100.0, but a real isn't narrowed even
        // when it is whole, as with 8.0, and text or true isn't turned into a number.
        QTest::addColumn<QString>("kayit");
        QTest::addColumn<QString>("girdi");
        QTest::addColumn<bool>("kabul");
        QTest::addColumn<QString>("alan");
        QTest::addColumn<QString>("sonuc"); // the field as written after the read
        QTest::newRow("tamsayi gercek alana") << "fiche" << R"({"NETTOTAL": 100})" << true << "NETTOTAL" << "100.0";
        QTest::newRow("TRCODE 8.0 ret") << "fiche" << R"({"TRCODE": 8.0})" << false << "" << "";
        QTest::newRow("TRCODE metin ret") << "fiche" << R"({"TRCODE": "8"})" << false << "" << "";
        QTest::newRow("TRCODE mantiksal ret") << "fiche" << R"({"TRCODE": true})" << false << "" << "";
        QTest::newRow("gercek alana metin ret") << "fiche" << R"({"NETTOTAL": "100"})" << false << "" << "";
        QTest::newRow("metin alana sayi ret") << "fiche" << R"({"FICHENO": 5})" << false << "" << "";
        QTest::newRow("tarihe sayi ret") << "fiche" << R"({"DATE_": 5})" << false << "" << "";
        QTest::newRow("bozuk tarih ret") << "fiche" << R"({"DATE_": "05.03.2024"})" << false << "" << "";
        // Six digits stay when the last three aren't all zero. The next row has .120000, which
        // comes back as .120, and also shows that a blank in place of the T is accepted.
        QTest::newRow("mikrosaniye korunur") << "fiche" << R"({"DATE_": "2024-03-05T14:07:09.120345"})" << true
                                             << "DATE_" << R"("2024-03-05T14:07:09.120345")";
        QTest::newRow("sifir mikrosaniye uc hane") << "fiche" << R"({"APPROVEDATE": "2024-03-05 14:07:09.120000"})"
                                                   << true << "APPROVEDATE" << R"("2024-03-05T14:07:09.120")";
        QTest::newRow("bilinmeyen anahtar") << "fiche" << R"({"YOK": "x", "TRCODE": 8})" << true << "TRCODE" << "8";
        QTest::newRow("bos harita GUID bos") << "fiche" << "{}" << true << "GUID" << "null";
        QTest::newRow("null deger bos") << "fiche" << R"({"IS_SYNC": null})" << true << "IS_SYNC" << "null";
        QTest::newRow("EFFECTKDV 1 gercek") << "line" << R"({"EFFECTKDV": 1})" << true << "EFFECTKDV" << "1.0";
        QTest::newRow("AMOUNT 3 gercek") << "line" << R"({"AMOUNT": 3})" << true << "AMOUNT" << "3.0";
        QTest::newRow("STOCKREF 12.0 ret") << "line" << R"({"STOCKREF": 12.0})" << false << "" << "";
        QTest::newRow("STOCKREF metin ret") << "line" << R"({"STOCKREF": "12"})" << false << "" << "";
        QTest::newRow("EFFECTKDV metin ret") << "line" << R"({"EFFECTKDV": "0"})" << false << "" << "";
        // The written map has no FACTORYNR to look at, so the row checks PK_ID instead, and okuma
        // itself checks that the key is absent.
        QTest::newRow("FACTORYNR yok sayilir") << "line" << R"({"FACTORYNR": "bozuk"})" << true << "PK_ID" << "null";
        QTest::newRow("hesaplanan toplam okunur") << "line" << R"({"SATIR_TOPLAM": 7})" << true << "SATIR_TOPLAM"
                                                  << "7.0";
        QTest::newRow("toplam metin ret") << "line" << R"({"ARA_TOPLAM": "7"})" << false << "" << "";
    }
    void okuma()
    {
        QFETCH(QString, kayit);
        QFETCH(QString, girdi);
        QFETCH(bool, kabul);
        QFETCH(QString, alan);
        QFETCH(QString, sonuc);
        const Okuma o = oku(kayit, Json::parse(girdi.toStdString()));
        QCOMPARE(o.ok, kabul);
        if (!kabul) {
            QVERIFY(!o.error.isEmpty());
            return;
        }
        // Comparing the dumped text keeps the kinds apart: 100 and 100.0 are equal as Json numbers
        // but not as text.
        QCOMPARE(QString::fromStdString(o.map.at(alan.toStdString()).dump()), sonuc);
        if (kayit == QLatin1String("line"))
            QVERIFY(!o.map.contains("FACTORYNR"));
    }

    // No constructor default survives a read: every field of {} is empty.
    void bosHaritaHerAlaniBosaltir()
    {
        for (const QString &kayit : {QStringLiteral("fiche"), QStringLiteral("line")}) {
            const Okuma o = oku(kayit, Json::object());
            QVERIFY(o.ok);
            for (const auto &[k, v] : o.map.items())
                QVERIFY2(v.is_null(), qPrintable(kayit + QLatin1Char(' ') + QString::fromStdString(k)));
        }
    }

    // What is written reads back as an equal record, all fields included.
    void yazOkuEsit()
    {
        M_ORDER_LINE line;
        line.set("STOCK_NAME", "Çay 500 g");
        line.set("AMOUNT", 2);
        line.set("EFFECTKDV", 0);
        line.set("SATIR_GENELTOPLAM", 12.5);
        line.set("DATE_", "2024-03-05T14:07:09.120345");
        auto back = M_ORDER_LINE::fromJson(line.toJson());
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QVERIFY(*back == line);
        QCOMPARE(back->getQString("STOCK_NAME"), QStringLiteral("Çay 500 g"));

        M_ORDER_FICHE fiche;
        fiche.set("GENEL_TOPLAM", 99.5);
        auto fb = M_ORDER_FICHE::fromJson(fiche.toJson());
        QVERIFY(fb.ok());
        QVERIFY(*fb == fiche);
    }

    // Reading wide rows fast must not change what is read: a record made by a read starts
    // empty but keeps the defaults a reader restores, the next record gets its defaults,
    // and a result with two columns of one name still keeps the last.
    void hizliOkumaAyniSonuc()
    {
        auto read = M_ORDER_FICHE::fromJson(Json::object());
        QVERIFY(read.ok() && read->isNull("GUID") && read->isNull("DATE_"));
        // Made right after a read on purpose: if the empty start of the read record carried over
        // to the next constructor, GUID and IS_SYNC would be null here.
        const M_ORDER_FICHE fresh;
        QVERIFY(fresh.get("GUID").is_string());
        QCOMPARE(fresh.get("IS_SYNC"), Json(0));
        auto user = M_USER::fromJson(Json::object());
        QVERIFY(user.ok());
        // Unlike the two document records, this one doesn't come out of an empty map with only
        // nulls: its ID is -1 again after the read.
        QCOMPARE(user->get("ID"), Json(-1));

        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        auto rows = QevSqlite::query("select 1 as A, 2 as B, 3 as A");
        QVERIFY(rows.ok() && rows->size() == 1);
        QCOMPARE(rows->front(), Json::parse(R"({"A": 3, "B": 2})"));
    }

    // Stored and read back: only the record-only fields are lost.
    void kaydetGeriOku()
    {
        QVERIFY(QevSqlite::createAndOpenDatabase().ok());
        M_ORDER_FICHE fiche;
        fiche.set("TRCODE", 8);
        fiche.set("M_TYPE", 2);
        fiche.set("NETTOTAL", 118);
        fiche.set("FICHENO", "A-0001");
        fiche.set("TORBA_CARI_JSON", "{}");
        fiche.set("GENEL_TOPLAM", 118.0);
        fiche.set("DATE_", "2024-03-05T14:07:09.120345");
        BaseRepository fiches("M_ORDER_FICHE");
        auto id = fiches.insertOrUpdate(fiche.toJson(), {.insert = true});
        // Two layers are checked: the call may fail, and a call that succeeds may still carry no
        // id. That is why the id is read below with two dereferences.
        QVERIFY2(id.ok() && id->has_value(), qPrintable(id.error()));
        auto rows = fiches.getAll({.entity = Json{{"PK_ID", **id}}});
        QVERIFY(rows.ok());
        QCOMPARE(rows->size(), size_t(1));
        auto back = M_ORDER_FICHE::fromJson(rows->front());
        QVERIFY2(back.ok(), qPrintable(back.error()));
        // The written record differs from the stored one in two fields only: PK_ID, which the
        // database gives, and GENEL_TOPLAM, which has no column. The microseconds of DATE_ must
        // survive the trip as well.
        M_ORDER_FICHE expected = fiche;
        expected.set("PK_ID", **id);
        expected.setNull("GENEL_TOPLAM");
        QVERIFY(*back == expected);

        M_ORDER_LINE line;
        line.set("ORDFICHEREF", **id);
        line.set("AMOUNT", 3);
        line.set("PRICE", 39.9);
        line.set("EFFECTKDV", 1.0);
        // Each total gets a value, so an empty one after the read shows that it was dropped and
        // not that it was never set.
        for (const char *t : kLineTotals)
            line.set(t, 1.5);
        BaseRepository lines("M_ORDER_LINE");
        auto lid = lines.insertOrUpdate(line.toJson(), {.insert = true});
        QVERIFY2(lid.ok() && lid->has_value(), qPrintable(lid.error()));
        // a FACTORYNR in the row is no field: it is ignored on the read
        QVERIFY(QevSqlite::exec("update M_ORDER_LINE set FACTORYNR = 4 where PK_ID = ?", {**lid}).ok());
        auto lrows = lines.getAll({.entity = Json{{"PK_ID", **lid}}});
        QVERIFY(lrows.ok() && lrows->size() == 1);
        const Json &row = lrows->front();
        QVERIFY(row.at("EFFECTKDV").is_number_integer()); // the integer column gives 1 back
        auto lback = M_ORDER_LINE::fromJson(row);
        QVERIFY2(lback.ok(), qPrintable(lback.error()));
        M_ORDER_LINE lexpected = line;
        lexpected.set("PK_ID", **lid);
        for (const char *t : kLineTotals)
            lexpected.setNull(t);
        QVERIFY(*lback == lexpected);
        // The row held the integer 1 and the record holds 1.0, so the change of kind happens in
        // fromJson. Without it the field would no longer have the kind it was written with.
        QVERIFY(lback->get("EFFECTKDV").is_number_float());
    }
};

QEV_TEST_CLASS(BelgeKayitTest)
#include "belgekayittest.moc"
