// The general discount dialog as a user works it: the fields the rights show, typing and
// emptying them, switching the mode, and the map the check button closes it with, also
// through the dialog service.
#include "docbackfixture.h"
#include "pages/belge_islemleri/geneliskontomodalpage.h"
#include "qevtestregistry.h"
#include "ui/qwbutton.h"
#include "ui/qwdialogs.h"
#include "ui/qwinputfieldv2.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

// Qt Test stores its data columns as variants, so the vector type has to be known to the meta-type
// system before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(std::vector<bool>)

namespace {

// Types through key events, so the page's own handling of edits runs as it does for a user. The
// old text is selected first and thus replaced. Emptying needs a Backspace, because keyClicks with
// an empty text sends no key and would leave the old value.
void yaz(GenelIskontoModalPage &p, int alan, const QString &metin)
{
    QLineEdit *e = p.alan(alan)->lineEdit();
    e->setFocus();
    e->selectAll();
    if (metin.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        QTest::keyClicks(e, metin);
}

// Listens before clicking, since the result arrives through the signal during the click. If the
// page does not close, the returned Json is null and the comparisons fail.
Json onayla(GenelIskontoModalPage &p)
{
    Json sonuc;
    QObject::connect(&p, &GenelIskontoModalPage::kapandi, &p, [&](const Json &s) { sonuc = s; });
    QTest::mouseClick(p.onayButonu(), Qt::LeftButton);
    return sonuc;
}

// Asks isHidden and not isVisible: a child of a page that was not shown is not visible either, so
// isVisible would give false for every field in the rights test.
std::vector<bool> gorunenler(const GenelIskontoModalPage &p)
{
    std::vector<bool> v;
    for (int i = 0; i < 6; ++i)
        v.push_back(!p.alan(i)->isHidden());
    return v;
}

} // namespace

class GenelIskontoTest : public QObject
{
    Q_OBJECT
    DocBackMachine m;

private Q_SLOTS:
    void init() { QVERIFY(m.ac()); }
    void cleanup() { m.kapat(); }

    void ilkHali()
    {
        GenelIskontoModalPage p(Json{{"ISKONTO2_DEGISTIR", true}, {"ISKONTO3_DEGISTIR", true}});
        p.show();
        QVERIFY(p.yuzdeselButonu()->filled());
        QVERIFY(!p.tutarsalButonu()->filled());
        // With QEV_EKRAN_GORUNTUSU_DIZINI set (the README's screenshot step) the dialog is
        // also written there as a picture.
        const QString dizin = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI");
        if (!dizin.isEmpty()) {
            p.resize(360, 520);
            QVERIFY(p.grab().save(dizin + QStringLiteral("/genel_iskonto.png"), "PNG"));
        }
        const Json s = onayla(p);
        // Untouched fields are returned as 0.0 and not left out, so the receiver can count on all
        // seven keys.
        QCOMPARE(s, (Json{{"tutarsalIndirim", false}, {"indirimDegeri", 0.0}, {"indirim2", 0.0}, {"indirim3", 0.0},
                          {"indirim4", 0.0}, {"indirim5", 0.0}, {"indirim6", 0.0}}));
    }

    void haklar_data()
    {
        QTest::addColumn<bool>("isk2");
        QTest::addColumn<bool>("isk3");
        QTest::addColumn<int>("genis");
        QTest::addColumn<std::vector<bool>>("gorunen");
        // The first field needs no right. Fields 2 and 3 each follow their own flag in the page's
        // map, while 4 to 6 come together with the user's extended discount right, which does not
        // bring 2 and 3 along.
        QTest::newRow("none") << false << false << 0 << std::vector<bool>{true, false, false, false, false, false};
        QTest::newRow("2 and 3") << true << true << 0 << std::vector<bool>{true, true, true, false, false, false};
        QTest::newRow("3 only") << false << true << 0 << std::vector<bool>{true, false, true, false, false, false};
        QTest::newRow("extended") << false << false << 1 << std::vector<bool>{true, false, false, true, true, true};
    }
    void haklar()
    {
        QFETCH(bool, isk2);
        QFETCH(bool, isk3);
        QFETCH(int, genis);
        QFETCH(std::vector<bool>, gorunen);
        // The right must be in place before the page is built, because the fields are checked
        // straight after construction.
        QVERIFY(LinesMachine::kullanici(3, Json{{"BELGE_YETKI", {{"GENISLETILMIS_ISKONTO", genis}}}}));
        GenelIskontoModalPage p(Json{{"ISKONTO2_DEGISTIR", isk2}, {"ISKONTO3_DEGISTIR", isk3}});
        QCOMPARE(gorunenler(p), gorunen);
        // Amount mode shows the amount alone.
        QTest::mouseClick(p.tutarsalButonu(), Qt::LeftButton);
        QCOMPARE(gorunenler(p), (std::vector<bool>{true, false, false, false, false, false}));
    }

    void yazmaVeMod()
    {
        QVERIFY(LinesMachine::kullanici(3, Json{{"BELGE_YETKI", {{"GENISLETILMIS_ISKONTO", 1}}}}));
        GenelIskontoModalPage p(Json{{"ISKONTO2_DEGISTIR", true}, {"ISKONTO3_DEGISTIR", true}});
        p.show();
        // The decimal comma is read as a point, giving 12.5, while letters in a field leave its
        // value at 0.
        yaz(p, 0, QStringLiteral("12,5"));
        yaz(p, 1, QStringLiteral("3"));
        yaz(p, 5, QStringLiteral("abc"));
        QCOMPARE(p.sonuc()["indirimDegeri"], Json(12.5));
        QCOMPARE(p.sonuc()["indirim2"], Json(3.0));
        QCOMPARE(p.sonuc()["indirim6"], Json(0.0));
        yaz(p, 1, QString());
        QCOMPARE(p.sonuc()["indirim2"], Json(0.0));
        yaz(p, 1, QStringLiteral("4"));
        // Amount mode hides discounts 2 to 6 but returns what they hold.
        QTest::mouseClick(p.tutarsalButonu(), Qt::LeftButton);
        QVERIFY(p.tutarsalButonu()->filled());
        QVERIFY(!p.yuzdeselButonu()->filled());
        yaz(p, 0, QStringLiteral("40"));
        const Json s = onayla(p);
        QCOMPARE(s["tutarsalIndirim"], Json(true));
        QCOMPARE(s["indirimDegeri"], Json(40.0));
        QCOMPARE(s["indirim2"], Json(4.0));
        QCOMPARE(s.size(), size_t(7));
    }

    // Through the dialog service as the editor opens it: the check closes the modal with
    // the map, a click outside returns nothing.
    void modalIcinde()
    {
        QWidget pencere;
        pencere.resize(600, 800);
        pencere.show();
        QwDialogs dialogs;
        // The dialog service may delete the page when the modal closes, and the guarded pointer
        // then turns null instead of dangling.
        QPointer<GenelIskontoModalPage> p = new GenelIskontoModalPage(Json::object());
        auto bekleyen = dialogs.showPageInModal(&pencere, p);
        // The page appears only once the event loop runs, so the test waits for it before typing.
        QTRY_VERIFY(p && p->isVisible());
        yaz(*p, 0, QStringLiteral("7"));
        QTest::mouseClick(p->onayButonu(), Qt::LeftButton);
        // Runs the event loop until the modal's task ends, and yields the map it was closed with.
        const Json s = QCoro::waitFor(std::move(bekleyen));
        QCOMPARE(s["indirimDegeri"], Json(7.0));
        QCOMPARE(s["tutarsalIndirim"], Json(false));
    }
};

QEV_TEST_CLASS(GenelIskontoTest)
#include "geneliskontotest.moc"
