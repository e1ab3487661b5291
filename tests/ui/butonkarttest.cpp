/*
 * Clicks buttons, cards, tiles and a scrolling row, then checks the callbacks, texts, geometry and
 * drawn pixels. A test makes its component with new and hands it to a Pencere, which shows it and
 * deletes it at the end of the scope. Callbacks write into local counters or lists captured by
 * reference, so those are declared first and outlive the component. A function ending in _data
 * fills the table for the test of the same name, which then runs once for each row.
 */
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "ui/qwbutton.h"
#include "ui/qwlisttilesecim.h"
#include "ui/qwoutlinebuttonpad.h"
#include "ui/qwpadrow.h"
#include "ui/qwsmallcard.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// A plain black square. Any other colour found in a drawn icon must therefore come from the
// component that tinted it.
QIcon kareIkon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::black);
    return QIcon(pm);
}

// A window holding the component at a fixed size, shown as a person would see it.
struct Pencere
{
    // Held by value, so leaving the test destroys the window and with it the component, its child.
    QWidget w;
    explicit Pencere(QWidget *icerik, QSize boy = {360, 120})
    {
        auto *l = new QVBoxLayout(&w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(icerik);
        // The stretch takes the spare height, which lets the component keep a height of its own
        // instead of filling the window.
        l->addStretch(1);
        w.resize(boy);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
};

// Draws the widget into an image and reads one pixel. The point is given in image pixels, which
// match widget coordinates at a device pixel ratio of 1.
QColor renkAt(QWidget *w, QPoint p)
{
    return w->grab().toImage().pixelColor(p);
}
} // namespace

// Buttons and tiles pressed as a person would: the callbacks, the inert button, the
// texts and the layout of the row.
class ButonKartTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;

private Q_SLOTS:
    void init() { env = std::make_unique<QevTestEnvironment>(); }
    void cleanup() { env.reset(); }

    // Covers all eight combinations, with row names such as filled-icon-inert.
    void buttonPressCallsOnlyWhileActive_data()
    {
        QTest::addColumn<bool>("filled");
        QTest::addColumn<bool>("withIcon");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("calls");
        for (bool filled : {true, false})
            for (bool icon : {true, false})
                for (bool active : {true, false})
                    QTest::addRow("%s-%s-%s", filled ? "filled" : "outlined", icon ? "icon" : "plain",
                                  active ? "active" : "inert")
                        << filled << icon << active << (active ? 2 : 0);
    }

    void buttonPressCallsOnlyWhileActive()
    {
        QFETCH(bool, filled);
        QFETCH(bool, withIcon);
        QFETCH(bool, active);
        QFETCH(int, calls);
        int n = 0;
        auto *b = new QwButton(filled, QStringLiteral("Onayla"), [&] { ++n; },
                               withIcon ? kareIkon() : QIcon(), {}, active);
        Pencere p(b);
        QTest::mouseClick(b, Qt::LeftButton);
        b->animateClick();
        // animateClick holds the button down and lets go by a timer. The last click has to wait
        // for that, or it would fall into the press still running.
        QTRY_COMPARE(b->isDown(), false);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QTest::qWait(0);
        // Three presses were made: a click, animateClick and another click. The column calls
        // serves only to tell whether they count at all, so an active button reaches 3 and an
        // inert one stays at 0.
        QCOMPARE(n, calls > 0 ? 3 : 0);
        // An inert button still looks like an enabled one.
        QVERIFY(b->isEnabled());
        QCOMPARE(b->text(), QStringLiteral("Onayla"));
        QCOMPARE(b->icon().isNull(), !withIcon);
    }

    // The active state can change while the button is shown: the count stays 0, rises to 1 once
    // the button is active, and stays there after it's made inert again.
    void inertButtonWakesWhenGuardIsLifted()
    {
        int n = 0;
        bool onaylaniyor = true;
        auto *b = new QwButton(true, QStringLiteral("Kaydet"), [&] { ++n; }, {}, {}, !onaylaniyor);
        Pencere p(b);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(n, 0);
        b->setActive(true);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(n, 1);
        b->setActive(false);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(n, 1);
    }

    void filledAndOutlinedLookApart()
    {
        // The colour is stored as hex digits without a leading #, and is set before the buttons
        // are made.
        Static::color() = QStringLiteral("2255aa");
        const QColor ana(0x22, 0x55, 0xaa);
        auto *dolu = new QwButton(true, QStringLiteral("A"), [] {});
        auto *bos = new QwButton(false, QStringLiteral("A"), [] {});
        QWidget w;
        auto *l = new QVBoxLayout(&w);
        l->addWidget(dolu);
        l->addWidget(bos);
        w.resize(300, 120);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Near the left edge at half height, the point lies clear of the centred letter and of the
        // corners, so it shows the background alone.
        const QPoint icerde(6, dolu->height() / 2);
        QCOMPARE(renkAt(dolu, icerde), ana);
        QVERIFY(renkAt(bos, icerde) != ana);
        // A style of its own replaces the application colour.
        dolu->setStil({QColor(Qt::red), std::nullopt, std::nullopt, 0, std::nullopt});
        QCOMPARE(renkAt(dolu, icerde), QColor(Qt::red));
    }

    void pressOnAChildLabelReachesTheButton()
    {
        int n = 0;
        auto *etiket = new QLabel(QStringLiteral("Yüzdesel"));
        auto *b = new QwButton(false, etiket, [&] { ++n; }, kareIkon());
        Pencere p(b);
        QCOMPARE(b->child(), etiket);
        QVERIFY(b->isAncestorOf(etiket));
        // childAt passes over children that are transparent for the mouse, so null here, right
        // above the label, means that the label lets presses through.
        QWidget *altta = b->childAt(etiket->geometry().center());
        QVERIFY(altta == nullptr); // presses on the label go to the button itself
        // QTest sends this click straight to the button, whatever lies on top. That is why the
        // check with childAt is needed as well.
        QTest::mouseClick(b, Qt::LeftButton, {}, etiket->geometry().center());
        QCOMPARE(n, 1);
        QVERIFY(b->sizeHint().width() >= etiket->sizeHint().width());
    }

    void smallCardTapGivesTheEmptyText_data()
    {
        QTest::addColumn<bool>("withSubtitle");
        QTest::newRow("title only") << false;
        QTest::newRow("with subtitle") << true;
    }

    // Tapped once on the title and once in the lower left corner, so the whole card must react,
    // not only its labels. Each tap passes an empty text.
    void smallCardTapGivesTheEmptyText()
    {
        QFETCH(bool, withSubtitle);
        QStringList taps;
        auto *c = new QwSmallCard(QStringLiteral("Onaylar"), kareIkon(), QColor(Qt::green),
                                  [&](const QString &s) { taps << s; },
                                  withSubtitle ? std::optional<QString>(QStringLiteral("3 bekleyen")) : std::nullopt,
                                  QColor(Qt::yellow));
        Pencere p(c, {200, 200});
        QTest::mouseClick(c, Qt::LeftButton, {}, c->titleLabel()->geometry().center());
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(3, c->height() - 3));
        QCOMPARE(taps, QStringList({QString(), QString()}));
        QVERIFY(taps.first().isNull() || taps.first().isEmpty());

        QCOMPARE(c->titleLabel()->text(), QStringLiteral("Onaylar"));
        QVERIFY(c->titleLabel()->font().weight() == QFont::DemiBold);
        // The subtitle label exists in both cases and is merely hidden when there is no text.
        QCOMPARE(c->subtitleLabel()->isVisible(), withSubtitle);
        if (withSubtitle)
            QCOMPARE(c->subtitleLabel()->text(), QStringLiteral("3 bekleyen"));
        // Icon at size 40 in its own colour, icon above title above subtitle.
        const QImage ikon = c->iconLabel()->pixmap().toImage();
        // The 32 pixel source is scaled to 40, and its black is replaced by the green given for
        // the icon.
        QCOMPARE(ikon.height(), 40);
        QCOMPARE(ikon.pixelColor(ikon.width() / 2, ikon.height() / 2), QColor(Qt::green));
        QVERIFY(c->iconLabel()->geometry().bottom() < c->titleLabel()->geometry().top());
        if (withSubtitle)
            QVERIFY(c->titleLabel()->geometry().bottom() < c->subtitleLabel()->geometry().top());
        // Six pixels above the lower edge there's only background, so the card's own colour must
        // show.
        QCOMPARE(renkAt(c, QPoint(c->width() / 2, c->height() - 6)), QColor(Qt::yellow));
    }

    void outlineButtonPadCallsAndKeepsItsMargin()
    {
        int n = 0;
        auto *pad = new QwOutlineButtonPad([&] { ++n; }, kareIkon(), QStringLiteral("Nakit"), QColor(Qt::blue));
        Pencere p(pad);
        QTest::mouseClick(pad->button(), Qt::LeftButton);
        QCOMPARE(n, 1);
        QCOMPARE(pad->button()->text(), QStringLiteral("Nakit"));
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1: a button 60
        // high at y 0 has its bottom at 59.
        QCOMPARE(pad->height() - pad->button()->geometry().bottom() - 1, QwOutlineButtonPad::altBosluk);
        // The padding makes the button taller than its label by 24 above and below.
        QVERIFY(pad->button()->height() >= pad->button()->fontMetrics().height() + 2 * QwOutlineButtonPad::dikeyDolgu);
        // The topmost row of pixels belongs to the border, which is drawn in the given colour.
        QCOMPARE(renkAt(pad->button(), QPoint(pad->button()->width() / 2, 0)), QColor(Qt::blue));
    }

    // The hint stands for a missing record, not for a missing value. A record without the field
    // shows an empty text even when a hint is given, and it can still be deleted.
    void listTileShowsRecordOrHint_data()
    {
        QTest::addColumn<QString>("record"); // JSON text, "null" for none
        QTest::addColumn<QString>("hint");   // "-" for none
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("deleteButton");
        QTest::newRow("no record, no hint") << "null" << "-" << "Seçmek için dokunun" << false;
        QTest::newRow("no record, hint") << "null" << "Araç seçin" << "Araç seçin" << false;
        QTest::newRow("record") << R"({"LOGICALREF":3,"DEFINITION_":"Ziraat"})" << "-" << "Ziraat" << true;
        QTest::newRow("record lacks field") << R"({"LOGICALREF":3})" << "Araç seçin" << "" << true;
        QTest::newRow("field is null") << R"({"DEFINITION_":null})" << "-" << "" << true;
        QTest::newRow("number field") << R"({"DEFINITION_":42})" << "-" << "42" << true;
        QTest::newRow("non-map counts as none") << "[1,2]" << "-" << "Seçmek için dokunun" << false;
    }

    void listTileShowsRecordOrHint()
    {
        QFETCH(QString, record);
        QFETCH(QString, hint);
        QFETCH(QString, shown);
        QFETCH(bool, deleteButton);
        int cleared = 0, selected = 0;
        auto *t = new QwListTileSecim(Json::parse(record.toStdString()), QStringLiteral("DEFINITION_"),
                                      hint == "-" ? std::nullopt : std::optional<QString>(hint),
                                      [&] { ++cleared; }, [&] { ++selected; }, QStringLiteral("Banka"));
        Pencere p(t);
        QCOMPARE(t->titleText(), QStringLiteral("Banka"));
        QCOMPARE(t->titleLabel()->font().pixelSize(), 13);
        QCOMPARE(t->valueText(), shown);
        QCOMPARE(t->deleteButton()->isVisible(), deleteButton);
        // The callbacks only count and leave the record in place. Deleting must not trigger the
        // selection too, since the delete button lies on the tile that reacts to presses.
        if (deleteButton) {
            QTest::mouseClick(t->deleteButton(), Qt::LeftButton);
            QCOMPARE(cleared, 1);
            QCOMPARE(selected, 0);
        }
        QTest::mouseClick(t, Qt::LeftButton, {}, t->valueLabel()->geometry().center());
        QCOMPARE(selected, 1);
        QCOMPARE(cleared, deleteButton ? 1 : 0);
    }

    void listTileRedrawsWithTheNewRecord()
    {
        // Declared before it's assigned, because both callbacks refer to t. They run only on a
        // click, when it already points to the tile.
        QwListTileSecim *t = nullptr;
        t = new QwListTileSecim(Json(), QStringLiteral("ACIKLAMA"), std::nullopt,
                                [&] { t->setSelected(Json()); },
                                [&] { t->setSelected(Json{{"ACIKLAMA", "34 ABC 12"}}); },
                                QStringLiteral("Sevkiyat Aracı"), kareIkon());
        Pencere p(t);
        QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(t->width() / 2, t->height() / 2));
        QCOMPARE(t->valueText(), QStringLiteral("34 ABC 12"));
        QVERIFY(t->deleteButton()->isVisible());
        QTest::mouseClick(t->deleteButton(), Qt::LeftButton);
        // After the record is cleared from within the callback, the tile falls back to its default
        // hint.
        QCOMPARE(t->valueText(), QStringLiteral("Seçmek için dokunun"));
        QVERIFY(!t->deleteButton()->isVisible());
    }

    void padRowGapsAndScroll_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
    }

    void padRowGapsAndScroll()
    {
        QFETCH(int, count);
        QList<QWidget *> parcalar;
        for (int i = 0; i < count; ++i) {
            auto *w = new QWidget;
            // Different widths, here 50, 60 and 70, make a component that was squeezed or
            // stretched stand out.
            w->setFixedSize(50 + 10 * i, 30);
            parcalar << w;
        }
        auto *row = new QwPadRow(parcalar);
        Pencere p(row, {400, 100});
        QCOMPARE(row->items().size(), count);
        QCOMPARE(parcalar.first()->x(), 0);
        // QRect::right() is the last column inside the rectangle, so 1 is taken off to get the
        // true gap.
        for (int i = 1; i < count; ++i)
            QCOMPARE(parcalar[i]->x() - parcalar[i - 1]->geometry().right() - 1, QwPadRow::aralik);
        QCOMPARE(row->horizontalScrollBar()->maximum(), 0);

        // Narrower than its components, the row scrolls instead of squeezing them.
        p.w.resize(60, 100);
        QTRY_VERIFY(row->width() <= 60);
        // With three components the last stays 70 wide, although the window offers only 60.
        QCOMPARE(parcalar.last()->width(), 50 + 10 * (count - 1));
        // A single component of 50 fits into 60, so there's nothing to scroll in that case.
        if (count == 3)
            QTRY_VERIFY(row->horizontalScrollBar()->maximum() > 0);
    }
};

QEV_TEST_CLASS(ButonKartTest)
#include "butonkarttest.moc"
