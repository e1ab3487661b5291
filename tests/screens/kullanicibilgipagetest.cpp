/*
 * Builds the user information page from a JSON user record and checks the text its labels hold.
 * Both tests read the page through one helper, which turns the row widgets into title and value
 * pairs in row order, so a row's index stands for its field: 1 is the password, 2 the description,
 * 5 the phone. One test shows a page with a full record; the other runs over a table of incomplete
 * records and checks which rows lose their value. Each run, table rows included, gets its own test
 * environment.
 */
#include "classes/static.h"
#include "pages/kullanici_islemleri/kullanicibilgipage.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"

#include <QLabel>
#include <QTest>
#include <memory>

// The user information page as it is drawn: six rows, titles and values, the password
// never shown.
class KullaniciBilgiPageTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

    struct Gorunen
    {
        QString baslik;
        // Empty when the row has no value label at all, which differs from a label holding an
        // empty text.
        std::optional<QString> deger;
    };
    // Looks up satir0, satir1 and so on until a name is missing, so a gap in the numbering would
    // hide the rows after it and show up as a wrong count.
    static std::vector<Gorunen> satirlar(const KullaniciBilgiPage &p)
    {
        std::vector<Gorunen> s;
        for (int i = 0;; ++i) {
            auto *satir = p.findChild<QWidget *>(QStringLiteral("satir%1").arg(i));
            if (!satir)
                break;
            auto *b = satir->findChild<QLabel *>(QStringLiteral("baslik"));
            auto *a = satir->findChild<QLabel *>(QStringLiteral("altBaslik"));
            s.push_back({b ? b->text() : QString(), a ? std::optional<QString>(a->text()) : std::nullopt});
        }
        return s;
    }
    static QStringList butunMetinler(const QWidget &p)
    {
        QStringList l;
        for (auto *lbl : p.findChildren<QLabel *>())
            l << lbl->text();
        return l;
    }

private Q_SLOTS:
    void init() { env = std::make_unique<QevTestEnvironment>(); }
    // Runs after the test function has returned, so the page, a local there, is destroyed before
    // its environment.
    void cleanup() { env.reset(); }

    void tamKullanici()
    {
        const Json k{{"ID", 7},           {"SLSMAN_USERNAME", "ayse"}, {"SLSMAN_PASSWORD", "Gizli-123"},
                     {"FIRMNR", 125},     {"CLIENT_NAME", "Ayşe Yılmaz"}, {"SPECODE", "BOLGE1"},
                     {"CYPHCODE", "YK-9"}, {"TELNUMBER", "05321234567"}};
        KullaniciBilgiPage p(k);
        p.resize(360, 520);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        const auto s = satirlar(p);
        // A failed comparison returns from the test, which keeps the fixed indexes below within
        // range.
        QCOMPARE(s.size(), size_t(6));
        const QStringList basliklar{"Kullanıcı Adı", "Şifre", "Açıklama", "Özel Kod", "Yetki Kodu", "Telefon"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(s[i].baslik, basliklar[i]);
        QCOMPARE(s[0].deger, std::optional<QString>("ayse"));
        QCOMPARE(s[1].deger, std::optional<QString>(KullaniciBilgiPage::sifreMaskesi()));
        // Firm number and client name share one row, joined by " - ".
        QCOMPARE(s[2].deger, std::optional<QString>("125 - Ayşe Yılmaz"));
        QCOMPARE(s[3].deger, std::optional<QString>("BOLGE1"));
        QCOMPARE(s[4].deger, std::optional<QString>("YK-9"));
        QCOMPARE(s[5].deger, std::optional<QString>("05321234567"));
        // The title bar, and the password nowhere on the page.
        QVERIFY(p.findChild<QLabel *>(QStringLiteral("baslikCubugu")));
        QCOMPARE(p.findChild<QLabel *>(QStringLiteral("baslikCubugu"))->text(), QStringLiteral("Bilgi"));
        // Searching for the start of "Gizli-123" also catches a password that is only partly
        // shown.
        for (const QString &t : butunMetinler(p))
            QVERIFY2(!t.contains(QStringLiteral("Gizli")), qPrintable(t));
    }

    void eksikAlanlar_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("aciklama");
        QTest::addColumn<bool>("sifreVar");
        QTest::addColumn<bool>("telefonVar");
        QTest::newRow("nothing but the id") << R"({"ID": 3})" << "0 - " << false << false;
        // A null counts like a missing field: the firm number reads as 0 and the name as empty,
        // giving "0 - ".
        QTest::newRow("nulls") << R"({"FIRMNR": null, "CLIENT_NAME": null, "TELNUMBER": null, "SLSMAN_PASSWORD": null})"
                               << "0 - " << false << false;
        QTest::newRow("empty texts") << R"({"CLIENT_NAME": "", "TELNUMBER": "", "SLSMAN_PASSWORD": "x"})" << "0 - "
                                     << true << false;
        QTest::newRow("firm only") << R"({"FIRMNR": 1, "TELNUMBER": "0212"})" << "1 - " << false << true;
    }
    void eksikAlanlar()
    {
        QFETCH(QString, json);
        QFETCH(QString, aciklama);
        QFETCH(bool, sifreVar);
        QFETCH(bool, telefonVar);
        KullaniciBilgiPage p(Json::parse(json.toStdString()));
        const auto s = satirlar(p);
        QCOMPARE(s.size(), size_t(6));
        QCOMPARE(s[2].deger, std::optional<QString>(aciklama));
        QCOMPARE(s[1].deger.has_value(), sifreVar);
        QCOMPARE(s[5].baslik, QStringLiteral("Telefon"));
        QCOMPARE(s[5].deger.has_value(), telefonVar);
        // No record in the table has SPECODE or CYPHCODE, so these two rows must have no value
        // label in each run.
        QVERIFY(!s[3].deger && !s[4].deger);
    }
};
QEV_TEST_CLASS(KullaniciBilgiPageTest)
#include "kullanicibilgipagetest.moc"
