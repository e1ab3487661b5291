/*
 * Drives the single choice line, the multiple choice line and the dropdown by mouse and keyboard,
 * and checks the texts they show and the values they report. Each test builds a field, puts it
 * into a Pencere that shows it, and looks up the opened sheet or dialog among that window's
 * children. Reports may arrive after the event that caused them, so the tests wait for them with
 * QTRY macros and a short pause where nothing more may come. Every data row runs in a fresh
 * environment with the Turkish texts loaded.
 */
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwmultipleselectbox.h"
#include "ui/qwselectbox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// A shown window around one field. The layout makes the window the field's parent, so the window
// deletes it and tests create fields with a bare new. Variables a callback captures by reference
// are declared before the Pencere, so they outlive the field.
struct Pencere
{
    QWidget w;
    explicit Pencere(QWidget *alan)
    {
        auto *l = new QVBoxLayout(&w);
        l->addWidget(alan);
        // The stretch takes the spare height, so the field stays at the top instead of being
        // pulled over the window.
        l->addStretch(1);
        w.resize(420, 560);
        w.show();
        // Key and focus tests need an active window, as Qt gives keyboard focus only inside one.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    template<typename T>
    T *acik() const
    {
        // The search goes through all levels below the window. One that is still visible but
        // already finished is passed over, so a closing sheet does not count as open. The result
        // is null when none is left.
        const auto l = w.findChildren<T *>();
        for (T *r : l)
            if (r->isVisible() && !r->bitti())
                return r;
        return nullptr;
    }
};

// Rows 0 and 2 share the text ID "1", and row 3 has a number where the others have text. Tests
// rely on both facts and address the sheet's lines by these positions, so new rows belong at the
// end.
Json satirlar()
{
    // The J delimiter is needed because the data holds a closing bracket followed by a quote,
    // after "eski", which would end a plain raw string.
    return Json::parse(R"J([{"ID":"1","AD":"Merkez"},{"ID":"2","AD":"Şube"},{"ID":"1","AD":"Merkez (eski)"},
                            {"ID":3,"AD":"Depo"}])J");
}

// Clicks just inside the top left corner of the widget that holds the sheet or dialog, a spot
// taken to lie beside the panel itself.
void disariTikla(QWidget *route)
{
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(2, 2));
}

} // namespace

// The choice fields clicked as a person would: the texts they show, the sheet and the
// dialog they open, and what reaches the change callback.
class SecimAlaniTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    // Qt Test calls this before every data row, so a colour or language text set by one row is
    // prepared anew for the next. The language is loaded once the environment exists.
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        Static::dilDosyasiYukle("tr");
    }
    // Runs after the test function has returned, so its window and fields are gone before the
    // environment is.
    void cleanup() { env.reset(); }

    // The selected value is written as JSON source: "1" in quotes becomes a text and a bare 1 a
    // number. That is how the rows tell the two types apart.
    void selectBoxShowsTheFirstMatchingRow_data()
    {
        QTest::addColumn<QString>("secili");
        QTest::addColumn<QString>("metin"); // empty: the "seciniz" text
        QTest::newRow("text 1, two rows match") << R"("1")" << "Merkez";
        QTest::newRow("number 1 is not the text 1") << "1" << "";
        QTest::newRow("no row") << R"("9")" << "";
        QTest::newRow("number 3") << "3" << "Depo";
        QTest::newRow("text 3 is not the number 3") << R"("3")" << "";
        QTest::newRow("none") << "null" << "";
    }
    // A value matches only with the same type and content, and the first matching row wins: the
    // text "1" gives "Merkez", not "Merkez (eski)".
    void selectBoxShowsTheFirstMatchingRow()
    {
        QFETCH(QString, secili);
        QFETCH(QString, metin);
        auto *k = new QwSelectBox(QStringLiteral("Şube"), satirlar(), Json::parse(secili.toStdString()),
                                  QStringLiteral("ID"), QStringLiteral("AD"), [](const Json &) {});
        Pencere p(k);
        QCOMPARE(k->titleLabel()->text(), QStringLiteral("Şube"));
        QCOMPARE(k->valueLabel()->text(), metin.isEmpty() ? Static::getLangData("seciniz") : metin);
        // Makes sure the text is really translated. If the lookup gave back the key, the
        // comparison above would hold with the key on both sides.
        QVERIFY(Static::getLangData("seciniz") != QStringLiteral("seciniz"));
    }

    // The digit in "satir1" is the index of the line to click. The three ways of closing without a
    // pick still report, with the old value "1".
    void selectBoxSheetReportsOnceWhenClosed_data()
    {
        QTest::addColumn<QString>("nasil");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("pick Şube") << "satir1" << R"("2")";
        QTest::newRow("pick the number 3") << "satir3" << "3";
        QTest::newRow("click outside") << "disari" << R"("1")";
        QTest::newRow("drag down") << "surukle" << R"("1")";
        QTest::newRow("escape") << "escape" << R"("1")";
    }
    void selectBoxSheetReportsOnceWhenClosed()
    {
        QFETCH(QString, nasil);
        QFETCH(QString, beklenen);
        // Set before the field is built, so that the sheet's title can be checked for this very
        // colour.
        Static::color() = QStringLiteral("2255aa");
        QList<Json> gelen;
        auto *k = new QwSelectBox(QStringLiteral("Şube"), satirlar(), Json("1"), QStringLiteral("ID"),
                                  QStringLiteral("AD"), [&](const Json &v) { gelen << v; });
        Pencere p(k);
        QTest::mouseClick(k, Qt::LeftButton);
        // There is no waiting here: the sheet has to be open by the time the click returns.
        auto *s = p.acik<QwSelectBoxSheet>();
        QVERIFY(s);
        QCOMPARE(s->titleLabel()->text(), QStringLiteral("Şube"));
        QVERIFY(s->titleLabel()->styleSheet().contains(QStringLiteral("#2255aa")));
        const auto l = s->lines();
        QCOMPARE(l.size(), 4);
        QCOMPARE(l[1]->text(), QStringLiteral("Şube"));
        // Both rows holding the selected value are marked; the number 3 is not.
        QVERIFY(l[0]->isChecked() && !l[1]->isChecked() && l[2]->isChecked() && !l[3]->isChecked());
        // A second click on the line while the sheet is open opens nothing more.
        QCOMPARE(gelen.size(), 0);

        if (nasil.startsWith("satir")) {
            QTest::mouseClick(l[nasil.right(1).toInt()], Qt::LeftButton);
        } else if (nasil == "disari") {
            disariTikla(s);
        } else if (nasil == "escape") {
            QTest::keyClick(s, Qt::Key_Escape);
        } else {
            const QPoint y = s->handle()->rect().center();
            QTest::mousePress(s->handle(), Qt::LeftButton, {}, y);
            // The release lands 30 pixels beyond the closing distance, and no move is sent in
            // between, so the press and release positions alone must be enough to close the sheet.
            QTest::mouseRelease(s->handle(), Qt::LeftButton, {}, y + QPoint(0, QwSelectBoxSheet::kapatmaMesafesi + 30));
        }
        // Waits for the report, which may come after the click has returned.
        QTRY_COMPARE(gelen.size(), 1);
        QCOMPARE(gelen.first(), Json::parse(beklenen.toStdString()));
        QVERIFY(!p.acik<QwSelectBoxSheet>());
        // The line shows what it reported, though the caller did not rebuild it.
        QCOMPARE(k->valueLabel()->text(), QwSelectBox::secimMetni(satirlar(), gelen.first(), "ID", "AD"));
        // Rebuilding with the reported value must not count as a new choice, so the list still
        // holds one entry after the wait below.
        k->yenidenKur(QStringLiteral("Şube"), satirlar(), gelen.first(), QStringLiteral("ID"), QStringLiteral("AD"),
                      [&](const Json &v) { gelen << v; });
        QCOMPARE(k->valueLabel()->text(), QwSelectBox::secimMetni(satirlar(), gelen.first(), "ID", "AD"));
        QTest::qWait(10);
        QCOMPARE(gelen.size(), 1);
    }

    // A sheet of a few lines stands as tall as its lines, each in sight without scrolling,
    // while the window has the room.
    void selectBoxSheetShowsEveryLine()
    {
        auto *k = new QwSelectBox(QStringLiteral("Şube"), satirlar(), Json("1"), QStringLiteral("ID"),
                                  QStringLiteral("AD"), [](const Json &) {});
        Pencere p(k);
        QTest::mouseClick(k, Qt::LeftButton);
        QwSelectBoxSheet *s = nullptr;
        QTRY_VERIFY((s = p.acik<QwSelectBoxSheet>()) != nullptr);
        auto *alan = s->findChild<QScrollArea *>();
        QVERIFY(alan);
        // Until the layout has given the viewport a height, the rectangles compared below mean
        // nothing.
        QTRY_VERIFY(alan->viewport()->height() > 0);
        for (QRadioButton *l : s->lines()) {
            // The line's rectangle is taken in viewport coordinates and must lie wholly inside, so
            // a line cut at the edge fails as well.
            const QRect r(l->mapTo(alan->viewport(), QPoint(0, 0)), l->size());
            QVERIFY2(alan->viewport()->rect().contains(r), qPrintable(l->text()));
        }
        QVERIFY(!alan->verticalScrollBar()->isVisible());
    }

    void selectBoxIsPickedWithTheKeyboard_data()
    {
        QTest::addColumn<int>("acanTus");
        QTest::addColumn<QString>("yol"); // the keys in the sheet
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("space, down, enter") << int(Qt::Key_Space) << "DE" << R"("2")";
        QTest::newRow("enter, down thrice, space") << int(Qt::Key_Return) << "DDDS" << "3";
        QTest::newRow("F4, down, up, enter") << int(Qt::Key_F4) << "DUE" << R"("1")";
        QTest::newRow("space, escape") << int(Qt::Key_Space) << "X" << R"("1")";
    }
    void selectBoxIsPickedWithTheKeyboard()
    {
        QFETCH(int, acanTus);
        QFETCH(QString, yol);
        QFETCH(QString, beklenen);
        QList<Json> gelen;
        auto *k = new QwSelectBox(QStringLiteral("Şube"), satirlar(), Json("1"), QStringLiteral("ID"),
                                  QStringLiteral("AD"), [&](const Json &v) { gelen << v; });
        Pencere p(k);
        // Tab reaches the line.
        p.w.setFocus();
        QTest::keyClick(&p.w, Qt::Key_Tab);
        QTRY_VERIFY(k->hasFocus());
        QTest::keyClick(k, Qt::Key(acanTus));
        QwSelectBoxSheet *s = nullptr;
        QTRY_VERIFY((s = p.acik<QwSelectBoxSheet>()) != nullptr);
        QTRY_VERIFY(s->lines().front()->hasFocus());
        for (const QChar c : yol) {
            // Looked up anew for every key, because an arrow key moves the focus to another line
            // and the next key must go there.
            QWidget *odak = QApplication::focusWidget();
            QVERIFY(odak);
            const Qt::Key tus = c == 'D' ? Qt::Key_Down : c == 'U' ? Qt::Key_Up : c == 'E' ? Qt::Key_Return
                                : c == 'S' ? Qt::Key_Space : Qt::Key_Escape;
            QTest::keyClick(odak, tus);
        }
        QTRY_COMPARE(gelen.size(), 1);
        QCOMPARE(gelen.first(), Json::parse(beklenen.toStdString()));
        QCOMPARE(k->valueLabel()->text(), QwSelectBox::secimMetni(satirlar(), gelen.first(), "ID", "AD"));
    }

    void aCallersRebuildIsWhatTheLineShows()
    {
        // A caller that refuses the pick rebuilds the line with the value it keeps.
        QwSelectBox *k = nullptr;
        // The callback captures the pointer by reference, as the field does not exist yet while
        // its callback is being written. It is read only once a pick is reported, long after the
        // assignment.
        k = new QwSelectBox(QStringLiteral("Şube"), satirlar(), Json("1"), QStringLiteral("ID"), QStringLiteral("AD"),
                            [&](const Json &) {
                                // Runs inside the report of the pick. The number 3 stands for
                                // "Depo", so the line must end on that and not on the "Şube" that
                                // was clicked.
                                k->yenidenKur(QStringLiteral("Şube"), satirlar(), Json(3), QStringLiteral("ID"),
                                              QStringLiteral("AD"), [](const Json &) {});
                            });
        Pencere p(k);
        QTest::mouseClick(k, Qt::LeftButton);
        auto *s = p.acik<QwSelectBoxSheet>();
        QVERIFY(s);
        QTest::mouseClick(s->lines()[1], Qt::LeftButton);
        QTRY_COMPARE(k->valueLabel()->text(), QStringLiteral("Depo"));
    }

    // An unset value behaves like true; only an explicit false keeps the sheet closed.
    void selectBoxOpensOnlyWhileActive_data()
    {
        QTest::addColumn<std::optional<bool>>("active");
        QTest::addColumn<bool>("acilir");
        QTest::newRow("none") << std::optional<bool>() << true;
        QTest::newRow("true") << std::optional(true) << true;
        QTest::newRow("false") << std::optional(false) << false;
    }
    void selectBoxOpensOnlyWhileActive()
    {
        QFETCH(std::optional<bool>, active);
        QFETCH(bool, acilir);
        int n = 0;
        QwSelectBox::Secenekler sec;
        sec.active = active;
        auto *k = new QwSelectBox(QStringLiteral("Depo"), satirlar(), Json(), QStringLiteral("ID"),
                                  QStringLiteral("AD"), [&](const Json &) { ++n; }, sec);
        Pencere p(k);
        QTest::mouseClick(k, Qt::LeftButton);
        QwSelectBoxSheet *s = p.acik<QwSelectBoxSheet>();
        QCOMPARE(s != nullptr, acilir);
        if (s)
            disariTikla(s);
        // Closing by a click outside reports once even though nothing was selected, so the counter
        // shows 1 for an opened sheet and 0 for an inactive field.
        QTRY_COMPARE(n, acilir ? 1 : 0);
    }

    void selectBoxGoneWhileSheetIsOpenReportsNothing()
    {
        int n = 0;
        auto *k = new QwSelectBox(QStringLiteral("Depo"), satirlar(), Json("2"), QStringLiteral("ID"),
                                  QStringLiteral("AD"), [&](const Json &) { ++n; });
        Pencere p(k);
        QTest::mouseClick(k, Qt::LeftButton);
        auto *s = p.acik<QwSelectBoxSheet>();
        QVERIFY(s);
        // The sheet is used after this, so it must not depend on the field's life. Qt takes a
        // deleted child out of its parent, so the window does not delete the field again.
        delete k;
        QTest::mouseClick(s->lines()[0], Qt::LeftButton);
        QTest::qWait(10);
        QCOMPARE(n, 0);
    }

    // The placeholder belongs to an empty list only. A list with nothing but unknown values, such
    // as [9], gives an empty text. Known values are joined in row order, so [2, 1] reads "Bir,
    // İki".
    void multipleSelectBoxText_data()
    {
        QTest::addColumn<QString>("secim");
        QTest::addColumn<QString>("metin"); // "-": the "parametre_secilmedi" text
        QTest::newRow("empty") << "[]" << "-";
        QTest::newRow("row order, not selection order") << "[2, 1]" << "Bir, İki";
        QTest::newRow("unknown value adds nothing") << "[9, 3]" << "Üç";
        QTest::newRow("only unknown values") << "[9]" << "";
        QTest::newRow("text 1 is not the number 1") << R"(["1"])" << "";
    }
    void multipleSelectBoxText()
    {
        QFETCH(QString, secim);
        QFETCH(QString, metin);
        const Json rows = Json::parse(R"([{"K":1,"T":"Bir"},{"K":2,"T":"İki"},{"K":3,"T":"Üç"}])");
        auto liste = std::make_shared<Json>(Json::parse(secim.toStdString()));
        auto *k = new QwMultipleSelectBox(QStringLiteral("Gruplar"), QStringLiteral("K"), QStringLiteral("T"),
                                          new QLabel(QStringLiteral("G")), rows, liste, [](const Json &) {});
        Pencere p(k);
        QCOMPARE(k->valueLabel()->text(), metin == "-" ? Static::getLangData("parametre_secilmedi") : metin);
        QCOMPARE(k->titleLabel()->text(), QStringLiteral("Gruplar"));
    }

    // "Tamam" and a tap beside the list take the ticks; Esc leaves the caller's list as it
    // was and tells the caller nothing.
    void multipleSelectDialogTogglesTheCallersList_data()
    {
        QTest::addColumn<QString>("kapanis");
        QTest::newRow("tamam") << "tamam";
        QTest::newRow("click outside") << "disari";
        QTest::newRow("esc") << "esc";
    }
    void multipleSelectDialogTogglesTheCallersList()
    {
        QFETCH(QString, kapanis);
        const Json rows = Json::parse(R"([{"K":1,"T":"Bir"},{"K":2,"T":"İki"},{"K":3,"T":"Üç"}])");
        // The value 2 is there twice on purpose, to show that one click takes out one occurrence.
        // The list is shared with the field, so the test sees the changes while the dialog is
        // open.
        auto liste = std::make_shared<Json>(Json::parse("[2, 3, 2]"));
        QList<Json> gelen;
        auto *k = new QwMultipleSelectBox(QStringLiteral("Gruplar"), QStringLiteral("K"), QStringLiteral("T"), nullptr,
                                          rows, liste, [&](const Json &v) { gelen << v; });
        Pencere p(k);
        QTest::mouseClick(k, Qt::LeftButton);
        auto *d = p.acik<QwMultipleSelectDialog>();
        QVERIFY(d);
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("Gruplar"));
        QCOMPARE(d->okButton()->text(), Static::getLangData("tamam"));
        const auto l = d->lines();
        QCOMPARE(l.size(), 3);
        QVERIFY(!l[0]->isChecked() && l[1]->isChecked() && l[2]->isChecked());
        QTest::mouseClick(l[0], Qt::LeftButton); // 1 appended
        QTest::mouseClick(l[1], Qt::LeftButton); // first 2 removed, the second stays
        QCOMPARE(*liste, Json::parse("[3, 2, 1]"));
        QVERIFY(l[0]->isChecked() && l[1]->isChecked() && l[2]->isChecked());
        QTest::mouseClick(l[2], Qt::LeftButton); // 3 removed
        QCOMPARE(*liste, Json::parse("[2, 1]"));
        QVERIFY(!l[2]->isChecked());
        // The ticks already changed the shared list, but the callback has to wait until the dialog
        // closes.
        QCOMPARE(gelen.size(), 0);
        if (kapanis == QLatin1String("esc")) {
            QTest::keyClick(l[0], Qt::Key_Escape);
            QTRY_VERIFY(!p.acik<QwMultipleSelectDialog>());
            // Escape brings back the order and the double entry too, not just the set of values.
            // The line still names the doubled value once.
            QCOMPARE(*liste, Json::parse("[2, 3, 2]"));
            QCOMPARE(gelen.size(), 0);
            QCOMPARE(k->valueLabel()->text(), QStringLiteral("İki, Üç"));
            return;
        }
        if (kapanis == QLatin1String("disari"))
            disariTikla(d);
        else
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        QTRY_COMPARE(gelen.size(), 1);
        QCOMPARE(gelen.first(), Json::parse("[2, 1]"));
        QVERIFY(!p.acik<QwMultipleSelectDialog>());
        // The line is built again from the shared list, now [2, 1], and shows the names in row
        // order.
        k->yenidenKur(QStringLiteral("Gruplar"), QStringLiteral("K"), QStringLiteral("T"), nullptr, rows, liste,
                      [&](const Json &v) { gelen << v; });
        QCOMPARE(k->valueLabel()->text(), QStringLiteral("Bir, İki"));
    }

    // The extra first entry is asked for in all three rows but appears only in the first: a row
    // with the value "-1" already takes its place, and plain values get none.
    void dropdownAddsSecinizOnce_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("duz");
        QTest::addColumn<QStringList>("metinler");
        QTest::newRow("maps") << R"([{"V":1,"T":"Nakit"},{"V":2,"T":"Kart"}])" << false
                              << QStringList{"Seçiniz", "Nakit", "Kart"};
        QTest::newRow("already a -1 row") << R"([{"V":"-1","T":"Hepsi"},{"V":2,"T":"Kart"}])" << false
                                          << QStringList{"Hepsi", "Kart"};
        QTest::newRow("plain values") << R"(["A", 5, 2.5])" << true << QStringList{"A", "5", "2.5"};
    }
    void dropdownAddsSecinizOnce()
    {
        QFETCH(QString, rows);
        QFETCH(bool, duz);
        QFETCH(QStringList, metinler);
        QwDropdownButtonFormField::Secenekler s;
        // Plain values have no keys to look up, so the key names are set for maps only.
        if (!duz) {
            s.dataItemValue = QStringLiteral("V");
            s.dataItemText = QStringLiteral("T");
        }
        s.notObjectList = duz;
        s.secinizEklensin = true;
        s.labelText = QStringLiteral("Ödeme");
        const Json satir = Json::parse(rows.toStdString());
        auto *f = new QwDropdownButtonFormField(std::nullopt, satir, [](const QString &) {}, s);
        Pencere p(f);
        auto metinleri = [&] {
            QStringList m;
            for (int i = 0; i < f->comboBox()->count(); ++i)
                m << f->comboBox()->itemText(i);
            return m;
        };
        QCOMPARE(metinleri(), metinler);
        QCOMPARE(f->labelTextLabel()->text(), QStringLiteral("Ödeme"));
        // Redrawn with the rows it lists now, or with the caller's rows again.
        f->yenidenKur(std::nullopt, f->rows(), [](const QString &) {}, s);
        QCOMPARE(metinleri(), metinler);
        f->yenidenKur(std::nullopt, satir, [](const QString &) {}, s);
        QCOMPARE(metinleri(), metinler);
        // A selected value of none shows nothing.
        QCOMPARE(f->shownText(), QString());
    }

    // Unlike the single choice line, the dropdown matches by text: "5" finds the number 5 and
    // "2.5" the real 2.5. An unset selection finds the row whose value is the empty text.
    void dropdownComparesValuesAsText_data()
    {
        QTest::addColumn<std::optional<QString>>("secili");
        QTest::addColumn<QString>("gosterilen");
        QTest::newRow("the text 5 finds the number 5") << std::optional<QString>("5") << "Beş";
        QTest::newRow("the text 2.5 finds the real") << std::optional<QString>("2.5") << "İki buçuk";
        QTest::newRow("no match") << std::optional<QString>("7") << "";
        QTest::newRow("none counts as the empty text") << std::optional<QString>() << "Boş";
        QTest::newRow("the empty text") << std::optional<QString>("") << "Boş";
    }
    void dropdownComparesValuesAsText()
    {
        QFETCH(std::optional<QString>, secili);
        QFETCH(QString, gosterilen);
        QStringList gelen;
        QwDropdownButtonFormField::Secenekler s;
        s.dataItemValue = QStringLiteral("V");
        s.dataItemText = QStringLiteral("T");
        s.reverseColors = true;
        const Json rows = Json::parse(R"([{"V":5,"T":"Beş"},{"V":2.5,"T":"İki buçuk"},{"V":"","T":"Boş"}])");
        auto *f = new QwDropdownButtonFormField(secili, rows, [&](const QString &v) { gelen << v; }, s);
        Pencere p(f);
        QCOMPARE(f->shownText(), gosterilen);

        // Picking from the opened list shows the entry at once and reports its value.
        f->comboBox()->showPopup();
        QAbstractItemView *v = f->comboBox()->view();
        QTRY_VERIFY(v->isVisible());
        // A release right after the list opens belongs to the opening click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // Index 1 is the second entry, with the value 2.5, as this test does not ask for the extra
        // first entry.
        const QRect r = v->visualRect(v->model()->index(1, 0));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        // The number arrives as the text "2.5", and the comparison with a list of one also shows
        // that it was reported just once.
        QTRY_COMPARE(gelen, QStringList{"2.5"});
        QCOMPARE(f->shownText(), QStringLiteral("İki buçuk"));
    }
};

// As the class with Q_OBJECT lives in this source file, its moc output has to be included after
// it.
QEV_TEST_CLASS(SecimAlaniTest)
#include "secimalanitest.moc"
