// The date line of filter panels and the search bar, typed into and clicked as a person
// would, on a real root navigator.
#include "classes/qevnavigatorkey.h"
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "ui/qwdatepickerdialog.h"
#include "ui/qwdatetime.h"
#include "ui/qwinputfield.h"
#include "ui/qwnavigator.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

// Each test gets a fresh environment and a shown root navigator, whose page starts with a spare
// line edit for moving the focus away. The helpers put the widget under test below that edit. What
// date fields report collects in gelen, so a test can tell both what was reported and how often.
class TarihVeAramaTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
    // Declared after env, so it also goes first when the members are destroyed, as it does in
    // cleanup.
    std::unique_ptr<QwNavigator> nav;
    // Neither sayfa nor baska is deleted by this class. init makes both anew, and baska becomes a
    // child of the page through its layout.
    QWidget *sayfa = nullptr;
    QLineEdit *baska = nullptr;
    // Holds every reported value in order, from all date fields of a test. std::get by type throws
    // when a value is of the other kind, so a date where text is expected fails the test loudly.
    QList<QwTarihGirdisi> gelen;

    QwDateTime *tarihAlani(QDate d)
    {
        QwDateTime::Secenekler s;
        s.date = d;
        s.onChange = [this](const QwTarihGirdisi &g) { gelen << g; };
        auto *a = new QwDateTime(s);
        sayfa->layout()->addWidget(a);
        return a;
    }
    QwSearchBar *aramaCubugu(QwSearchBar::Secenekler s)
    {
        auto *b = new QwSearchBar(s);
        sayfa->layout()->addWidget(b);
        return b;
    }
    // Sends one key event per character, so a widget that reports each edit does so after every
    // letter, as it would with a keyboard.
    static void yaz(QWidget *w, const QString &t)
    {
        for (QChar c : t) {
            // keyClick takes a plain char, which can't carry letters beyond ASCII: ş (U+015F)
            // would be cut down to 0x5F, an underscore. Such letters go as an event with their
            // text and no key code.
            if (c.unicode() < 0x80)
                QTest::keyClick(w, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Gives an empty string when nothing was reported, so a comparison fails without reading past
    // the list. The last value must be text, since std::get throws on a date.
    QString sonMetin() const { return gelen.isEmpty() ? QString() : std::get<QString>(gelen.last()); }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        Static::dilDosyasiYukle("tr");
        nav = std::make_unique<QwNavigator>();
        sayfa = new QWidget;
        auto *l = new QVBoxLayout(sayfa);
        baska = new QLineEdit;
        baska->setObjectName(QStringLiteral("baska"));
        l->addWidget(baska);
        nav->setRootPage(sayfa);
        nav->resize(480, 720);
        nav->show();
        // A widget answers true to hasFocus() only within the active window, so the focus checks
        // in the tests depend on this step and the wait after it.
        QApplication::setActiveWindow(nav.get());
        QVERIFY(QTest::qWaitForWindowActive(nav.get()));
        // The key is handed a raw pointer, so cleanup must detach it while the navigator still
        // exists.
        navigatorKey().attach(nav.get());
        gelen.clear();
    }
    void cleanup()
    {
        navigatorKey().detach(nav.get());
        nav.reset();
        env.reset();
    }

    // Day 5 and month 3 are padded to two characters, and setDate refills all three parts at once:
    // 25, 11 and 2023 join to 25112023.
    void fieldsShowTheDateWithLeadingZeros()
    {
        QwDateTime *a = tarihAlani(QDate(2024, 3, 5));
        QCOMPARE(a->dayEdit()->text(), QStringLiteral("05"));
        QCOMPARE(a->monthEdit()->text(), QStringLiteral("03"));
        QCOMPARE(a->yearEdit()->text(), QStringLiteral("2024"));
        // tarihAlani sets no title, so this is the field's own default.
        QCOMPARE(qobject_cast<QLabel *>(a->titleWidget())->text(), QStringLiteral("Tarih"));
        QVERIFY(a->dayEdit()->inputMethodHints() & Qt::ImhDigitsOnly);
        QVERIFY(!a->dayEdit()->hasFrame());
        a->setDate(QDate(2023, 11, 25));
        QCOMPARE(a->dayEdit()->text() + a->monthEdit()->text() + a->yearEdit()->text(), QStringLiteral("25112023"));
    }

    // A single typed digit isn't padded on the way out: 05 becomes 7, and the report is the text
    // 7.03.2024 instead of a date.
    void typedTextThatIsNoDateGoesToTheCallback()
    {
        QwDateTime *a = tarihAlani(QDate(2024, 3, 5));
        QTest::mouseClick(a->dayEdit(), Qt::LeftButton);
        QTRY_VERIFY(a->dayEdit()->hasFocus());
        // Typing must wait until the click has selected the old day. Without the selection the 7
        // would be added to 05 instead of replacing it.
        QTRY_COMPARE(a->dayEdit()->selectedText(), QStringLiteral("05"));
        yaz(a->dayEdit(), QStringLiteral("7"));
        QVERIFY(a->dayEdit()->hasFocus()); // one character stays in the day
        QTest::keyClick(a->dayEdit(), Qt::Key_Return);
        QCOMPARE(gelen.size(), 1);
        QCOMPARE(sonMetin(), QStringLiteral("7.03.2024"));
        QVERIFY(a->monthEdit()->hasFocus()); // Enter moves on, and that is not leaving
        QCOMPARE(gelen.size(), 1);
    }

    // A second digit fills a part, moves the focus on and selects the next part, so the new digits
    // replace the old ones there. Day, month and year are typed without one click in between.
    void twoDigitsMoveOnAndLeavingReportsTheDate()
    {
        QwDateTime *a = tarihAlani(QDate(2024, 3, 5));
        QTest::mouseClick(a->dayEdit(), Qt::LeftButton);
        QTRY_COMPARE(a->dayEdit()->selectedText(), QStringLiteral("05"));
        yaz(a->dayEdit(), QStringLiteral("15"));
        QVERIFY(a->monthEdit()->hasFocus());
        QCOMPARE(a->monthEdit()->selectedText(), QStringLiteral("03"));
        yaz(a->monthEdit(), QStringLiteral("08"));
        QVERIFY(a->yearEdit()->hasFocus());
        QCOMPARE(a->yearEdit()->selectedText(), QStringLiteral("2024"));
        yaz(a->yearEdit(), QStringLiteral("2023"));
        // Moves between the three parts don't count as leaving, so nothing may be reported before
        // the click on the other edit.
        QVERIFY(gelen.isEmpty());
        QTest::mouseClick(baska, Qt::LeftButton);
        QTRY_VERIFY(baska->hasFocus());
        QCOMPARE(gelen.size(), 1);
        QCOMPARE(std::get<QDateTime>(gelen[0]), QDateTime(QDate(2023, 8, 15), QTime(0, 0)));
        QCOMPARE(a->dayEdit()->selectedText(), QStringLiteral("15")); // leaving selects all
    }

    // Of the three values two reach the callback, each as text: 31.02.2024 has three parts but
    // names no day of the calendar, and 1a is no number.
    void impossibleDayIsTheTypedText()
    {
        QwDateTime *a = tarihAlani(QDate(2024, 3, 5));
        a->setValue(QStringLiteral("31.02.2024"));
        a->setValue(QStringLiteral("31.02")); // not three parts: nothing
        a->setValue(QStringLiteral("1a.03.2024"));
        QCOMPARE(gelen.size(), 2);
        QCOMPARE(std::get<QString>(gelen[0]), QStringLiteral("31.02.2024"));
        QCOMPARE(std::get<QString>(gelen[1]), QStringLiteral("1a.03.2024"));
    }

    void calendarOpensAtTheShownDateAndCancelReportsIt()
    {
        QwDateTime *a = tarihAlani(QDate(2024, 3, 5));
        QTest::mouseClick(a->calendarButton(), Qt::LeftButton);
        QwDatePickerDialog *d = nullptr;
        // The assignment is part of the polled expression, so the dialog is looked up again on
        // each try until it exists.
        QTRY_VERIFY((d = nav->findChild<QwDatePickerDialog *>()));
        QCOMPARE(d->calendar()->selectedDate(), QDate(2024, 3, 5));
        QCOMPARE(d->calendar()->minimumDate(), QDate(1970, 1, 1));
        QCOMPARE(d->calendar()->maximumDate(), QDate(2100, 1, 1));
        QCOMPARE(d->calendar()->locale().language(), QLocale::Turkish);
        QCOMPARE(d->selectButton()->text(), Static::getLangData("sec"));
        QCOMPARE(d->cancelButton()->text(), Static::getLangData("iptal"));
        d->calendar()->setSelectedDate(QDate(1960, 1, 1)); // out of range: refused
        // The selection lands on the lower bound, so the calendar no longer shows the date it
        // opened with. That makes the cancel below tell more.
        QCOMPARE(d->calendar()->selectedDate(), QDate(1970, 1, 1));
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(gelen.size(), 1);
        // Cancel reports the field's own date, 5 March 2024, and not the 1 January 1970 still
        // selected in the calendar.
        QCOMPARE(std::get<QDateTime>(gelen[0]), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));

        QTest::mouseClick(a->calendarButton(), Qt::LeftButton);
        // The first dialog may still be a child of the navigator for a while, so the lookup counts
        // only once it gives a visible one.
        QTRY_VERIFY((d = nav->findChild<QwDatePickerDialog *>()) && d->isVisible());
        d->calendar()->setSelectedDate(QDate(2025, 12, 31));
        QTest::mouseClick(d->selectButton(), Qt::LeftButton);
        QTRY_COMPARE(gelen.size(), 2);
        QCOMPARE(std::get<QDateTime>(gelen[1]), QDateTime(QDate(2025, 12, 31), QTime(0, 0)));
    }

    // Edits are reported letter by letter and also reach the controller, while submitting waits
    // for Enter.
    void searchBarSubmitsAndReportsEdits()
    {
        QwTextController metin;
        QStringList gonderilen, degisen;
        QwSearchBar::Secenekler s;
        s.controller = &metin;
        s.onSubmit = [&](const QString &t) { gonderilen << t; };
        s.onChanged = [&](const QString &t) { degisen << t; };
        QwSearchBar *b = aramaCubugu(s);
        auto *e = qobject_cast<QLineEdit *>(b->textEditor());
        QVERIFY(e);
        QCOMPARE(e->placeholderText(), Static::getLangData("aranacak_kelimeyi_giriniz"));
        QTest::mouseClick(e, Qt::LeftButton);
        yaz(e, QStringLiteral("çay"));
        QCOMPARE(degisen, (QStringList{"ç", "ça", "çay"}));
        QCOMPARE(metin.text(), QStringLiteral("çay"));
        QTest::mouseClick(b->searchButton(), Qt::LeftButton); // no flag: nothing
        QVERIFY(gonderilen.isEmpty());
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(gonderilen, QStringList{"çay"});
        // Without the card option the bar stays flat: no bottom margin and no shadow effect.
        QVERIFY(!b->isCard());
        QCOMPARE(b->bottomMargin(), 0);
        QVERIFY(!b->frame()->graphicsEffect());
    }

    // Nothing is typed here: the submitted word is the one the controller held before the bar was
    // made.
    void magnifierSubmitsWithItsFlag()
    {
        QwTextController metin(QStringLiteral("kalem"));
        QStringList gonderilen;
        QwSearchBar::Secenekler s;
        s.controller = &metin;
        s.searchButton = true;
        s.onSubmit = [&](const QString &t) { gonderilen << t; };
        s.card = true;
        QwSearchBar *b = aramaCubugu(s);
        QTest::mouseClick(b->searchButton(), Qt::LeftButton);
        QCOMPARE(gonderilen, QStringList{"kalem"});
        QVERIFY(b->isCard());
        // A card gets a bottom margin of 10 by default, applied through the layout's contents
        // margins. A margin set in the options replaces it, as the second bar shows with 4.
        QCOMPARE(b->bottomMargin(), 10);
        QCOMPARE(b->layout()->contentsMargins().bottom(), 10);
        QVERIFY(qobject_cast<QGraphicsDropShadowEffect *>(b->frame()->graphicsEffect()));
        s.bottomMargin = 4;
        QCOMPARE(aramaCubugu(s)->bottomMargin(), 4);
    }

    // Icon items take precedence: while there are any, the trailing component is left out, and the
    // bar disposes of it.
    void iconItemsOrTheTrailingComponent()
    {
        QwTextController metin;
        QStringList basilan;
        QwSearchBar::Secenekler s;
        s.controller = &metin;
        s.onIconItem = [&](const QString &id) { basilan << id; };
        s.iconItems = {{QwSearchBar::aramaIkonu(Qt::black), Qt::red, QStringLiteral("filtre")},
                       {QwSearchBar::aramaIkonu(Qt::black), std::nullopt, QStringLiteral("barkod")}};
        // QPointer turns null once the label is deleted, which lets the test see the disposal
        // without touching a dead object.
        QPointer<QLabel> sonrasi = new QLabel(QStringLiteral("son"));
        s.trailing = sonrasi;
        QwSearchBar *b = aramaCubugu(s);
        QCOMPARE(b->iconButtons().size(), 2);
        QVERIFY(!b->trailing());
        // Pressed in reverse order, so the ids prove that each button reports its own item.
        QTest::mouseClick(b->iconButtons()[1], Qt::LeftButton);
        QTest::mouseClick(b->iconButtons()[0], Qt::LeftButton);
        QCOMPARE(basilan, (QStringList{"barkod", "filtre"}));
        QTRY_VERIFY(!sonrasi);

        // The old label is gone by now, so trailing needs a new one before these options are used
        // again.
        s.iconItems.clear();
        auto *son = new QLabel(QStringLiteral("son"));
        s.trailing = son;
        QwSearchBar *b2 = aramaCubugu(s);
        QVERIFY(b2->iconButtons().isEmpty());
        QCOMPARE(b2->trailing(), son);
        QVERIFY(b2->isAncestorOf(son));
    }
};

QEV_TEST_CLASS(TarihVeAramaTest)
#include "tarihvearamatest.moc"
