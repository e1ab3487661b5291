// The records under the Turkish locale every user runs the program in: the column kinds
// come from the SQL type names, which are ASCII and must fold the same whatever the
// process's locale does with "I" and "i".
#include "classes/qevrecordschema.h"
#include "qevtestregistry.h"
#include "turkceyerel.h"

#include <QtTest>
#include <string>

Q_DECLARE_METATYPE(FieldKind)

class YerelAyarTest : public QObject
{
    Q_OBJECT

private slots:
    void sqlTuruTurkceYereldeAyniTur_data()
    {
        QTest::addColumn<QString>("sqlTuru");
        QTest::addColumn<FieldKind>("tur");
        QTest::newRow("INTEGER") << "INTEGER" << FieldKind::Integer;
        QTest::newRow("integer") << "integer" << FieldKind::Integer;
        QTest::newRow("Int") << "Int" << FieldKind::Integer;
        QTest::newRow("SMALLINT") << "SMALLINT" << FieldKind::Integer;
        QTest::newRow("BIGINT") << "BIGINT" << FieldKind::Integer;
        QTest::newRow("TINYINT(1)") << "TINYINT(1)" << FieldKind::Integer;
        QTest::newRow("REAL") << "REAL" << FieldKind::Real;
        QTest::newRow("DOUBLE PRECISION") << "DOUBLE PRECISION" << FieldKind::Real;
        QTest::newRow("NUMERIC(18,4)") << "NUMERIC(18,4)" << FieldKind::Real;
        QTest::newRow("DECIMAL") << "DECIMAL" << FieldKind::Real;
        QTest::newRow("FLOAT") << "FLOAT" << FieldKind::Real;
        QTest::newRow("DATETIME") << "DATETIME" << FieldKind::DateTime;
        QTest::newRow("DATE") << "DATE" << FieldKind::DateTime;
        QTest::newRow("TEXT") << "TEXT" << FieldKind::Text;
        QTest::newRow("VARCHAR(50)") << "VARCHAR(50)" << FieldKind::Text;
        // Only ASCII letters fold: a dotted capital is no "i".
        QTest::newRow("İNTEGER") << "İNTEGER" << FieldKind::Text;
    }
    void sqlTuruTurkceYereldeAyniTur()
    {
        QFETCH(QString, sqlTuru);
        QFETCH(FieldKind, tur);
        TurkceYerel yerel;
        QVERIFY2(yerel.tuttu(), "tr_TR.UTF-8 is not installed (scripts/setup generates it)");
        QCOMPARE(RecordSchema::kindOfSqlType(sqlTuru.toStdString()), tur);
        // A column declared now, under this locale, reads a stored number as one.
        const RecordColumn kolon("LOGICALREF", sqlTuru.toStdString());
        QCOMPARE(kolon.kind, tur);
    }
};

QEV_TEST_CLASS(YerelAyarTest)
#include "yerelayartest.moc"
