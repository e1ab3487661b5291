// The advanced table's column model: the pattern table, the default patterns, search
// words, group keys and what a cell shows for each type.
#include "classes/qevdatetime.h"
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "ui/advancedtable/aramakelime.h"
#include "ui/advancedtable/groupitemmodel.h"
#include "ui/advancedtable/qwadvancedtablecell.h"
#include "ui/advancedtable/qwcell.h"

#include <QLabel>
#include <QLayout>
#include <QTest>
#include <memory>


// Checks table cells against fixed expectations, with a fresh environment for each run. Two
// functions compare column defaults, patterns, search words and group keys directly. The others
// are data driven: Qt Test runs the function with the _data suffix first, then calls its partner
// once per row, which fetches the columns by name and type. Cell text is read both from a built
// widget and from the static functions, so the two paths must agree.
class HucreBicimiTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, and cleanup()
    // after it, so no row inherits the environment of the one before.
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        // The money expectations depend on this digit count: with 2, 1234.5 reads 1.234,50 and
        // zero reads 0,00.
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2;
    }
    void cleanup() { env.reset(); }

    void columnDefaultsAndPatternTable()
    {
        const QwCell c{QStringLiteral("Ad"), QStringLiteral("ADI")};
        QCOMPARE(c.cellType, EnmCellType::string);
        QVERIFY(c.visible);
        QVERIFY(!c.width && !c.format && !c.cellBuilder && !c.groupTitleBuilder);
        QVERIFY(!c.groupedAtStart);
        QCOMPARE(c.minWidth, 100.0);
        QCOMPARE(c.drawnWidth, 100.0);

        const QStringList beklenen = {",##0.##", ",##0.#", ",##0.###", "dd/MM/yyyy", "dd/MM/yyyy HH:mm",
                                      "dd/MM/yy HH:mm", "dd/MM"};
        QStringList adlar;
        for (const CellFormat &f : cellFormats()) {
            QCOMPARE(f.name, f.format);
            adlar << f.name;
            // The name was appended just above, so the size is the 1-based position: entries 1 to
            // 3 must be money, 4 to 7 dates. Moving the append below this check would shift the
            // boundary by one.
            QCOMPARE(f.type, adlar.size() <= 3 ? EnmCellType::money : EnmCellType::dateTime);
        }
        QCOMPARE(adlar, beklenen);
        // Equal addresses show that repeated calls return one shared table, not a copy.
        QCOMPARE(&cellFormats(), &cellFormats());

        // The default for a type equals its first entry in the table, so reordering the patterns
        // would break these lines. Types without an entry give an empty string.
        QCOMPARE(QwAdvancedTableCell::getCellFormat(EnmCellType::money), QStringLiteral(",##0.##"));
        QCOMPARE(QwAdvancedTableCell::getCellFormat(EnmCellType::dateTime), QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(QwAdvancedTableCell::getCellFormat(EnmCellType::string), QString());
        QCOMPARE(QwAdvancedTableCell::getCellFormat(EnmCellType::numeric), QString());
    }

    void searchWordsAndGroupKeys()
    {
        // Equality covers the first two members and is case sensitive on the second; a different
        // third member still compares equal.
        const AramaKelime a{QStringLiteral("ADI"), QStringLiteral("ank"), QStringLiteral("Ad")};
        QVERIFY(a == (AramaKelime{QStringLiteral("ADI"), QStringLiteral("ank"), QStringLiteral("Başka")}));
        QVERIFY(!(a == (AramaKelime{QStringLiteral("ADI"), QStringLiteral("Ank"), QStringLiteral("Ad")})));
        QVERIFY(!(a == (AramaKelime{QStringLiteral("KODU"), QStringLiteral("ank"), QStringLiteral("Ad")})));

        // Text becomes a key without JSON quotes and numbers use their JSON form. A null field and
        // an absent one both give "null", so such rows share a key.
        const Json row = {{"SEHIR", "Ankara"}, {"TUTAR", 12.5}, {"ADET", 3}, {"BOS", nullptr}};
        QCOMPARE(GroupItemModel::anahtar(row, QStringLiteral("SEHIR")), QStringLiteral("Ankara"));
        QCOMPARE(GroupItemModel::anahtar(row, QStringLiteral("TUTAR")), QStringLiteral("12.5"));
        QCOMPARE(GroupItemModel::anahtar(row, QStringLiteral("ADET")), QStringLiteral("3"));
        QCOMPARE(GroupItemModel::anahtar(row, QStringLiteral("BOS")), QStringLiteral("null"));
        QCOMPARE(GroupItemModel::anahtar(row, QStringLiteral("YOK")), QStringLiteral("null"));
    }

    void cellShowsTheValueByType_data()
    {
        QTest::addColumn<EnmCellType>("tur");
        QTest::addColumn<QString>("desen"); // empty: none chosen
        QTest::addColumn<Json>("deger");    // discarded: the row has no value
        QTest::addColumn<QString>("beklenen");
        // A discarded value can't be confused with Json(), which is a real null; "date missing"
        // and "date null" need the two kept apart.
        const Json yok(Json::value_t::discarded);
        const auto m = EnmCellType::money, d = EnmCellType::dateTime;
        QTest::newRow("money 1234.5") << m << "" << Json(1234.5) << "1.234,50";
        QTest::newRow("money 1234") << m << "" << Json(1234) << "1.234,00";
        QTest::newRow("money missing") << m << "" << yok << "0,00";
        // One decimal in the pattern would suggest 1.234,5, but the cell still shows the two
        // digits from the setting.
        QTest::newRow("money pattern does not apply on screen") << m << ",##0.#" << Json(1234.5) << "1.234,50";
        QTest::newRow("money text of a number") << m << "" << Json("1234.5") << "1.234,50";
        QTest::newRow("money text that is no number") << m << "" << Json("abc") << "0,00";
        QTest::newRow("date default") << d << "" << Json("2024-03-05T14:30:00") << "05/03/2024";
        QTest::newRow("date dd/MM/yy HH:mm") << d << "dd/MM/yy HH:mm" << Json("2024-03-05T14:30:00")
                                             << "05/03/24 14:30";
        QTest::newRow("date dd/MM") << d << "dd/MM" << Json("2024-03-05T14:30:00") << "05/03";
        QTest::newRow("date only") << d << "dd/MM/yyyy HH:mm" << Json("2024-03-05") << "05/03/2024 00:00";
        // An absent or null date falls back to the epoch day, while text that can't be parsed is
        // shown unchanged.
        QTest::newRow("date missing") << d << "" << yok << "01/01/1970";
        QTest::newRow("date null") << d << "" << Json() << "01/01/1970";
        QTest::newRow("date unreadable shows its text") << d << "" << Json("yarın") << "yarın";
        // Plain numbers skip the money style: a dot as decimal mark and no padding.
        QTest::newRow("numeric 12.5") << EnmCellType::numeric << "" << Json(12.5) << "12.5";
        QTest::newRow("numeric 7") << EnmCellType::numeric << "" << Json(7) << "7";
        QTest::newRow("string missing") << EnmCellType::string << "" << yok << "";
        QTest::newRow("string text") << EnmCellType::string << "" << Json("Müşteri Şube") << "Müşteri Şube";
    }
    void cellShowsTheValueByType()
    {
        QFETCH(EnmCellType, tur);
        QFETCH(QString, desen);
        QFETCH(Json, deger);
        QFETCH(QString, beklenen);
        QwCell c{QStringLiteral("Başlık"), QStringLiteral("ALAN")};
        c.cellType = tur;
        // The format stays unset for an empty pattern, which exercises the default for the type.
        if (!desen.isEmpty())
            c.format = desen;
        c.drawnWidth = 140;
        Json row = Json::object();
        // An unrelated field keeps the row a non-empty object even when ALAN is left out.
        row["DIGER"] = 1;
        if (!deger.is_discarded())
            row["ALAN"] = deger;
        QwAdvancedTableCell hucre(c, row);
        QVERIFY(hucre.label());
        QCOMPARE(hucre.label()->text(), beklenen);
        QCOMPARE(QwAdvancedTableCell::metin(c, row), beklenen);
        // 140 differs from the default of 100, so this proves that the width comes from
        // drawnWidth.
        QCOMPARE(hucre.width(), 140);
        QCOMPARE(hucre.layout()->contentsMargins(), QMargins(8, 8, 8, 8));
    }

    // A date cell writes what the English locale writes for the stored wall time, for the
    // table's patterns and for others (the letters the locale reads otherwise, quotes, years
    // of fewer digits).
    void dateTextsAsTheLocaleWritesThem_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("desen");
        const char *tarihler[] = {"2024-03-05T14:30:00", "1970-01-01", "2099-12-31T23:59:59.999", "2000-02-29 00:00:07",
                                  "0987-06-05T04:03:02", "2024-03-05T14:30:00Z", "2024-03-05T14:30:00+03:00"};
        const char *desenler[] = {"dd/MM/yyyy", "dd/MM/yyyy HH:mm", "dd/MM/yy HH:mm", "dd/MM", "yyyy-MM-dd HH:mm:ss",
                                  "d/M/yy", "ddd dd MMM", "hh:mm ap", "dd.MM.yyyy 'saat' HH", "yyyyy", "HH:mm:ss.zzz"};
        // Crosses 7 dates with 11 patterns, giving 77 rows, each named after its pair.
        for (const char *t : tarihler)
            for (const char *d : desenler)
                QTest::addRow("%s %s", t, d) << QString::fromLatin1(t) << QString::fromLatin1(d);
    }
    void dateTextsAsTheLocaleWritesThem()
    {
        QFETCH(QString, iso);
        QFETCH(QString, desen);
        const auto t = QevDateTime::fromIso(iso.toStdString());
        QVERIFY(t);
        // A value that isn't UTC is rebuilt from its own date and time of day and labelled UTC, so
        // the machine's time zone can't shift it. Microseconds are cut to milliseconds: 14:30 is
        // 52,200,000,000 µs, or 52,200,000 ms, and a whole day fits in an int.
        const QDateTime an = t->isUtc() ? t->toQDateTime()
                                        : QDateTime(t->date(), QTime::fromMSecsSinceStartOfDay(
                                                                   int(t->microsecondOfDay() / 1000)), Qt::UTC);
        QCOMPARE(QwAdvancedTableCell::tarihMetni(iso, desen), QLocale(QLocale::English).toString(an, desen));
    }

    void cellBuilderWinsOverEveryType_data()
    {
        QTest::addColumn<EnmCellType>("tur");
        QTest::newRow("string") << EnmCellType::string;
        QTest::newRow("money") << EnmCellType::money;
        QTest::newRow("dateTime") << EnmCellType::dateTime;
        QTest::newRow("numeric") << EnmCellType::numeric;
    }
    void cellBuilderWinsOverEveryType()
    {
        QFETCH(EnmCellType, tur);
        QwCell c{QStringLiteral("Durum"), QStringLiteral("DURUM")};
        c.cellType = tur;
        // Filled by the builder through the reference capture, so it can be compared after the
        // cell is constructed.
        Json verilen;
        c.cellBuilder = [&verilen](const Json &row) -> QWidget * {
            verilen = row;
            return new QLabel(QStringLiteral("özel"));
        };
        const Json row = {{"DURUM", 5}, {"ADI", "x"}};
        QwAdvancedTableCell hucre(c, row);
        // With a builder set no label of the cell's own exists, even for money, where the 5 would
        // otherwise be formatted.
        QVERIFY(!hucre.label());
        QCOMPARE(qobject_cast<QLabel *>(hucre.content())->text(), QStringLiteral("özel"));
        // The builder receives the whole row, not just the DURUM field.
        QCOMPARE(verilen, row);
    }
};

// Q_OBJECT in a .cpp needs the moc output included after the class; Qt Test finds the private
// slots through that meta-object.
QEV_TEST_CLASS(HucreBicimiTest)
#include "hucrebicimitest.moc"
