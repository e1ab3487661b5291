/*
 * Checks how a chosen item, a count and a warehouse become the record sent to the server. The
 * quantity is AMOUNT times ITEMUNIT_CONVFACT2 divided by ITEMUNIT_CONVFACT1, and it is compared as
 * text, so the form of the decimals matters as much as the value. The tests call one static
 * function and need no server, window or setup.
 */
#include "pages/sayim/sayimback.h"
#include "qevtestregistry.h"

#include <QTest>


// The count record: the main-unit quantity as the server reads it, the factors that
// cannot divide, and the texts of the other fields.
class SayimBackTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mainUnitQuantity_data()
    {
        QTest::addColumn<Json>("urun");
        QTest::addColumn<QString>("miktar");
        QTest::newRow("3 boxes of 12") << Json{{"AMOUNT", 3}, {"ITEMUNIT_CONVFACT1", 1}, {"ITEMUNIT_CONVFACT2", 12}} << "36.0";
        // A missing AMOUNT is taken as 1, so 1 x 6 / 1 gives 6.0.
        QTest::newRow("no amount counts 1") << Json{{"ITEMUNIT_CONVFACT1", 1.0}, {"ITEMUNIT_CONVFACT2", 6.0}} << "6.0";
        QTest::newRow("weight") << Json{{"AMOUNT", 1.234}, {"ITEMUNIT_CONVFACT1", 1.0}, {"ITEMUNIT_CONVFACT2", 1.0}}
                                << "1.234";
        // The first factor divides: 2 x 1 / 4 = 0.5.
        QTest::newRow("a quarter of a unit") << Json{{"AMOUNT", 2.0}, {"ITEMUNIT_CONVFACT1", 4.0}, {"ITEMUNIT_CONVFACT2", 1.0}}
                                          << "0.5";
        // A zero divisor is replaced by 1, which gives 5 x 12 / 1 = 60.0 instead of an infinite
        // quantity.
        QTest::newRow("zero factor counts 1") << Json{{"AMOUNT", 5.0}, {"ITEMUNIT_CONVFACT1", 0}, {"ITEMUNIT_CONVFACT2", 12}}
                                              << "60.0";
        // Here the multiplier is the bad one: -3 becomes 1 while the divisor 2 stays, so 5 x 1 / 2
        // = 2.5.
        QTest::newRow("negative factor counts 1")
            << Json{{"AMOUNT", 5.0}, {"ITEMUNIT_CONVFACT1", 2}, {"ITEMUNIT_CONVFACT2", -3}} << "2.5";
        QTest::newRow("no factors") << Json{{"AMOUNT", 7.0}} << "7.0";
    }
    void mainUnitQuantity()
    {
        QFETCH(Json, urun);
        QFETCH(QString, miktar);
        const Json form = SayimBack::sayimKaydi(urun, Json{{"ID", 5}}, Json{{"NR", 0}}, QString());
        QCOMPARE(QString::fromStdString(form["miktar"].get<std::string>()), miktar);
    }

    void recordFieldsAreTexts()
    {
        const Json urun{{"LOGICALREF", 70}, {"VARIANTREF", 12}, {"AMOUNT", 1.0}};
        const Json form = SayimBack::sayimKaydi(urun, Json{{"ID", 5}}, Json{{"NR", 2}, {"NAME", "Şube"}}, "not");
        QCOMPARE(form, (Json{{"miktar", "1.0"}, {"clientId", "5"}, {"stockRef", "70"}, {"depoNr", "2"},
                             {"aciklama", "not"}, {"varyantId", "12"}}));
        // The expected sequence is not alphabetical, so this passes only while the record keeps
        // its keys in the order they were added.
        QStringList sira;
        for (const auto &[k, v] : form.items())
            sira << QString::fromStdString(k);
        QCOMPARE(sira, (QStringList{"miktar", "clientId", "stockRef", "depoNr", "aciklama", "varyantId"}));
        // A warehouse without a number is sent as warehouse 0.
        QCOMPARE(SayimBack::sayimKaydi(urun, Json{{"ID", 5}}, Json{{"NR", nullptr}}, "")["depoNr"], Json("0"));
    }
};

QEV_TEST_CLASS(SayimBackTest)
#include "sayimbacktest.moc"
