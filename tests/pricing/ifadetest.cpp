/*
 * Runs QevIfade along two routes: hesapla evaluates a text at once, while Program::derle reads it
 * once with a named placeholder and is then evaluated for one number after another. Each slot
 * ending in _data fills the table that the slot of the same name reads row by row. The good and
 * bad tables settle what the text route gives, and the program test then uses that route as its
 * yardstick. A result counts as a failure only when ok() is false, and bad() also wants an error
 * text with it.
 */
#include "classes/qevifade.h"
#include "qevtestregistry.h"

#include <QTest>

// The evaluator of price and campaign conditions: what it accepts, what it yields, and
// that anything else is a failure, never a guess.
class IfadeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The tur column tells good() which of the two value columns to compare; the other one holds a
    // filler.
    void good_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QString>("tur"); // "sayi" or "mantiksal"
        QTest::addColumn<double>("sayi");
        QTest::addColumn<bool>("mantiksal");
        // Each helper writes the filler itself (0.0 or false), so a row reads as name, expression,
        // expected result.
        auto b = [](const char *ad, const char *m, bool v) { QTest::newRow(ad) << m << "mantiksal" << 0.0 << v; };
        auto n = [](const char *ad, const char *m, double v) { QTest::newRow(ad) << m << "sayi" << v << false; };
        b("range in", "12.0>=10&&12.0<20", true);
        b("range out", "25.0>=10&&25.0<20", false);
        b("edge", "10.0>=10", true);
        b("decimal", "2.0>=1.5", true);
        b("or", "0.5<1||0.5>100", true);
        // Tells the two groupings apart: true||(false&&false) is true, whereas
        // (true||false)&&false would be false.
        b("and binds tighter than or", "true||false&&false", true);
        b("parentheses", "(true||false)&&false", false);
        b("not", "!(1<2)", false);
        b("not not", "!!true", true);
        b("booleans equal", "true==false", false);
        b("numbers differ", "1!=2", true);
        b("comparison of sums", "1+2<=3", true);
        b("blanks", " 1 < 2 ", true);
        b("less", "1.5<1.25", false);
        b("greater", "3>2", true);
        b("literal", "false", false);
        // Between booleans a single & or | acts like the doubled sign; between numbers it is
        // refused, see 1&2 in bad_data.
        b("single and", "(15.0>10)&(15.0<20)", true);
        b("single and, out", "(5.0>10)&(5.0<20)", false);
        b("single or", "false|1<2", true);
        b("texts equal", "\"A1\"==\"A1\"", true);
        b("empty text", "\"\" == \"A1\"", false);
        b("texts differ", "\"Çay\"!=\"çay\"", true);
        n("precedence", "1+2*3", 7.0);
        n("grouping", "(1+2)*3", 9.0);
        n("division", "10/4", 2.5);
        // (8-3)-2 is 3; grouping from the right would give 8-(3-2), which is 7.
        n("left to right", "8-3-2", 3.0);
        n("unary minus", "-3+5", 2.0);
        // The second minus is a sign, so this is 5-(-3). The program test relies on it when it
        // writes a negative number after a minus.
        n("minus of minus", "5--3", 8.0);
        n("unary plus", "+4", 4.0);
        n("fraction", "0.1", 0.1);
    }
    void good()
    {
        QFETCH(QString, metin);
        QFETCH(QString, tur);
        QFETCH(double, sayi);
        QFETCH(bool, mantiksal);
        const QevIfade::Sonuc s = QevIfade::hesapla(metin);
        QVERIFY2(s.ok(), qPrintable(s.hata));
        if (tur == "sayi") {
            // The kind is checked before the value, because a filler value could match by chance.
            QVERIFY(s.sayiMi());
            QCOMPARE(s.sayi, sayi);
        } else {
            QVERIFY(s.mantiksalMi());
            QCOMPARE(s.mantiksal, mantiksal);
        }
    }

    void bad_data()
    {
        QTest::addColumn<QString>("metin");
        // Every row is named after its own text, so a failure shows the expression; only the empty
        // text needs a name of its own.
        for (const char *m : {"", "   ", "1+", "(1", "1)", "()", "abc", "P2>1", "truex", "1<true", "true+1", "-true",
                              "!1", "1&&true", "1==true", "1/0", "1/(2-2)", "1&2", "1|2", "1=2", "1.2.3", "1.",
                              ".5", "1e5", "12,5", "1<2<3", "1 2", "1;", "1 && && 2", "ğ", "0x10",
                              "\"A1\"==1", "\"abc", "\"a\"<\"b\"", "\"a\"+\"b\"", "!\"a\"", "1&&&true"})
            QTest::newRow(m[0] ? m : "empty") << QString::fromUtf8(m);
        // The text is balanced and would otherwise be valid, so its depth alone has to be the
        // reason for refusal.
        QTest::newRow("deep parentheses") << QString(5000, QLatin1Char('(')) + "1" + QString(5000, QLatin1Char(')'));
        QTest::newRow("deep negation") << QString(5000, QLatin1Char('!')) + "true";
        // 1 followed by 300 zeros still fits a double, whose limit is about 1.8e308. The product
        // with the long run of nines passes it, so the result has to be an error and not infinity.
        QTest::newRow("overflow") << "99999999999999999999999999999999999999*1" + QString(300, QLatin1Char('0'));
    }
    void bad()
    {
        QFETCH(QString, metin);
        const QevIfade::Sonuc s = QevIfade::hesapla(metin);
        QVERIFY(!s.ok());
        QVERIFY(!s.hata.isEmpty());
    }

    // A text read once into a program gives, for every value, what the text with the value
    // written in gives; a text the program could read otherwise is left to the text.
    void programMatchesTheWrittenText_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<bool>("program"); // read into a program at all
        QTest::newRow("at least") << "KG>=30" << true;
        QTest::newRow("range") << "KG>10 & KG<100 | KG==0" << true;
        QTest::newRow("not equal") << "KG!=30" << true;
        QTest::newRow("arithmetic") << "(KG-30)*2>=10 && -KG<0" << true;
        QTest::newRow("minus minus") << "3-KG>0" << true;
        QTest::newRow("not") << "!(KG>5) || false" << true;
        QTest::newRow("texts compared") << "\"A\"==\"A\" && KG>1" << true;
        QTest::newRow("a number") << "KG*2" << true;
        // Reading succeeds, since dividing by zero shows only in the evaluation; there both routes
        // have to fail for every value.
        QTest::newRow("by zero") << "KG/0>1" << true;
        // Fails for 30.0 alone, where the divisor is 0; for 31 it is 31/1>0, which is true.
        QTest::newRow("zero at 30") << "KG/(KG-30)>0" << true;
        QTest::newRow("no boolean and") << "KG & true" << false;
        // With 30.0 written in, this would compare "30.0" with "30.0" and be true, which a program
        // holding the literal KG could not reproduce.
        QTest::newRow("inside a text") << "\"KG\"==\"30.0\"" << false;
        QTest::newRow("inside a text too") << "KG>1 && \"KG\"==\"x\"" << false;
        QTest::newRow("longer word") << "KGX>1" << false;
        // Writing in 30.0 would join the digits to 230.0, a different number from anything built
        // out of 2 and KG.
        QTest::newRow("after a digit") << "2KG>1" << false;
        QTest::newRow("a point after") << "KG.5>1" << false;
        QTest::newRow("unknown word") << "parseInt(KG/5)>=6" << false;
        QTest::newRow("a text result") << "\"KG\"" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("not closed") << "(KG>1" << false;
    }
    void programMatchesTheWrittenText()
    {
        QFETCH(QString, metin);
        QFETCH(bool, program);
        const std::optional<QevIfade::Program> p = QevIfade::Program::derle(metin, QStringLiteral("KG"));
        // Rows marked false end after this check, as there is no program to compare.
        QCOMPARE(p.has_value(), program);
        if (!p)
            return;
        // 30.0 hits the border and the zero divisor of the rows above, and the negative values put
        // a sign behind an operator.
        for (const char *yazi : {"0", "0.0", "30.0", "29.5", "31", "-5.0", "-30.0", "365.0", "1000000.25", "0.1"}) {
            const QString sayiMetni = QString::fromLatin1(yazi);
            // Both routes start from the same characters, so a difference cannot come from how the
            // number was rounded.
            const std::optional<double> deger = QevIfade::yazilanSayi(sayiMetni);
            QVERIFY(deger);
            QString yazili = metin;
            // For "3-KG>0" and -5.0 the text becomes "3--5.0>0", that is 8>0.
            yazili.replace(QStringLiteral("KG"), sayiMetni);
            const QevIfade::Sonuc beklenen = QevIfade::hesapla(yazili);
            const std::optional<QevIfade::Sonuc> s = p->hesapla(*deger);
            // Both routes must succeed or both must fail; the message shows the text with the
            // number in it.
            QVERIFY2(s.has_value() == beklenen.ok(), qPrintable(yazili));
            if (!s)
                continue;
            // All three fields are compared, so the value field that does not belong to the kind
            // has to agree too.
            QCOMPARE(s->tur, beklenen.tur);
            QCOMPARE(s->mantiksal, beklenen.mantiksal);
            QCOMPARE(s->sayi, beklenen.sayi);
        }
    }

    // Only a written number's own form reads as one.
    void writtenNumbers()
    {
        QCOMPARE(QevIfade::yazilanSayi("12.5"), std::optional<double>(12.5));
        QCOMPARE(QevIfade::yazilanSayi("-3"), std::optional<double>(-3));
        for (const char *yazi : {"", "-", "1e5", "1.", ".5", "+1", "1,5", "inf", "1 ", "--1", "1.2.3"})
            QVERIFY2(!QevIfade::yazilanSayi(QString::fromLatin1(yazi)), yazi);
    }

    void nestingWithinTheLimit()
    {
        // Derived from the constant, so the test follows when the limit is moved.
        const int d = QevIfade::kEnFazlaDerinlik - 2;
        const QevIfade::Sonuc s = QevIfade::hesapla(QString(d, QLatin1Char('(')) + "1<2" + QString(d, QLatin1Char(')')));
        QVERIFY2(s.mantiksalMi() && s.mantiksal, qPrintable(s.hata));
    }
};

QEV_TEST_CLASS(IfadeTest)
#include "ifadetest.moc"
