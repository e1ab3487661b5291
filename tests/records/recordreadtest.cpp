// Reading and writing the records: the kind rules of each reader, the constructor defaults
// that a read does not keep, round trips, and the small rules the records carry (the
// stamp kinds, document numbers, the REST log entry, the constant lists).
#include "classes/qevdatetime.h"
#include "models/m_client_geopos.h"
#include "models/m_doc_number.h"
#include "models/m_image.h"
#include "models/m_item_price_list.h"
#include "models/m_item_unit.h"
#include "models/m_items.h"
#include "models/m_kategori.h"
#include "models/m_rest_log.h"
#include "models/m_sabit_model.h"
#include "models/m_shipinfo.h"
#include "models/m_talep_fis_hareket.h"
#include "models/m_tup_kimlik_karti.h"
#include "models/m_unitsetl.h"
#include "models/nivrogazanaliz.h"
#include "qevtestregistry.h"

#include <QtTest>
#include <functional>
#include <map>

namespace {

// Result of one read and write back. With ok false, error holds the reason and written stays null;
// with ok true, written is the whole record and error is empty.
struct ReadOutcome
{
    bool ok = false;
    QString error;
    Json written;
};

// Reads the map as an R and writes it straight back, so a test sees what the reader kept through
// the record's own writer. Being a template, it gives each record type a function of the same
// signature for the table in readAs().
template <class R>
ReadOutcome readAndWrite(const Json &map)
{
    auto r = R::fromJson(map);
    if (!r)
        return {false, r.error(), {}};
    return {true, {}, r->toJson()};
}

// Picks the reader by the record's name, as the data rows carry names and not types. A name that
// is not in the table makes at() throw, so a record new to the rows needs an entry here.
ReadOutcome readAs(const QString &record, const Json &map)
{
    static const std::map<QString, std::function<ReadOutcome(const Json &)>> readers = {
        {"M_ITEMS", readAndWrite<M_ITEMS>},
        {"M_ITEM_PRICE_LIST", readAndWrite<M_ITEM_PRICE_LIST>},
        {"M_SHIPINFO", readAndWrite<M_SHIPINFO>},
        {"M_DOC_NUMBER", readAndWrite<M_DOC_NUMBER>},
        {"M_TUP_KIMLIK_KARTI", readAndWrite<M_TUP_KIMLIK_KARTI>},
        {"M_TALEP_FIS_HAREKET", readAndWrite<M_TALEP_FIS_HAREKET>},
        {"NivroGazAnaliz", readAndWrite<NivroGazAnaliz>},
    };
    return readers.at(record)(map);
}

// The kind is checked first because get<std::string>() throws on a value that is not text; null or
// a number therefore gives false.
bool isIsoText(const Json &v) { return v.is_string() && QevDateTime::fromIso(v.get<std::string>()).has_value(); }

// Every key of `map` other than `except` holds null.
void expectNullExcept(const Json &map, const QStringList &except)
{
    // Keys in except are passed over without a look: they may hold anything or be missing, so a
    // test that cares about them checks them on its own.
    for (const auto &kv : map.items()) {
        if (except.contains(QString::fromStdString(kv.key())))
            continue;
        // The key is the message, as the loop would otherwise not tell which field was not null.
        QVERIFY2(kv.value().is_null(), kv.key().c_str());
    }
}

} // namespace

class RecordReadTest : public QObject
{
    Q_OBJECT
private slots:
    // "Now" is the local wall time, to the microsecond, as Qt tells it.
    void nowIsTheLocalWallTime()
    {
        // The moment is taken between two readings of Qt's clock and has to lie between them.
        const QDateTime once = QDateTime::currentDateTime();
        const QevDateTime simdi = QevDateTime::now();
        const QDateTime sonra = QDateTime::currentDateTime();
        QVERIFY(!simdi.isUtc());
        const QDateTime okunan = simdi.toQDateTime();
        // One millisecond of slack on both sides, because Qt's times stop at milliseconds while
        // QevDateTime also carries microseconds.
        QVERIFY2(okunan >= once.addMSecs(-1) && okunan <= sonra.addMSecs(1), qPrintable(okunan.toString(Qt::ISODateWithMs)));
        // Compared with the later reading: the same offset from UTC shows that the time was taken
        // as local and not just labelled so.
        QCOMPARE(okunan.offsetFromUtc(), sonra.offsetFromUtc());
    }

    // One row is one map given to one reader. For a row that must be read, field and expected name
    // one value of the record written back; for a refused row both are empty and unused.
    void readers_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("map");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected"); // JSON text of the field as written after the read

        // items: no constructor default survives, reals take any number, integers only integers
        QTest::newRow("items: {} keeps no IS_SYNC") << "M_ITEMS" << "{}" << true << "IS_SYNC" << "null";
        QTest::newRow("items: {} keeps no date") << "M_ITEMS" << "{}" << true << "CREATED_DATE" << "null";
        // A real field takes an integer and writes it back as a real, so 18 comes out as 18.0.
        QTest::newRow("items: VAT 18 reads 18.0") << "M_ITEMS" << R"({"VAT": 18})" << true << "VAT" << "18.0";
        QTest::newRow("items: KALAN 2.5") << "M_ITEMS" << R"({"KALAN": 2.5})" << true << "KALAN" << "2.5";
        // The other way round is refused: 1.0 is a whole number but a real in the JSON, and an
        // integer field does not take it.
        QTest::newRow("items: CARDTYPE 1.0 refused") << "M_ITEMS" << R"({"CARDTYPE": 1.0})" << false << "" << "";
        QTest::newRow("items: CODE 100 refused") << "M_ITEMS" << R"({"CODE": 100})" << false << "" << "";
        QTest::newRow("items: SATIS text refused") << "M_ITEMS" << R"({"SATIS": "5"})" << false << "" << "";
        QTest::newRow("items: mixed-case key") << "M_ITEMS" << R"({"MarkaID": 4, "Kategori": "K"})" << true << "MarkaID" << "4";
        // A blank between date and time is read like a T. The fraction .12 means 120 milliseconds
        // and is written with three digits.
        QTest::newRow("items: blank date form") << "M_ITEMS" << R"({"CREATED_DATE": "2024-03-05 14:07:09.12"})" << true
                                                << "CREATED_DATE" << R"("2024-03-05T14:07:09.120")";
        QTest::newRow("items: broken date refused") << "M_ITEMS" << R"({"LAST_MODIFIED_DATE": "dün"})" << false << "" << "";
        // RESIM is no field of the record and is passed over, while LOGICALREF next to it is still
        // read.
        QTest::newRow("items: unknown keys ignored") << "M_ITEMS" << R"({"RESIM": 1, "LOGICALREF": 9})" << true << "LOGICALREF" << "9";
        // A list is refused even when empty, whereas the empty map {} is a good record of nulls.
        QTest::newRow("items: not a map") << "M_ITEMS" << "[]" << false << "" << "";

        QTest::newRow("prices: {} no ODEME_PLANI") << "M_ITEM_PRICE_LIST" << "{}" << true << "ODEME_PLANI" << "null";
        QTest::newRow("prices: {} no BEGDATE") << "M_ITEM_PRICE_LIST" << "{}" << true << "BEGDATE" << "null";
        QTest::newRow("prices: {} no ENDDATE") << "M_ITEM_PRICE_LIST" << "{}" << true << "ENDDATE" << "null";
        QTest::newRow("prices: PRICE 10 reads 10.0") << "M_ITEM_PRICE_LIST" << R"({"PRICE": 10})" << true << "PRICE" << "10.0";
        QTest::newRow("prices: INCVAT 1.0 refused") << "M_ITEM_PRICE_LIST" << R"({"INCVAT": 1.0})" << false << "" << "";
        QTest::newRow("prices: PRICE_TRY text refused") << "M_ITEM_PRICE_LIST" << R"({"PRICE_TRY": "1"})" << false << "" << "";
        // Written with three fraction digits even though the text read had none.
        QTest::newRow("prices: ENDDATE parsed") << "M_ITEM_PRICE_LIST" << R"({"ENDDATE": "2100-01-01T00:00:00"})" << true
                                                << "ENDDATE" << R"("2100-01-01T00:00:00.000")";
        // A date has to come as text; a number is not taken as a time stamp.
        QTest::newRow("prices: CAPIBLOCK date refused") << "M_ITEM_PRICE_LIST" << R"({"CAPIBLOCK_MODIFIEDDATE": 5})" << false << "" << "";

        QTest::newRow("address: {} no IS_SYNC") << "M_SHIPINFO" << "{}" << true << "IS_SYNC" << "null";
        QTest::newRow("address: NAME") << "M_SHIPINFO" << R"({"NAME": "Merkez Şube"})" << true << "NAME" << R"("Merkez Şube")";
        // Zero is no exception to the integer rule: 0.0 is still a real.
        QTest::newRow("address: ACTIVE 0.0 refused") << "M_SHIPINFO" << R"({"ACTIVE": 0.0})" << false << "" << "";
        QTest::newRow("address: TAXNR number refused") << "M_SHIPINFO" << R"({"TAXNR": 1234567890})" << false << "" << "";
        QTest::newRow("address: LOGICALREF text refused") << "M_SHIPINFO" << R"({"LOGICALREF": "1"})" << false << "" << "";

        QTest::newRow("series: DOC_TYPE only") << "M_DOC_NUMBER" << R"({"DOC_TYPE": 2})" << true << "DOC_TYPE" << "2";
        // The constructor sets DOC_NUMBER to 1, NUMBER_OF_CHAR to 10 and OP_TYPE to -1. A read
        // leaves them null when the map lacks them, so a missing value is not mistaken for a
        // stored one.
        QTest::newRow("series: no DOC_NUMBER default") << "M_DOC_NUMBER" << R"({"DOC_TYPE": 2})" << true << "DOC_NUMBER" << "null";
        QTest::newRow("series: no NUMBER_OF_CHAR default") << "M_DOC_NUMBER" << R"({"DOC_TYPE": 2})" << true << "NUMBER_OF_CHAR" << "null";
        QTest::newRow("series: no OP_TYPE default") << "M_DOC_NUMBER" << R"({"DOC_TYPE": 2})" << true << "OP_TYPE" << "null";
        QTest::newRow("series: DOC_NUMBER 1.0 refused") << "M_DOC_NUMBER" << R"({"DOC_NUMBER": 1.0})" << false << "" << "";
        QTest::newRow("series: DOC_SERI number refused") << "M_DOC_NUMBER" << R"({"DOC_SERI": 5})" << false << "" << "";

        QTest::newRow("cylinder: SERI_NO only") << "M_TUP_KIMLIK_KARTI" << R"({"SERI_NO": "T-1"})" << true << "SERI_NO" << R"("T-1")";
        QTest::newRow("cylinder: no IS_SYNC default") << "M_TUP_KIMLIK_KARTI" << R"({"SERI_NO": "T-1"})" << true << "IS_SYNC" << "null";
        // A new card starts with ID 1; a card that was read without one must not claim that
        // number.
        QTest::newRow("cylinder: no ID default") << "M_TUP_KIMLIK_KARTI" << R"({"SERI_NO": "T-1"})" << true << "ID" << "null";
        QTest::newRow("cylinder: no SECILME_DURUMU") << "M_TUP_KIMLIK_KARTI" << R"({"SERI_NO": "T-1"})" << true << "SECILME_DURUMU" << "null";
        QTest::newRow("cylinder: no text default") << "M_TUP_KIMLIK_KARTI" << R"({"SERI_NO": "T-1"})" << true << "EK_BARKOD" << "null";
        QTest::newRow("cylinder: price 25 reads 25.0") << "M_TUP_KIMLIK_KARTI" << R"({"SON_VERILIS_FIYATI": 25})" << true
                                                       << "SON_VERILIS_FIYATI" << "25.0";
        QTest::newRow("cylinder: state 9.0 refused") << "M_TUP_KIMLIK_KARTI" << R"({"HAREKET_DURUM_ID": 9.0})" << false << "" << "";
        QTest::newRow("cylinder: selected true") << "M_TUP_KIMLIK_KARTI" << R"({"SECILME_DURUMU": true})" << true << "SECILME_DURUMU" << "true";
        // The flag takes true or false alone; the number 1 does not stand for true.
        QTest::newRow("cylinder: selected 1 refused") << "M_TUP_KIMLIK_KARTI" << R"({"SECILME_DURUMU": 1})" << false << "" << "";
        // A date without a time is read as midnight.
        QTest::newRow("cylinder: date alone") << "M_TUP_KIMLIK_KARTI" << R"({"URETIM_TARIHI": "2024-03-05"})" << true
                                              << "URETIM_TARIHI" << R"("2024-03-05T00:00:00.000")";
        // A time with a zone is turned into UTC and marked with Z: 10:00:00.5 at +03:00 is
        // 07:00:00.500Z. Times without a zone are written back without one.
        QTest::newRow("cylinder: date with zone") << "M_TUP_KIMLIK_KARTI" << R"({"SON_TEST_TARIHI": "2024-03-05T10:00:00.5+03:00"})"
                                                  << true << "SON_TEST_TARIHI" << R"("2024-03-05T07:00:00.500Z")";
        // The text has the right form, but February has no 30th day: the calendar is checked and
        // the date is not rolled on into March.
        QTest::newRow("cylinder: broken date refused") << "M_TUP_KIMLIK_KARTI" << R"({"GELECEK_TEST_TARIHI": "2024-02-30"})"
                                                       << false << "" << "";
        // The key is not a field that the reader knows, so its value is not checked and the rest
        // of the map is read.
        QTest::newRow("cylinder: table-only column ignored") << "M_TUP_KIMLIK_KARTI" << R"({"DETAYLARI_GOSTER": "x", "ID": 4})"
                                                             << true << "ID" << "4";

        QTest::newRow("request: ITEMREF and AMOUNT") << "M_TALEP_FIS_HAREKET" << R"({"ITEMREF": 5, "AMOUNT": 3})" << true
                                                     << "AMOUNT" << "3.0";
        QTest::newRow("request: no MEETTYPE default") << "M_TALEP_FIS_HAREKET" << R"({"ITEMREF": 5})" << true << "MEETTYPE" << "null";
        // The constructor makes a GUID for a new line; one that was read without a GUID stays
        // without, so the gap can be seen.
        QTest::newRow("request: no GUID default") << "M_TALEP_FIS_HAREKET" << R"({"ITEMREF": 5})" << true << "GUID" << "null";
        QTest::newRow("request: no LOGICALREF default") << "M_TALEP_FIS_HAREKET" << "{}" << true << "LOGICALREF" << "null";
        QTest::newRow("request: MEETTYPE 2.0 refused") << "M_TALEP_FIS_HAREKET" << R"({"MEETTYPE": 2.0})" << false << "" << "";
        QTest::newRow("request: PRICE 10 reads 10.0") << "M_TALEP_FIS_HAREKET" << R"({"PRICE": 10})" << true << "PRICE" << "10.0";
        QTest::newRow("request: AMOUNT text refused") << "M_TALEP_FIS_HAREKET" << R"({"AMOUNT": "3"})" << false << "" << "";
        QTest::newRow("request: CLCARD_DEF number refused") << "M_TALEP_FIS_HAREKET" << R"({"CLCARD_DEF": 7})" << false << "" << "";
        // Seconds may be missing and count as 0.
        QTest::newRow("request: blank date form") << "M_TALEP_FIS_HAREKET" << R"({"FICHEDATE": "2024-03-05 14:07"})" << true
                                                  << "FICHEDATE" << R"("2024-03-05T14:07:00.000")";

        QTest::newRow("analysis: {}") << "NivroGazAnaliz" << "{}" << true << "saflik" << "null";
        // The analysis values are free text: the comma, the blank and the percent sign come back
        // unchanged, and a bare number is refused in the next row.
        QTest::newRow("analysis: text kept as typed") << "NivroGazAnaliz" << R"({"saflik": "99,5 %"})" << true << "saflik" << R"("99,5 %")";
        QTest::newRow("analysis: number refused") << "NivroGazAnaliz" << R"({"sicaklik": 21})" << false << "" << "";
    }
    // Runs one row. The map text has to be valid JSON, since parse() throws otherwise; the
    // refusals meant here are those of the record's reader.
    void readers()
    {
        QFETCH(QString, record);
        QFETCH(QString, map);
        QFETCH(bool, ok);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const ReadOutcome out = readAs(record, Json::parse(map.toStdString()));
        QCOMPARE(out.ok, ok);
        if (!ok) {
            // The error opens with the record's name and a colon, which tells what was being read.
            QVERIFY(out.error.startsWith(record + ":"));
            // Nothing was written for a refused map, so the look-up of the field below has to be
            // skipped.
            return;
        }
        // compared as text: 18 and 18.0 are different values here
        QCOMPARE(QString::fromStdString(out.written.at(field.toStdString()).dump()), expected);
    }

    // A field set by its index follows the rules of setting it by name: the kind is
    // checked, a refused value leaves the field as it was, and no index past the fields.
    void settingByIndexFollowsTheNameRules()
    {
        // Starts from the constructor's record, so LOGICALREF is null before the first set.
        M_ITEMS r;
        const size_t i = size_t(M_ITEMS::schema().fieldIndex("LOGICALREF"));
        QVERIFY(r.setAt(i, Json(42)));
        QCOMPARE(r.at(i), Json(42));
        QCOMPARE(r.getInt("LOGICALREF"), std::optional<qint64>(42));
        QString why;
        // 8.0 is a real and the field an integer, so it is refused, why says something, and the 42
        // set before has to be there still.
        QVERIFY(!r.setAt(i, Json(8.0), &why));
        QVERIFY(!why.isEmpty());
        QCOMPARE(r.at(i), Json(42));
        // The number of fields is the first index past the end. It has to be refused with a
        // message, not reach beyond the record.
        QVERIFY(!r.setAt(M_ITEMS::schema().fields().size(), Json(1), &why));
        QVERIFY(why.contains(QStringLiteral("no field")));
    }

    // Runs through the same names as the table in readAs() and shows that no constructor default
    // gets through a read, in whichever field it sits.
    void readingEmptyMapGivesAllNull()
    {
        for (const QString record : {"M_ITEMS", "M_ITEM_PRICE_LIST", "M_SHIPINFO", "M_DOC_NUMBER", "M_TUP_KIMLIK_KARTI",
                                     "M_TALEP_FIS_HAREKET", "NivroGazAnaliz"}) {
            const ReadOutcome out = readAs(record, Json::object());
            QVERIFY2(out.ok, qPrintable(record));
            expectNullExcept(out.written, {});
        }
        // Null fields are written too, so the size is the record's full number of fields and not
        // how many of them hold a value.
        QCOMPARE(readAs("M_ITEMS", Json::object()).written.size(), size_t(43));
        QCOMPARE(readAs("M_SHIPINFO", Json::object()).written.size(), size_t(30));
    }

    // The counterpart of the reads above: what a record made by its constructor holds. The lists
    // passed to expectNullExcept() name the fields with a default, and the rest must be null.
    void constructorDefaults()
    {
        const Json items = M_ITEMS().toJson();
        QCOMPARE(items.at("IS_SYNC"), Json(0));
        QVERIFY(isIsoText(items.at("CREATED_DATE")) && isIsoText(items.at("LAST_MODIFIED_DATE")));
        expectNullExcept(items, {"IS_SYNC", "CREATED_DATE", "LAST_MODIFIED_DATE"});

        const Json prices = M_ITEM_PRICE_LIST().toJson();
        QCOMPARE(prices.size(), size_t(42));
        QCOMPARE(prices.at("ODEME_PLANI"), Json(""));
        QCOMPARE(prices.at("IS_SYNC"), Json(0));
        // These dates are set to some moment when the record is made, so the test checks that they
        // can be read as dates and not which ones they are.
        for (const char *k : {"BEGDATE", "ENDDATE", "CREATED_DATE", "LAST_MODIFIED_DATE"})
            QVERIFY2(isIsoText(prices.at(k)), k);
        expectNullExcept(prices, {"ODEME_PLANI", "IS_SYNC", "BEGDATE", "ENDDATE", "CREATED_DATE", "LAST_MODIFIED_DATE"});

        // Three records with the same defaults share one loop. LAST_MODIFIED_DATE is passed over
        // here without a check, so the test does not say what it starts as.
        for (const Json &unit : {M_ITEM_UNIT().toJson(), M_UNITSETL().toJson(), M_KATEGORI().toJson()}) {
            QCOMPARE(unit.at("IS_SYNC"), Json(0));
            QVERIFY(isIsoText(unit.at("CREATED_DATE")));
            expectNullExcept(unit, {"IS_SYNC", "CREATED_DATE", "LAST_MODIFIED_DATE"});
        }

        const Json image = M_IMAGE().toJson();
        QCOMPARE(image.size(), size_t(20));
        QVERIFY(image.contains("DETAYLAR_JSON"));
        // IS_SYNC and the two dates are allowed to hold something but are not checked for the
        // image record.
        expectNullExcept(image, {"IS_SYNC", "CREATED_DATE", "LAST_MODIFIED_DATE"});

        const Json address = M_SHIPINFO().toJson();
        QCOMPARE(address.size(), size_t(30));
        QCOMPARE(address.at("IS_SYNC"), Json(0));
        expectNullExcept(address, {"IS_SYNC", "CREATED_DATE", "LAST_MODIFIED_DATE"});

        const Json stamp = M_CLIENT_GEOPOS().toJson();
        QCOMPARE(stamp.size(), size_t(25));
        QCOMPARE(stamp.at("IS_SYNC"), Json(0));
        for (const char *k : {"ISLEM_TARIHI", "CREATED_DATE", "LAST_MODIFIED_DATE"})
            QVERIFY2(isIsoText(stamp.at(k)), k);
        expectNullExcept(stamp, {"IS_SYNC", "ISLEM_TARIHI", "CREATED_DATE", "LAST_MODIFIED_DATE"});

        const Json series = M_DOC_NUMBER().toJson();
        // These are what documentNumbers() relies on when it sets just the series and gets a ten
        // character number ending in 1.
        QCOMPARE(series.at("DOC_NUMBER"), Json(1));
        QCOMPARE(series.at("NUMBER_OF_CHAR"), Json(10));
        QCOMPARE(series.at("OP_TYPE"), Json(-1));
        QCOMPARE(series.at("IS_SYNC"), Json(0));
        expectNullExcept(series, {"DOC_NUMBER", "NUMBER_OF_CHAR", "OP_TYPE", "IS_SYNC", "CREATED_DATE", "LAST_MODIFIED_DATE"});

        // The one record here without a default, IS_SYNC and dates included: the list of
        // exceptions is empty.
        expectNullExcept(M_REST_LOG().toJson(), {});
    }

    // Accounts for the 61 fields of a new card: 11 hold 1, 3 are dates, 32 are empty texts, 14 are
    // null and one is the flag SECILME_DURUMU.
    void cylinderCardDefaults()
    {
        const Json card = M_TUP_KIMLIK_KARTI().toJson();
        QCOMPARE(card.size(), size_t(61));
        // IS_SYNC is among those that start at 1, unlike the records of constructorDefaults(),
        // where it is checked to be 0.
        const QStringList ones = {"ID", "TUP_STOK_ID", "TUP_SAHIBI_ID", "HAREKET_DURUM_ID", "SON_DURUM_DEPO_ID",
                                  "SON_DURUM_MUSTERI_ID", "TUP_STOK_AKTIF", "TUP_STOK_BIRIM_SET_ID",
                                  "HAREKET_GIRIS_CIKIS", "EKLENEMEME_NEDEN_ID", "IS_SYNC"};
        const QStringList dates = {"URETIM_TARIHI", "SON_TEST_TARIHI", "GELECEK_TEST_TARIHI"};
        int emptyTexts = 0;
        QStringList nulls;
        // The known names are taken out first and the rest is counted by value. SECILME_DURUMU is
        // false and fits no branch, so it is checked after the loop.
        for (const auto &kv : card.items()) {
            const QString k = QString::fromStdString(kv.key());
            if (ones.contains(k))
                QCOMPARE(kv.value(), Json(1));
            else if (dates.contains(k))
                QVERIFY(isIsoText(kv.value()));
            else if (kv.value() == Json(""))
                ++emptyTexts;
            else if (kv.value().is_null())
                nulls << k;
        }
        QCOMPARE(card.at("SECILME_DURUMU"), Json(false));
        QCOMPARE(emptyTexts, 32);
        // A default given to one of these fields lowers this count, and a new field without a
        // default raises it; the three names below pin down some of them.
        QCOMPARE(nulls.size(), 14);
        QVERIFY(nulls.contains("PK_ID") && nulls.contains("SON_GIRIS_GAZ_MIKTAR") && nulls.contains("DEGISIM_TUPU"));
    }

    // Accounts for the 79 fields of a new request line by kind, so a field whose kind or default
    // changes shifts one of the counts.
    void requestLineDefaults()
    {
        const Json line = M_TALEP_FIS_HAREKET().toJson();
        QCOMPARE(line.size(), size_t(79));
        int integers = 0, reals = 0, texts = 0;
        for (const auto &kv : line.items()) {
            const std::string &k = kv.key();
            const Json &v = kv.value();
            // The fields with a default of their own have to be matched before the general
            // branches: a -1 or 2 would otherwise reach the integer branch and fail its check for
            // 0.
            if (k == "LOGICALREF" || k == "DEMANDFICHEREF")
                QCOMPARE(v, Json(-1));
            else if (k == "MEETTYPE")
                QCOMPARE(v, Json(2));
            else if (k == "PROCUREDATE" || k == "FICHEDATE")
                QVERIFY(isIsoText(v));
            else if (k == "GUID")
                QVERIFY(v.is_string() && !v.get<std::string>().empty());
            else if (v.is_number_integer()) {
                QCOMPARE(v, Json(0));
                ++integers;
            } else if (v.is_number_float()) {
                QCOMPARE(v.get<double>(), 0.0);
                ++reals;
            } else {
                QCOMPARE(v, Json(""));
                ++texts;
            }
        }
        QCOMPARE(reals, 14);
        QCOMPARE(texts, 9);
        // Comes to 50 integers at 0.
        QCOMPARE(integers, 79 - 14 - 9 - 1 - 2 - 2 - 1); // less reals, texts, GUID, dates, the two -1s, MEETTYPE
        // A second line must get a GUID of its own, not one shared by the lines made in this run.
        QVERIFY(M_TALEP_FIS_HAREKET().toJson().at("GUID") != line.at("GUID"));
        M_TALEP_FIS_HAREKET named;
        // A field set by its name is read through the accessor of the same name, and the text
        // outside ASCII comes through whole.
        named.set("STOCK_NAME", "Tüp 12 kg");
        QCOMPARE(named.STOCK_NAME(), QStringLiteral("Tüp 12 kg"));
    }

    // What a writer gave reads back as an equal record, dates (with microseconds) included.
    void roundTrips()
    {
        // Six fraction digits, so that a writer or reader which stops at milliseconds would give a
        // different record.
        const char *stamp = "2024-03-05T14:07:09.120345";
        M_ITEMS item;
        item.set("CODE", "S-1");
        // An integer put into a real field; the record has to hold it as a real at once, or it
        // would differ from what is read back as 18.0.
        item.set("VAT", 18);
        item.set("CREATED_DATE", stamp);
        // The dates set by the constructor take part in the comparison too, so they also have to
        // survive being written and read.
        QCOMPARE(*M_ITEMS::fromJson(item.toJson()), item);

        M_ITEM_PRICE_LIST price;
        price.set("PRICE", 12.5);
        price.set("ENDDATE", "2100-01-01");
        QCOMPARE(*M_ITEM_PRICE_LIST::fromJson(price.toJson()), price);

        M_SHIPINFO address;
        address.set("CODE", "A1");
        // Zero is a value and must not come back as null.
        address.set("ACTIVE", 0);
        QCOMPARE(*M_SHIPINFO::fromJson(address.toJson()), address);

        M_DOC_NUMBER series;
        // A new series with nothing set: here the defaults do come back, because the writer puts
        // them in the map.
        QCOMPARE(*M_DOC_NUMBER::fromJson(series.toJson()), series);

        M_TUP_KIMLIK_KARTI card;
        card.set("SECILME_DURUMU", true);
        card.set("SON_GIRIS_GAZ_MIKTAR", 12);
        card.set("URETIM_TARIHI", stamp);
        QCOMPARE(*M_TUP_KIMLIK_KARTI::fromJson(card.toJson()), card);

        M_TALEP_FIS_HAREKET line;
        line.set("AMOUNT", 4);
        QCOMPARE(*M_TALEP_FIS_HAREKET::fromJson(line.toJson()), line);

        // Two fields are given by name and the others are left out; the gaps have to come back as
        // they were.
        NivroGazAnaliz analysis({.guid = "g", .dolumBasinci = "200"});
        QCOMPARE(*NivroGazAnaliz::fromJson(analysis.toJson()), analysis);
    }

    // The kind of a position stamp from the two codes of its document. The order of the codes
    // differs between the sources: M_TYPE then TRCODE for a document, CP_TYPE then M_TYPE for
    // money.
    void stampKinds_data()
    {
        QTest::addColumn<QString>("source"); // document (M_TYPE, TRCODE) or money (CP_TYPE, M_TYPE)
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("kind");
        // Kind 1 is the answer for a pair with no kind of its own: order code 3, invoice code 9, a
        // quote, a stock slip, a fifth kind of collection and a third direction. Codes 7 and 8
        // share a kind, 5 for invoices and 6 for dispatches.
        const struct { const char *name; const char *source; int a, b, kind; } rows[] = {
            {"order 1", "document", 1, 1, 4},          {"order 2", "document", 1, 2, 7},
            {"order other code", "document", 1, 3, 1},  {"invoice 7", "document", 2, 7, 5},
            {"invoice 8", "document", 2, 8, 5},         {"invoice 1", "document", 2, 1, 8},
            {"invoice 3", "document", 2, 3, 10},        {"invoice 6", "document", 2, 6, 12},
            {"invoice 9", "document", 2, 9, 1},         {"dispatch 7", "document", 3, 7, 6},
            {"dispatch 8", "document", 3, 8, 6},        {"dispatch 1", "document", 3, 1, 9},
            {"dispatch 3", "document", 3, 3, 11},       {"dispatch 6", "document", 3, 6, 13},
            {"quote", "document", 4, 1, 1},             {"stock slip", "document", 98, 8, 1},
            {"collection cash", "money", 1, 1, 2},      {"collection cheque", "money", 1, 2, 16},
            {"collection note", "money", 1, 3, 18},     {"collection card", "money", 1, 4, 14},
            {"payment cash", "money", 2, 1, 3},         {"payment cheque", "money", 2, 2, 17},
            {"payment note", "money", 2, 3, 19},        {"payment card", "money", 2, 4, 15},
            {"collection other kind", "money", 1, 5, 1}, {"other direction", "money", 3, 1, 1},
        };
        for (const auto &r : rows)
            QTest::newRow(r.name) << r.source << r.a << r.b << r.kind;
    }
    void stampKinds()
    {
        QFETCH(QString, source);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, kind);
        // Whatever is not "document" goes to the money function, so a misspelt source in a row
        // would be looked up there.
        QCOMPARE(source == "document" ? M_CLIENT_GEOPOS::belgeKonumTuru(a, b) : M_CLIENT_GEOPOS::tahsilatKonumTuru(a, b), kind);
    }

    void documentNumbers_data()
    {
        QTest::addColumn<QString>("series"); // JSON of the three fields
        QTest::addColumn<QString>("number");  // "<null>" when none can be made
        // Zeros go between series and number until the length is reached: "ABC" and "7" take 4 of
        // 10 characters, which leaves 6 zeros.
        QTest::newRow("ABC/7/10") << R"({"DOC_SERI":"ABC","DOC_NUMBER":7,"NUMBER_OF_CHAR":10})" << "ABC0000007";
        QTest::newRow("already long enough") << R"({"DOC_SERI":"A","DOC_NUMBER":12,"NUMBER_OF_CHAR":3})" << "A12";
        // The length is a minimum. Six characters stay six although 3 are asked for, as cutting
        // would change the number.
        QTest::newRow("longer than the length") << R"({"DOC_SERI":"AB","DOC_NUMBER":1234,"NUMBER_OF_CHAR":3})" << "AB1234";
        QTest::newRow("length 0") << R"({"DOC_SERI":"A","DOC_NUMBER":12,"NUMBER_OF_CHAR":0})" << "A12";
        QTest::newRow("no series") << R"({"DOC_NUMBER":5,"NUMBER_OF_CHAR":4})" << "0005";
        // Read without a length, the record has null there and not the constructor's 10, so
        // nothing is padded.
        QTest::newRow("no length") << R"({"DOC_SERI":"ABC","DOC_NUMBER":7})" << "ABC7";
        // ŞÜ is two characters but four bytes in UTF-8. Counted as characters, 5 - 2 - 1 leaves
        // two zeros; counted as bytes there would be none.
        QTest::newRow("Turkish series counts characters") << R"({"DOC_SERI":"ŞÜ","DOC_NUMBER":3,"NUMBER_OF_CHAR":5})" << "ŞÜ003";
        // With no running number there is nothing to count from, and the result is a null text,
        // not the bare series.
        QTest::newRow("no running number") << R"({"DOC_SERI":"ABC","NUMBER_OF_CHAR":10})" << "<null>";
    }
    void documentNumbers()
    {
        QFETCH(QString, series);
        QFETCH(QString, number);
        // Made by reading and not by setting fields, so a key missing from the JSON is really null
        // and no default fills the gap.
        const auto record = M_DOC_NUMBER::fromJson(Json::parse(series.toStdString()));
        QVERIFY(record);
        const QString made = record->belgeNumarasi();
        // A null QString compares equal to an empty one, so it is turned into "<null>" to tell the
        // two apart.
        QCOMPARE(made.isNull() ? QStringLiteral("<null>") : made, number);
        // a new series starts at 1 with ten characters
        M_DOC_NUMBER fresh;
        fresh.set("DOC_SERI", "ABC");
        QCOMPARE(fresh.belgeNumarasi(), QStringLiteral("ABC0000001"));
    }

    // The log entry for a failed call: the message is kept as JSON text and the time with a blank
    // in place of the T. The fraction has three digits, or six when there are microseconds to
    // keep.
    void restLogEntry_data()
    {
        QTest::addColumn<QString>("message"); // JSON of the result's message value
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("sonucJson");
        QTest::addColumn<QString>("tarih");
        QTest::newRow("text keeps its quotes") << R"("Belge numarası mevcut")" << "2024-03-05T14:07:09.120"
                                               << R"("Belge numarası mevcut")" << "2024-03-05 14:07:09.120";
        QTest::newRow("microseconds") << R"("x")" << "2024-03-05T14:07:09.120345" << R"("x")" << "2024-03-05 14:07:09.120345";
        QTest::newRow("map message") << R"({"Hata":"Stok yok","Kod":3})" << "2024-12-31T23:59:59" << R"({"Hata":"Stok yok","Kod":3})"
                                     << "2024-12-31 23:59:59.000";
        // A null message is stored as the text "null", so the column itself is not null.
        QTest::newRow("null message") << "null" << "2024-01-01T00:00:00" << "null" << "2024-01-01 00:00:00.000";
    }
    void restLogEntry()
    {
        QFETCH(QString, message);
        QFETCH(QString, at);
        QFETCH(QString, sonucJson);
        QFETCH(QString, tarih);
        // The entry has three fields. PK_ID stays null, as hataKaydi() is given just the message
        // and the time.
        const Json row = M_REST_LOG::hataKaydi(Json::parse(message.toStdString()), *QevDateTime::fromIso(at.toStdString())).toJson();
        QCOMPARE(row.size(), size_t(3));
        QVERIFY(row.at("PK_ID").is_null());
        QCOMPARE(QString::fromStdString(row.at("SONUC_JSON").get<std::string>()), sonucJson);
        QCOMPARE(QString::fromStdString(row.at("TARIH").get<std::string>()), tarih);
    }

    // Builds the lists from stored rows, where TYPE tells which list a row is for and JSON_OBJECT
    // holds the list as text.
    void constantLists()
    {
        // TYPE 1 comes twice to show that the first row is used and the second is not joined to
        // it. The entries lie out of order, and one has no DEFINITION_.
        const std::vector<Json> rows = {
            {{"TYPE", 1}, {"CODE", "OP"}, {"JSON_OBJECT", R"([{"LOGICALREF":3,"DEFINITION_":"b"},{"LOGICALREF":1,"DEFINITION_":"Z"},)"
                                                          R"({"LOGICALREF":2,"DEFINITION_":"a"},{"LOGICALREF":4,"DEFINITION_":"Çek"},)"
                                                          R"({"LOGICALREF":5}])"}},
            {{"TYPE", 1}, {"CODE", "OP2"}, {"JSON_OBJECT", R"([{"DEFINITION_":"ikinci satır"}])"}},
            {{"TYPE", 2}, {"CODE", "TS"}, {"JSON_OBJECT", R"([{"CODE":"2","TITLE":"Yurtiçi"},{"CODE":"1","TITLE":"Aras"}])"}},
            {{"TYPE", 5}, {"CODE", "BT"}, {"JSON_OBJECT", nullptr}},
            {{"TYPE", 6}, {"CODE", "MD"}, {"JSON_OBJECT", R"([{"ID":2,"ADI":"Sipariş"},{"ID":1,"ADI":"Fatura"}])"}},
            {{"TYPE", 8}, {"CODE", "PR"}, {"JSON_OBJECT", nullptr}},
        };
        QString error;
        const auto model = M_SABIT_MODEL::fromRows(rows, &error);
        QVERIFY2(model, qPrintable(error));
        // by character codes, case-sensitive; an entry without the key sorts as "null"
        QStringList plans;
        for (const Json &e : *model->odemePlanlari)
            plans << QString::number(e.at("LOGICALREF").get<int>());
        // The names sort as Z, a, b, null, Çek: capitals come before small letters, the missing
        // name counts as the word "null", and Ç lies beyond ASCII. That gives 1, 2, 3, 5, 4.
        QCOMPARE(plans, (QStringList{"1", "2", "3", "5", "4"}));
        QCOMPARE(model->tasiyicilar->at(0).at("TITLE"), Json("Aras"));
        QCOMPARE(*model->bildirimTurleri, Json::array());          // null list: empty
        QCOMPARE(model->moduller->at(0).at("ID"), Json(2));          // as stored
        QVERIFY(!model->projeler);                                   // TYPE 8 with null: absent
        QVERIFY(!model->ticariIslemGruplari && !model->teslimSekilleri && !model->ozelKodlar); // no row: absent

        // Entries of the project list may be plain texts. The row has no CODE and no error text is
        // asked for, and neither is needed.
        const auto projects = M_SABIT_MODEL::fromRows({{{"TYPE", 8}, {"JSON_OBJECT", R"(["P1"])"}}});
        QVERIFY(projects && projects->projeler && projects->projeler->size() == 1);
        QVERIFY(!projects->bildirimTurleri);

        // One broken text makes the whole model fail, and the error names the TYPE of the row so
        // that it can be found.
        QVERIFY(!M_SABIT_MODEL::fromRows({{{"TYPE", 4}, {"JSON_OBJECT", "{bozuk"}}}, &error));
        QVERIFY(error.contains("TYPE 4"));
        // Good JSON is not enough: a single object where a list belongs is refused as well.
        QVERIFY(!M_SABIT_MODEL::fromRows({{{"TYPE", 3}, {"JSON_OBJECT", R"({"GCODE":"1"})"}}}));
        // No rows at all is not an error: the model is made and the lists checked here are absent.
        const auto none = M_SABIT_MODEL::fromRows({});
        QVERIFY(none && !none->odemePlanlari && !none->projeler);
    }
};

// The .moc file is included below because the class with Q_OBJECT is defined in this .cpp and not
// in a header.
QEV_TEST_CLASS(RecordReadTest)
#include "recordreadtest.moc"
