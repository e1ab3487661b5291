/*
 * Sends simulated clicks, key presses and pastes to the input fields, then checks their text,
 * callbacks, selection and look. A typical test fills an options struct whose callbacks append to
 * Kayit lists, hands the new field to a Sahne window, and drives it with tikla and yaz. Text is
 * checked from two sides: a->text() is the field's own answer and metni reads the inner editor, so
 * a difference between them shows up. The Kayit lists are captured by address and so are declared
 * before the Sahne that destroys the fields. Tests that cover both field classes take a Tur column
 * and either build through yap or branch on it themselves.
 */
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "ui/qwinputfield.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwtextformfield.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// A window with the field under test and a second line to move the focus to, shown and
// active as a person would have it.
struct Sahne
{
    // Adding a field to the layout makes w its parent, so the fields are deleted together with the
    // scene. A test that deletes a field earlier is fine, because a QWidget leaves its parent when
    // it is destroyed.
    QWidget w;
    QLineEdit *baska = nullptr;
    explicit Sahne(std::initializer_list<QWidget *> alanlar)
    {
        auto *l = new QVBoxLayout(&w);
        for (QWidget *a : alanlar)
            l->addWidget(a);
        baska = new QLineEdit(&w);
        baska->setObjectName(QStringLiteral("baska"));
        l->addWidget(baska);
        // Sized before it is shown, so the fields have their real geometry by the time click
        // positions are worked out from their height.
        w.resize(420, 420);
        w.show();
        QApplication::setActiveWindow(&w);
        // Keyboard focus and focus-out events depend on the window being active, so nothing may be
        // clicked or typed before this wait has succeeded.
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
};

// The records of one callback.
struct Kayit
{
    // One entry per call, in order: the size is the number of calls and last() is the latest text.
    // An empty list means the callback has never run.
    QStringList metinler;
    QwGirdiKutusu::MetinGeriCagrisi cb()
    {
        // Captures this, so the Kayit must outlive the field that holds the callback and must not
        // be moved or copied in between.
        return [this](const QString &s) { metinler << s; };
    }
};

// Reads what the editor holds instead of asking the field. lineEdit() is null when the field uses
// a plain text edit, so that pointer decides which of the two is read.
QString metni(QwGirdiKutusu *a)
{
    if (a->lineEdit())
        return a->lineEdit()->text();
    return a->plainTextEdit()->toPlainText();
}

void tikla(QwGirdiKutusu *a)
{
    QWidget *e = a->editor();
    // A QPlainTextEdit receives its mouse events on the viewport, so the click must go there; a
    // line edit takes it directly. The caret ends up wherever x = 5 falls in the text, which is
    // why tests that append press End first.
    QWidget *hedef = a->plainTextEdit() ? a->plainTextEdit()->viewport() : e;
    QTest::mouseClick(hedef, Qt::LeftButton, {}, QPoint(5, hedef->height() / 2));
}

// For a plain text edit, a selection that spans lines comes back with U+2029 in place of the line
// break, so compare only selections within one line.
QString secili(QwGirdiKutusu *a)
{
    if (a->lineEdit())
        return a->lineEdit()->selectedText();
    return a->plainTextEdit()->textCursor().selectedText();
}

// Types as a person would; also the Turkish letters, which the key tables of the test
// library do not know.
void yaz(QWidget *w, const QString &metin)
{
    // Sends one key click per UTF-16 unit, so each accepted character can produce its own change
    // callback. In "Ayşe" the letters A, y and e go through keyClick, and ş goes as a key event
    // that carries its text.
    for (QChar c : metin) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Which field class a data row is about; yap turns it into an object.
enum Tur { Alan, AlanV2 };

// The general field or the form variant with the same callbacks and limit.
QwGirdiKutusu *yap(Tur tur, Kayit &degisim, Kayit &onay, Kayit &odak, std::optional<int> sinir = std::nullopt,
                   std::optional<int> satir = 1, QString deger = {})
{
    // The two classes name the same options differently: value and onChange here, initialValue and
    // onChanged in the V2 branch. The field is returned without a parent, so the caller must pass
    // it to a Sahne or delete it.
    if (tur == Alan) {
        QwInputField::Secenekler s;
        s.value = deger;
        s.onChange = degisim.cb();
        s.onSubmit = onay.cb();
        s.onFocusChange = odak.cb();
        // QwInputField expresses "no limit" as the constant sinirsiz, while V2 takes the empty
        // optional as it is. An empty sinir therefore means unlimited for both.
        s.maxLength = sinir.value_or(QwInputField::sinirsiz);
        s.maxLines = satir;
        return new QwInputField(s);
    }
    QwInputFieldV2::Secenekler s;
    s.initialValue = deger;
    s.onChanged = degisim.cb();
    s.onSubmit = onay.cb();
    s.onFocusChange = odak.cb();
    s.maxLength = sinir;
    s.maxLines = satir;
    return new QwInputFieldV2(s);
}

} // namespace

// Lets Tur be stored in a QVariant, which the test data table needs. The macro specialises a
// global template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Tur)

// The text fields typed into, clicked, pasted into and left as a person would: the
// callbacks with the whole text, the limit, the shared holder, masking and the look.
class MetinAlaniTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

    static void turlar()
    {
        QTest::addColumn<Tur>("tur");
        QTest::newRow("QwInputField") << Alan;
        QTest::newRow("QwInputFieldV2") << AlanV2;
    }

private Q_SLOTS:
    // Runs before each data row as well as before each plain test, so no row sees state left in
    // the environment by another.
    void init() { env = std::make_unique<QevTestEnvironment>(); }
    // Destroys the environment before the next init builds one; the assignment in init alone would
    // construct the new one while the old one still existed.
    void cleanup() { env.reset(); }

    void callbacksCarryTheWholeText_data() { turlar(); }
    void callbacksCarryTheWholeText()
    {
        QFETCH(Tur, tur);
        Kayit degisim, onay, odak;
        QwGirdiKutusu *a = yap(tur, degisim, onay, odak);
        Sahne s({a});
        tikla(a);
        QVERIFY(a->editor()->hasFocus());
        // Gaining the focus is not reported; onFocusChange is expected only when the field is
        // left.
        QCOMPARE(odak.metinler, QStringList());
        yaz(a->editor(), QStringLiteral("Ayşe"));
        // One call per key, each with the complete text so far and not just the added letter.
        QCOMPARE(degisim.metinler, (QStringList{"A", "Ay", "Ayş", "Ayşe"}));
        QTest::keyClick(a->editor(), Qt::Key_Backspace);
        QCOMPARE(degisim.metinler.last(), QStringLiteral("Ayş"));
        QTest::keyClick(a->editor(), Qt::Key_Return);
        QCOMPARE(onay.metinler, QStringList{"Ayş"});
        // Enter left the focus where it was; leaving reports the text once.
        QCOMPARE(odak.metinler, QStringList());
        QTest::mouseClick(s.baska, Qt::LeftButton);
        QCOMPARE(odak.metinler, QStringList{"Ayş"});
        // Coming back reports nothing; leaving by Tab reports again.
        tikla(a);
        // Still the single entry from the first leave.
        QCOMPARE(odak.metinler.size(), 1);
        QTest::keyClick(a->editor(), Qt::Key_Tab);
        QVERIFY(s.baska->hasFocus());
        // The text did not change between the two leaves, yet it is reported again: the report
        // follows the focus, not an edit.
        QCOMPARE(odak.metinler, (QStringList{"Ayş", "Ayş"}));
        QCOMPARE(a->text(), QStringLiteral("Ayş"));
        // Leaving the field twice did not count as a submit; only the Return key did.
        QCOMPARE(onay.metinler.size(), 1);
    }

    // Without a keyboard type the line count decides: one line confirms, more or unlimited lines
    // do not. A given keyboard type overrides this, so three lines with the text keyboard confirm,
    // and one line with the multi-line keyboard does not.
    void enterConfirmsOrBreaksTheLine_data()
    {
        QTest::addColumn<std::optional<int>>("satir");
        QTest::addColumn<std::optional<QwKlavyeTuru>>("klavye");
        QTest::addColumn<bool>("onaylar");
        QTest::newRow("one line") << std::optional<int>(1) << std::optional<QwKlavyeTuru>() << true;
        QTest::newRow("three lines") << std::optional<int>(3) << std::optional<QwKlavyeTuru>() << false;
        QTest::newRow("unlimited lines") << std::optional<int>() << std::optional<QwKlavyeTuru>() << false;
        QTest::newRow("three lines, text keyboard")
            << std::optional<int>(3) << std::optional(QwKlavyeTuru::Metin) << true;
        QTest::newRow("three lines, decimal keyboard")
            << std::optional<int>(3) << std::optional(QwKlavyeTuru::OndalikSayi) << true;
        QTest::newRow("one line, multi-line keyboard")
            << std::optional<int>(1) << std::optional(QwKlavyeTuru::CokSatirliMetin) << false;
    }
    void enterConfirmsOrBreaksTheLine()
    {
        QFETCH(std::optional<int>, satir);
        QFETCH(std::optional<QwKlavyeTuru>, klavye);
        QFETCH(bool, onaylar);
        Kayit degisim, onay;
        QwInputField::Secenekler sec;
        sec.maxLines = satir;
        sec.keyboardType = klavye;
        sec.onChange = degisim.cb();
        sec.onSubmit = onay.cb();
        auto *a = new QwInputField(sec);
        Sahne s({a});
        tikla(a);
        yaz(a->editor(), QStringLiteral("ab"));
        QTest::keyClick(a->editor(), Qt::Key_Return);
        yaz(a->editor(), QStringLiteral("c"));
        // The "c" typed after Return must not show up here: the submit carries the text as it
        // stood when the key was pressed, exactly once.
        QCOMPARE(onay.metinler, onaylar ? QStringList{"ab"} : QStringList());
        // A line break can only appear where the field has a plain text edit. The row with one
        // line and a multi-line keyboard is therefore judged by the editor actually present, not
        // by an assumption about it.
        const bool satirKirildi = a->plainTextEdit() && !onaylar;
        // When Return confirms, it inserts nothing and the caret stays put, so typing carries on
        // to "abc".
        QCOMPARE(a->text(), satirKirildi ? QStringLiteral("ab\nc") : QStringLiteral("abc"));
        QCOMPARE(degisim.metinler.last(), a->text());
    }

    void limitHoldsTypedAndPasted_data()
    {
        QTest::addColumn<Tur>("tur");
        QTest::addColumn<std::optional<int>>("sinir");
        QTest::addColumn<std::optional<int>>("satir");
        QTest::addColumn<int>("beklenen"); // -1: unlimited
        QTest::newRow("default is unlimited") << Alan << std::optional<int>() << std::optional<int>(1) << -1;
        QTest::newRow("122") << Alan << std::optional(122) << std::optional<int>(1) << 122;
        QTest::newRow("explicit 123 limits") << Alan << std::optional(123) << std::optional<int>(1) << 123;
        QTest::newRow("5") << Alan << std::optional(5) << std::optional<int>(1) << 5;
        QTest::newRow("5 on three lines") << Alan << std::optional(5) << std::optional<int>(3) << 5;
        QTest::newRow("V2 without limit") << AlanV2 << std::optional<int>() << std::optional<int>(1) << -1;
        QTest::newRow("V2 123 limits") << AlanV2 << std::optional(123) << std::optional<int>(1) << 123;
        QTest::newRow("V2 5 on three lines") << AlanV2 << std::optional(5) << std::optional<int>(3) << 5;
    }
    void limitHoldsTypedAndPasted()
    {
        QFETCH(Tur, tur);
        QFETCH(std::optional<int>, sinir);
        QFETCH(std::optional<int>, satir);
        QFETCH(int, beklenen);
        Kayit degisim, onay, odak;
        QwGirdiKutusu *a = yap(tur, degisim, onay, odak, sinir, satir);
        Sahne s({a});
        tikla(a);
        // 150 is above the largest limit in the table, 123, so each limited row is filled up and
        // then has further keys refused.
        const QString uzun(150, QLatin1Char('x'));
        yaz(a->editor(), uzun);
        const int n = beklenen < 0 ? 150 : beklenen;
        QCOMPARE(a->text(), uzun.left(n));
        QCOMPARE(metni(a), a->text());
        // Refused keys must not call back. With a limit of 122 the first 122 keys report and the
        // remaining 28 stay silent.
        QCOMPARE(degisim.metinler.size(), n);
        QCOMPARE(degisim.metinler.last(), a->text());
        // The counter is shown only when there is a limit. The field is full at this point, so
        // both numbers are equal, for example "5/5".
        QCOMPARE(a->counterLabel()->isVisible(), beklenen >= 0);
        if (beklenen >= 0)
            QCOMPARE(a->counterLabel()->text(), QStringLiteral("%1/%2").arg(n).arg(n));

        // A paste into the middle keeps every character that stood there and takes
        // only as much as fits.
        a->controller()->setText(QStringLiteral("abc"));
        // An empty selection after the "a", so the paste inserts there and replaces nothing.
        a->controller()->setSelection(1, 1);
        QApplication::clipboard()->setText(QString(200, QLatin1Char('9')));
        // Drops the records made while typing, so that the paste is counted alone.
        degisim.metinler.clear();
        QTest::keyClick(a->editor(), Qt::Key_V, Qt::ControlModifier);
        // Three places are already taken by "abc", which leaves n - 3 for the paste: a limit of 5
        // gives "a99bc", and 122 gives 119 nines. Without a limit all 200 go in.
        const QString beklenenMetin = beklenen < 0 ? QStringLiteral("a") + QString(200, QLatin1Char('9')) + "bc"
                                                   : QStringLiteral("a") + QString(n - 3, QLatin1Char('9')) + "bc";
        QCOMPARE(a->text(), beklenenMetin);
        QCOMPARE(metni(a), beklenenMetin);
        // The whole paste is one edit and gives one callback, with the text already cut to the
        // limit.
        QCOMPARE(degisim.metinler, QStringList{beklenenMetin});
        if (beklenen >= 0) {
            // Full: a further key or paste changes nothing and reports nothing.
            yaz(a->editor(), QStringLiteral("zz"));
            QTest::keyClick(a->editor(), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(a->text(), beklenenMetin);
            QCOMPARE(degisim.metinler.size(), 1);
            QCOMPARE(a->counterLabel()->text(), QStringLiteral("%1/%1").arg(n));
        }
    }

    void clickSelectsAllWhenAsked_data()
    {
        QTest::addColumn<Tur>("tur");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("deger");
        QTest::addColumn<QString>("secilen");
        QTest::addColumn<QString>("sonra"); // after typing "7"
        QTest::newRow("select all, filled") << Alan << true << "12,50" << "12,50" << "7";
        QTest::newRow("select all, empty") << Alan << true << "" << "" << "7";
        // Without selectAll the caret lands before the first character, so the 7 goes in front and
        // gives "712,50". With selectAll it replaces everything.
        QTest::newRow("no select all") << Alan << false << "12,50" << "" << "712,50";
        QTest::newRow("V2 select all") << AlanV2 << true << "3" << "3" << "7";
        QTest::newRow("V2 default") << AlanV2 << false << "3" << "" << "73";
    }
    // Clicks at x = 1 instead of using tikla, whose x = 5 could put the caret behind a narrow
    // first character and change the expected text.
    void clickSelectsAllWhenAsked()
    {
        QFETCH(Tur, tur);
        QFETCH(bool, selectAll);
        QFETCH(QString, deger);
        QFETCH(QString, secilen);
        QFETCH(QString, sonra);
        QwGirdiKutusu *a = nullptr;
        if (tur == Alan) {
            QwInputField::Secenekler s;
            s.value = deger;
            s.selectAll = selectAll;
            a = new QwInputField(s);
        } else {
            QwInputFieldV2::Secenekler s;
            s.initialValue = deger;
            s.selectAll = selectAll;
            a = new QwInputFieldV2(s);
        }
        Sahne sahne({a});
        // The click lands on the first character.
        QTest::mouseClick(a->editor(), Qt::LeftButton, {}, QPoint(1, a->editor()->height() / 2));
        QCOMPARE(secili(a), secilen);
        // The holder must know the selection the click made in the editor, not just the editor
        // itself.
        QCOMPARE(a->controller()->selectedText(), secilen);
        yaz(a->editor(), QStringLiteral("7"));
        QCOMPARE(a->text(), sonra);
    }

    void holderSelectAllLeavesEmptyTextAlone()
    {
        QwTextController t;
        t.selectAll();
        QCOMPARE(t.selectionStart(), 0);
        QCOMPARE(t.selectionEnd(), 0);
        t.setText(QStringLiteral("Çay"));
        // setText leaves the caret at the end, which is 3 for "Çay".
        QCOMPARE(t.selectionStart(), 3);
        t.selectAll();
        QCOMPARE(t.selectedText(), QStringLiteral("Çay"));
    }

    void sharedHolderKeepsFieldsInStep()
    {
        // The test keeps ownership of the holder and deletes it further down while both fields are
        // still alive.
        auto *t = new QwTextController(QStringLiteral("Ankara"));
        Kayit d1, d2;
        QwInputField::Secenekler s1;
        s1.controller = t;
        // Must lose to the holder's text, both when the field is built and when it is rebuilt with
        // the same options later.
        s1.value = QStringLiteral("ignored");
        s1.onChange = d1.cb();
        QwInputFieldV2::Secenekler s2;
        s2.controller = t;
        s2.onChanged = d2.cb();
        // Makes the second field multi-line, so that Return typed into it can put a line break
        // into the shared text.
        s2.maxLines = 3;
        auto *a = new QwInputField(s1);
        auto *b = new QwInputFieldV2(s2);
        Sahne s({a, b});
        QCOMPARE(metni(a), QStringLiteral("Ankara"));
        QCOMPARE(metni(b), QStringLiteral("Ankara"));

        tikla(a);
        QTest::keyClick(a->editor(), Qt::Key_End);
        yaz(a->editor(), QStringLiteral(" Merkez"));
        QCOMPARE(t->text(), QStringLiteral("Ankara Merkez"));
        QCOMPARE(metni(b), t->text());
        QCOMPARE(d1.metinler.last(), t->text());
        // Only the field that was typed into reports the edit.
        QCOMPARE(d2.metinler, QStringList());

        tikla(b);
        QTest::keyClick(b->editor(), Qt::Key_End);
        QTest::keyClick(b->editor(), Qt::Key_Return);
        yaz(b->editor(), QStringLiteral("06"));
        QCOMPARE(t->text(), QStringLiteral("Ankara Merkez\n06"));
        // The one-line field must carry the line break in its text too, otherwise the two fields
        // would drift apart.
        QCOMPARE(metni(a), t->text());
        QCOMPARE(d2.metinler.last(), t->text());

        // The caller writes through the holder: both fields show it, neither reports it.
        const int n1 = int(d1.metinler.size()), n2 = int(d2.metinler.size());
        t->setText(QStringLiteral("İzmir"));
        QCOMPARE(metni(a), QStringLiteral("İzmir"));
        QCOMPARE(metni(b), QStringLiteral("İzmir"));
        QCOMPARE(d1.metinler.size(), n1);
        QCOMPARE(d2.metinler.size(), n2);

        // A rebuild keeps the holder's text: the value is not used.
        a->yenidenKur(s1);
        QCOMPARE(metni(a), QStringLiteral("İzmir"));

        // A holder that goes away leaves the fields with the text they showed.
        delete t;
        tikla(a);
        QTest::keyClick(a->editor(), Qt::Key_End);
        yaz(a->editor(), QStringLiteral("!"));
        QCOMPARE(a->text(), QStringLiteral("İzmir!"));
        // With the holder gone the fields share nothing, so the "!" reaches only the one typed
        // into.
        QCOMPARE(metni(b), QStringLiteral("İzmir"));
    }

    void rebuildWithoutHolderShowsTheValueAgain()
    {
        Kayit degisim;
        QwInputField::Secenekler sec;
        sec.value = QStringLiteral("10");
        sec.onChange = degisim.cb();
        auto *a = new QwInputField(sec);
        Sahne s({a});
        tikla(a);
        QTest::keyClick(a->editor(), Qt::Key_End);
        yaz(a->editor(), QStringLiteral("5"));
        QCOMPARE(a->text(), QStringLiteral("105"));
        // Typing alone rebuilds nothing; a redraw whose caller kept the value shows it again.
        a->yenidenKur(sec);
        // The options still say "10", so the rebuild discards the typed "105".
        QCOMPARE(metni(a), QStringLiteral("10"));

        // A caller that feeds the text back and redraws on every edit keeps what is typed.
        QwInputField::Secenekler geri = sec;
        // geri.value is set before the rebuild, so yenidenKur shows the text just typed and not
        // the previous one. The rebuild runs inside the field's own change callback, so it has to
        // cope with being called in the middle of an edit.
        geri.onChange = [&](const QString &v) {
            geri.value = v;
            a->yenidenKur(geri);
        };
        a->yenidenKur(geri);
        QTest::keyClick(a->editor(), Qt::Key_End);
        yaz(a->editor(), QStringLiteral("0,5"));
        // End is pressed only once, before the first key. The three characters arrive in order
        // only if the caret stays at the end through each rebuild: "10" becomes "100", "100," and
        // then "100,5".
        QCOMPARE(metni(a), QStringLiteral("100,5"));
        QCOMPARE(geri.value, QStringLiteral("100,5"));

        // QwTextFormField never keeps a typed text over a redraw either.
        auto *f = new QwTextFormField(QStringLiteral("a"), new QLabel(QStringLiteral("Not")), degisim.cb());
        // The scene is already on screen here; the layout takes the new field as a child of the
        // same window, so it is deleted with it.
        s.w.layout()->addWidget(f);
        tikla(f);
        QTest::keyClick(f->editor(), Qt::Key_End);
        yaz(f->editor(), QStringLiteral("b"));
        QCOMPARE(degisim.metinler.last(), QStringLiteral("ab"));
        f->yenidenKur(QStringLiteral("a"), nullptr, degisim.cb());
        QCOMPARE(metni(f), QStringLiteral("a"));
    }

    void passwordShowsOneDotPerCharacter_data()
    {
        QTest::addColumn<int>("bilesen");
        QTest::newRow("QwInputField") << 0;
        QTest::newRow("QwInputField on three lines") << 1;
        QTest::newRow("QwInputFieldV2") << 2;
        QTest::newRow("QwTextFormField") << 3;
    }
    void passwordShowsOneDotPerCharacter()
    {
        QFETCH(int, bilesen);
        Kayit degisim;
        QwGirdiKutusu *a = nullptr;
        if (bilesen <= 1) {
            QwInputField::Secenekler s;
            s.password = true;
            s.onChange = degisim.cb();
            if (bilesen == 1)
                s.maxLines = 3;
            a = new QwInputField(s);
        } else if (bilesen == 2) {
            QwInputFieldV2::Secenekler s;
            s.password = true;
            s.onChanged = degisim.cb();
            a = new QwInputFieldV2(s);
        } else {
            QwTextFormField::Secenekler s;
            s.password = true;
            a = new QwTextFormField(QString(), nullptr, degisim.cb(), s);
        }
        Sahne sahne({a});
        // Masking is done by the line edit, so a password field must have one even when three
        // lines were asked for.
        QVERIFY(a->lineEdit());
        tikla(a);
        yaz(a->editor(), QStringLiteral("gizli1"));
        QCOMPARE(degisim.metinler.last(), QStringLiteral("gizli1"));
        // "gizli1" has six characters, so six bullets are expected, while the callback above still
        // receives the plain text.
        QCOMPARE(a->lineEdit()->displayText(), QString(6, QChar(0x2022)));
        // These hints ask the input method not to store the text or offer predictions from it.
        QVERIFY(a->editor()->inputMethodHints().testFlag(Qt::ImhSensitiveData));
        QVERIFY(a->editor()->inputMethodHints().testFlag(Qt::ImhNoPredictiveText));
        // The hidden text is not copied out.
        QApplication::clipboard()->setText(QStringLiteral("önce"));
        // The clipboard was given a known text first, so finding that text unchanged after select
        // all and copy shows that nothing was written.
        QTest::keyClick(a->editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(a->editor(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("önce"));
    }

    // A filter gets the text before and after the edit and returns the text to keep. The filters
    // run in list order, each on the previous result, and the length limit is applied last.
    void inputFiltersShapeEveryEdit()
    {
        Kayit degisim;
        QwInputField::Secenekler sec;
        sec.keyboardType = QwKlavyeTuru::OndalikSayi;
        sec.maxLength = 4;
        // Digits only; a filter that lengthens the text is still held to the limit.
        sec.inputFormatters = {
            [](const QString &eski, const QString &yeni) {
                // One character that is not a digit rejects the whole edit by returning the old
                // text; it is not merely stripped out.
                for (QChar c : yeni)
                    if (!c.isDigit())
                        return eski;
                return yeni;
            },
            [](const QString &, const QString &yeni) { return yeni == "99" ? QStringLiteral("99000") : yeni; },
        };
        sec.onChange = degisim.cb();
        auto *a = new QwInputField(sec);
        Sahne s({a});
        tikla(a);
        yaz(a->editor(), QStringLiteral("1a2"));
        QCOMPARE(a->text(), QStringLiteral("12"));
        // The refused "a" leaves the text as it was and gives no callback, so there is no second
        // "1" in the list.
        QCOMPARE(degisim.metinler, (QStringList{"1", "12"}));
        QVERIFY(a->editor()->inputMethodHints().testFlag(Qt::ImhFormattedNumbersOnly));
        // Starts again from an empty text, so that the second key makes exactly "99", the only
        // text the second filter reacts to.
        a->controller()->clear();
        yaz(a->editor(), QStringLiteral("99"));
        // The second 9 gives "99", the filter makes it "99000", and the limit of 4 cuts that to
        // "9900". The field, its editor and the callback must all show the cut text.
        QCOMPARE(a->text(), QStringLiteral("9900"));
        QCOMPARE(metni(a), QStringLiteral("9900"));
        QCOMPARE(degisim.metinler.last(), QStringLiteral("9900"));
    }

    void defaultLookOfEachField()
    {
        // Set before the fields are built; the focused outline is expected in this colour, written
        // as hex digits without a leading #.
        Static::color() = QStringLiteral("2255aa");
        const QColor ana(0x22, 0x55, 0xaa);
        QwInputField::Secenekler s1;
        s1.borderRadius = 14;
        auto *a = new QwInputField(s1);
        QwInputField::Secenekler s1b;
        s1b.labeltext = QStringLiteral("Açıklama");
        s1b.filled = true;
        auto *b = new QwInputField(s1b);
        QwInputFieldV2::Secenekler s2;
        s2.formDesign = true;
        // Label and fill are both set here on purpose: the form look has to suppress them.
        s2.labeltext = QStringLiteral("görünmez");
        s2.filled = true;
        auto *c = new QwInputFieldV2(s2);
        QwInputFieldV2::Secenekler s3;
        s3.labeltext = QStringLiteral("Tutar");
        s3.contentPaddingEdge = QMargins(1, 2, 3, 4);
        s3.enabled = false;
        auto *d = new QwInputFieldV2(s3);
        Sahne s({a, b, c, d});
        // Takes the focus away from the fields so that the first one is measured in its idle
        // state.
        QTest::mouseClick(s.baska, Qt::LeftButton);

        // Outline: thin light grey with the given corners when idle, the application
        // colour with corners of 8 when focused, a margin of 24, no fill, no label.
        QwInputBorder k = a->gecerliKenar();
        QCOMPARE(k.tur, QwInputBorder::Tur::Cerceve);
        QCOMPARE(*k.kalinlik, 0.5);
        QCOMPARE(k.koseYaricapi, 14.0);
        QCOMPARE(a->icBosluk(), QMargins(24, 24, 24, 24));
        QVERIFY(!a->dolgu());
        QVERIFY(a->labelTextLabel()->isHidden());
        tikla(a);
        // Fetched again because the border in force depends on the focus. The given corner radius
        // of 14 applies only when idle; the focused outline has 8.
        k = a->gecerliKenar();
        QCOMPARE(k.tur, QwInputBorder::Tur::Cerceve);
        QCOMPARE(*k.renk, ana);
        QCOMPARE(*k.kalinlik, 0.8);
        QCOMPARE(k.koseYaricapi, 8.0);

        QVERIFY(b->labelTextLabel()->isVisible());
        QCOMPARE(b->labelTextLabel()->text(), QStringLiteral("Açıklama"));
        // White with an alpha of 178 out of 255, about 70 percent opaque.
        QCOMPARE(*b->dolgu(), QColor(255, 255, 255, 178));

        // The form look: a line under the text, no label text, no fill.
        QCOMPARE(c->gecerliKenar().tur, QwInputBorder::Tur::AltCizgi);
        QVERIFY(c->labelTextLabel()->isHidden());
        QVERIFY(!c->dolgu());

        // Disabled outline look keeps the idle outline; per-side margins replace the
        // uniform one; a disabled field takes no input.
        QCOMPARE(d->gecerliKenar().tur, QwInputBorder::Tur::Cerceve);
        // An idle outline is 0.5 thick and a focused one 0.8, so this shows that the disabled
        // field is drawn as idle.
        QCOMPARE(*d->gecerliKenar().kalinlik, 0.5);
        QCOMPARE(d->icBosluk(), QMargins(1, 2, 3, 4));
        QVERIFY(!d->editor()->isEnabled());
    }

    void textFormFieldEnabledByDefault_data()
    {
        QTest::addColumn<std::optional<bool>>("enabled");
        QTest::addColumn<QString>("sonuc");
        // An unset value must behave like true; only an explicit false blocks typing.
        QTest::newRow("none") << std::optional<bool>() << "x1";
        QTest::newRow("true") << std::optional(true) << "x1";
        QTest::newRow("false") << std::optional(false) << "x";
    }
    void textFormFieldEnabledByDefault()
    {
        QFETCH(std::optional<bool>, enabled);
        QFETCH(QString, sonuc);
        Kayit degisim;
        QwTextFormField::Secenekler sec;
        sec.enabled = enabled;
        sec.hintText = QStringLiteral("Giriniz");
        auto *f = new QwTextFormField(QStringLiteral("x"), new QLabel(QStringLiteral("Not")), degisim.cb(), sec);
        Sahne s({f});
        tikla(f);
        QTest::keyClick(f->editor(), Qt::Key_End);
        yaz(f->editor(), QStringLiteral("1"));
        QTest::keyClick(f->editor(), Qt::Key_Return);
        // Return must not add anything to the text. In the disabled row the click and all the keys
        // are still sent but have no effect, so "x" remains.
        QCOMPARE(f->text(), sonuc);
        QCOMPARE(f->lineEdit()->placeholderText(), QStringLiteral("Giriniz"));
        QCOMPARE(f->gecerliKenar().tur, QwInputBorder::Tur::AltCizgi);
    }

    void fieldGoneWhileFocusedReportsNothing()
    {
        Kayit odak;
        QwInputField::Secenekler sec;
        sec.value = QStringLiteral("abc");
        sec.onFocusChange = odak.cb();
        auto *a = new QwInputField(sec);
        Sahne s({a});
        tikla(a);
        QVERIFY(a->editor()->hasFocus());
        // Deleting a focused widget takes the focus from it. That must not count as leaving the
        // field, since the callback would then run from an object being destroyed.
        delete a;
        QCOMPARE(odak.metinler, QStringList());
        QTest::mouseClick(s.baska, Qt::LeftButton);
        // Moving the focus afterwards must not bring a late report from the deleted field either.
        QCOMPARE(odak.metinler, QStringList());
    }
};

// The class has Q_OBJECT inside a .cpp file, so the .moc include that follows is needed for its
// meta-object, through which the test slots are found.
QEV_TEST_CLASS(MetinAlaniTest)
#include "metinalanitest.moc"
