// The statement page's writer against the texts the program writes elsewhere: amounts as
// `Ortak::formatMoney`, escapes as `QString::toHtmlEscaped`, days as `QDate::toString`,
// character for character.
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "pages/musteri/extre_pdf/extresayfayazici.h"
#include "qevtestregistry.h"

#include <QTest>
#include <cmath>
#include <limits>

// Apart from the test of empty texts, the expected side is computed at run time by the program's
// own functions, not written out. A change to one of those formats therefore fails here until the
// writer follows it.
class ExtreSayfaYaziciTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The number of decimals is a global setting that amountsAsMoney() changes for each row.
    // Putting 2 back after every test keeps a row with 16 places from leaking into the next test.
    void cleanup() { Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = 2; }

    void amountsAsMoney_data()
    {
        QTest::addColumn<int>("hane");
        for (int h : {0, 1, 2, 3, 15, 16})
            QTest::newRow(qPrintable(QStringLiteral("%1 places").arg(h))) << h;
    }
    void amountsAsMoney()
    {
        QFETCH(int, hane);
        Static::ayarlarJsonSistem()["ONDALIK_HANE_SAYISI"] = hane;
        // The list mixes signed zeros, halves that binary cannot hold exactly (0.005, 1234.565),
        // values that round up into a new digit (999.995), huge values, infinities and NaN. The
        // loop below adds 2000 more of both signs, scaled by powers of two from -20 to 39; the
        // first is -50000.5 / 2^20 / 7, about -0.0068.
        std::vector<double> degerler{0.0, -0.0, 0.005, 0.015, -0.005, 0.5, 0.95, 0.995, 9.995, 999.995, 1234.565,
                                     -1234.565, 12.345, 1e-9, -1e-9, 999999.999, 1000000, 123456789.125,
                                     99999999999999.99, 1e15 + 0.5, 999999999999999999.0, 1e18, -1e18, 1e300,
                                     std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::quiet_NaN(), 2.0000001, 1.0 / 3, -2.0 / 3};
        // Amounts of every size as a statement holds them.
        for (int i = 0; i < 2000; ++i)
            degerler.push_back(std::ldexp(double((i * 7919) % 100003) - 50000.5, (i % 60) - 20) / 7);
        ExtreSayfaYazici y(16);
        QString beklenen;
        for (double d : degerler) {
            y.tutar(d);
            y.ekle(QLatin1String("|"));
            beklenen += Ortak::formatMoney(d) + QLatin1Char('|');
        }
        const QString yazilan = y.bitir();
        // Splitting at the bar turns both texts into lists, so a failure names the index of the
        // first differing amount rather than showing two very long strings.
        QCOMPARE(yazilan.split(QLatin1Char('|')), beklenen.split(QLatin1Char('|')));
    }

    void textsEscaped_data()
    {
        // The column holds raw bytes, not a QString, because a QString could no longer carry the
        // broken sequences below.
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("plain") << QByteArray("Kaya Market");
        QTest::newRow("markup") << QByteArray(R"(<b class="x">A & B</b> 'tek')");
        QTest::newRow("Turkish letters") << QByteArray("Çay & Şeker, ığüöİ ĞÜŞÖÇ");
        QTest::newRow("three-byte signs") << QByteArray("12 ₺ – 5 € …");
        QTest::newRow("outside the common plane") << QByteArray("Kahve ☕ 😀 & <𝄞>");
        // In order: two sequences cut short, two bytes that never occur in UTF-8, an encoded
        // surrogate and an overlong form. The writer must put the same number of replacement
        // characters in the same places as QString::fromUtf8.
        QTest::newRow("broken UTF-8") << QByteArray("a\xC3 b \xE2\x82 <c> \xFF\xFE & \xED\xA0\x80 d \xC0\xAF");
        // These three are well-formed UTF-8 (U+FFFE, U+FDD0 and U+FFFD itself), so a decoder that
        // treats them as errors would differ.
        QTest::newRow("noncharacters") << QByteArray("x\xEF\xBF\xBE y\xEF\xB7\x90 z\xEF\xBF\xBD");
        QTest::newRow("a cut letter at the end") << QByteArray("son \xC5");
        QTest::newRow("empty") << QByteArray();
    }
    void textsEscaped()
    {
        QFETCH(QByteArray, utf8);
        const QString beklenen = QString::fromUtf8(utf8).toHtmlEscaped();
        ExtreSayfaYazici y(4);
        y.kacisli(std::string_view(utf8.constData(), size_t(utf8.size())));
        QCOMPARE(y.bitir(), beklenen);
        // The same writer is used again for the UTF-16 overload. The second comparison holds only
        // if bitir() left the writer empty; otherwise the text would appear twice.
        y.kacisli(QString::fromUtf8(utf8));
        QCOMPARE(y.bitir(), beklenen);
    }

    void valuesAsTheirPlainText()
    {
        ExtreSayfaYazici y(4);
        QString beklenen;
        // The largest unsigned 64-bit number does not fit a signed one, and the array and the
        // object check that markup inside nested values is escaped too.
        for (const Json &v : Json::array({Json(), "a<b", 12, -7, 18446744073709551615ULL, 2.5, 1234567.5, true,
                                          Json::array({1, "<x>"}), Json{{"k", "&"}}})) {
            y.kacisli(v);
            beklenen += QevAlan::duzMetin(v).toHtmlEscaped();
        }
        QCOMPARE(y.bitir(), beklenen);
    }

    // Null and empty texts, the first thing into a writer with no room yet, write nothing.
    void emptyTextsWriteNothing()
    {
        ExtreSayfaYazici y(0);
        y.ekle(QStringView());
        y.ekle(QString());
        y.kacisli(QStringView());
        y.ekle(u"<td>");
        y.ekle(QStringView());
        y.ekle(u"</td>");
        QCOMPARE(y.bitir(), QStringLiteral("<td></td>"));
    }

    void days()
    {
        ExtreSayfaYazici y(4);
        QString beklenen;
        // Besides common days, this takes years of fewer and more than four digits, a negative
        // year and an invalid date. For the invalid one toString() gives an empty text, so nothing
        // may stand before its bar.
        for (const QDate &d : {QDate(2025, 3, 1), QDate(1970, 1, 1), QDate(9999, 12, 31), QDate(1000, 1, 1),
                               QDate(999, 7, 4), QDate(-44, 3, 15), QDate(10000, 1, 1), QDate()}) {
            y.gun(d);
            y.ekle(QLatin1String("|"));
            beklenen += d.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('|');
        }
        QCOMPARE(y.bitir(), beklenen);
    }
};

QEV_TEST_CLASS(ExtreSayfaYaziciTest)
#include "extresayfayazicitest.moc"
