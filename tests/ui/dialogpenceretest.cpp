/*
 * Opens the kit's alerts, pickers, sheets and notices on a fresh 480 by 640 window, drives them
 * with synthetic mouse and key events, and compares the answers with expected Json values. A route
 * test builds the route, opens it on the window and then starts a Bekleyen, whose optional stays
 * empty until the route answers. An empty optional therefore shows that a click or key was
 * ignored, and a filled one that the waiting caller was resumed. The notices are not routes: they
 * are followed through the static QwSnackBar::gosterilen() and their own wait.
 */
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "ui/qwalertdialog.h"
#include "ui/qwbottommodal.h"
#include "ui/qwdatepickerdialog.h"
#include "ui/qwimageviewer.h"
#include "ui/qwradioalert.h"
#include "ui/qwsifirlamodal.h"
#include "ui/qwsnackbar.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QImageReader>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>

namespace {
// Awaits a route the way a caller does and keeps its value.
struct Bekleyen
{
    // Empty means "not answered yet", which is not the same as an answer of Json null. It has to
    // stay declared before gorev: a QCoro task starts running while gorev is being initialised and
    // could already write here, and a later default initialisation would wipe that value.
    std::optional<Json> sonuc;
    QCoro::Task<void> gorev;
    explicit Bekleyen(QwModalRoute *r) : gorev(bekle(r)) {}
    // The suspended coroutine writes through this, so a Bekleyen must stay where it is, neither
    // moved nor destroyed, until its route has answered.
    QCoro::Task<void> bekle(QwModalRoute *r) { sonuc = co_await r->sonucBekle(); }
};

// Runs up to the co_await within the call itself, so the wait is in place when the caller gets the
// task back. The flag is written through the pointer later and must outlive that wait.
QCoro::Task<void> kaybolunca(QwSnackBar *s, bool *bitti)
{
    co_await s->kaybolmasiniBekle();
    *bitti = true;
}

// Needs at least one route under the window, because constLast() may not be called on an empty
// list. The point (2, 2) is in the route's top left corner, which a centred card or a bottom sheet
// leaves free; a panel filling the route would take the click itself.
void disariTikla(QWidget *pencere)
{
    QTest::mouseClick(pencere->findChildren<QwModalRoute *>().constLast(), Qt::LeftButton, {}, QPoint(2, 2));
}
} // namespace

// The dialog windows answered through their own widgets: the buttons, the barrier,
// the lists, the calendar and the notices.
class DialogPencereTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
    // Routes are created with a bare new and opened on this window, where disariTikla() finds them
    // as its descendants. Qt's parent ownership then removes those still left when the window
    // goes.
    std::unique_ptr<QWidget> pencere;

private Q_SLOTS:
    // The environment comes first and the language is loaded before any widget asks for a text. If
    // the window is never exposed the QVERIFY fails here and Qt Test skips the test function,
    // rather than letting geometry checks run on an unshown window.
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        Static::dilDosyasiYukle("tr");
        pencere = std::make_unique<QWidget>();
        pencere->resize(480, 640);
        pencere->show();
        QVERIFY(QTest::qWaitForWindowExposed(pencere.get()));
    }
    void cleanup()
    {
        // The reverse of init(): the window takes its remaining children with it while the
        // environment they were built in still exists.
        pencere.reset();
        env.reset();
    }

    // The buttons column holds object names in the order the alert must list them. "evet" and
    // "hayir" share one pair of buttons, so the differing results can come only from the button
    // pressed.
    void alertButtonsYieldTheirValues_data()
    {
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("result");
        QTest::newRow("tamam") << false << "tamam" << QStringList{"tamam"} << true;
        QTest::newRow("evet") << true << "evet" << QStringList{"evet", "hayir"} << true;
        QTest::newRow("hayir") << true << "hayir" << QStringList{"evet", "hayir"} << false;
    }

    void alertButtonsYieldTheirValues()
    {
        QFETCH(bool, question);
        QFETCH(QString, press);
        QFETCH(QStringList, buttons);
        QFETCH(bool, result);
        // Each entry is an object name, a caption and the value the button answers with: {"hayir",
        // "Hayır", false} is found as "hayir" and yields false.
        std::vector<QwAlertDialog::Buton> b;
        if (question)
            b = {{"evet", "Evet", true}, {"hayir", "Hayır", false}};
        else
            b = {{"tamam", "Tamam", true}};
        auto *d = new QwAlertDialog(QStringLiteral("Uyarı"), QStringLiteral("Silinsin mi?"), nullptr, b);
        QVERIFY(d->open(pencere.get()));
        Bekleyen w(d);
        QStringList adlar;
        for (QPushButton *p : d->buttons())
            adlar << p->objectName();
        QCOMPARE(adlar, buttons);
        // The barrier does not close an alert, nor does Escape one without a cancelling
        // button (with one, Escape answers as it does).
        disariTikla(pencere.get());
        if (!question)
            QTest::keyClick(d, Qt::Key_Escape);
        // Checked before the button is pressed, so the answer compared further down cannot have
        // come from the barrier or from Escape.
        QVERIFY(!w.sonuc);
        QVERIFY(d->isVisible());
        QTest::mouseClick(d->button(press), Qt::LeftButton);
        QVERIFY(w.sonuc);
        QCOMPARE(*w.sonuc, Json(result));
        QVERIFY(!d->isVisible());
    }

    // An empty title must leave no label at all, not an empty one that would still take up space,
    // so both the accessor and a search by object name are tried. The extra widget has to end up
    // inside the alert and below the message.
    void alertWithoutTitleHasNoTitleLine()
    {
        auto *ek = new QLineEdit;
        auto *d = new QwAlertDialog(QString(), QStringLiteral("Gövde"), ek, {{"tamam", "Tamam", true}});
        QVERIFY(d->open(pencere.get()));
        QVERIFY(d->titleLabel() == nullptr);
        QVERIFY(d->findChild<QLabel *>("baslik") == nullptr);
        QCOMPARE(d->messageLabel()->text(), QStringLiteral("Gövde"));
        QVERIFY(d->isAncestorOf(ek));
        // geometry() is relative to a widget's parent, so this comparison means something only
        // while the field and the message share one.
        QVERIFY(ek->geometry().top() >= d->messageLabel()->geometry().bottom());
        d->kapat(true);
    }

    // 200 lines would need about 2000 pixels even at 10 pixels a line, against a window of 640, so
    // the panel has to stop growing and scroll.
    void tallBodyScrollsInsideTheWindow()
    {
        const QString uzun = QStringList(200, QStringLiteral("satır")).join('\n');
        auto *d = new QwAlertDialog(QStringLiteral("Uzun"), uzun, nullptr, {{"tamam", "Tamam", true}});
        QVERIFY(d->open(pencere.get()));
        QVERIFY(d->panel()->height() <= pencere->height());
        // Stricter than the height check above: a panel that is short enough but placed partly
        // beyond an edge fails here.
        QVERIFY(pencere->rect().contains(d->panel()->geometry()));
        QVERIFY(d->button("tamam")->isVisible());
        d->kapat(true);
    }

    // The constructor that takes widgets for title and body gives an alert that the barrier does
    // close, unlike the one built from texts. The dismissal counts as false, the value a refusing
    // button would give.
    void componentAlertIsDismissedOutsideWithFalse()
    {
        auto *d = new QwAlertDialog(new QLabel("Başlık"), new QLabel("Gövde"), {{"tamam", "Tamam", true}});
        QVERIFY(d->open(pencere.get()));
        Bekleyen w(d);
        disariTikla(pencere.get());
        QVERIFY(w.sonuc);
        QCOMPARE(*w.sonuc, Json(false));
    }

    void routeClosedFromOutsideStillAnswers()
    {
        // A navigator or the window closing the route resumes its caller with the
        // dismissal value; deleting it does too.
        auto *d = new QwAlertDialog(QStringLiteral("A"), QStringLiteral("B"), nullptr, {{"tamam", "Tamam", true}});
        QVERIFY(d->open(pencere.get()));
        Bekleyen w(d);
        // No event loop runs between closing and checking, here or after the delete below, so the
        // caller has to be resumed within the call itself.
        d->close();
        QVERIFY(w.sonuc);
        QCOMPARE(*w.sonuc, Json(false));

        auto *r = new QwRadioAlert(QStringLiteral("Seç"), Json::array());
        QVERIFY(r->open(pencere.get()));
        Bekleyen w2(r);
        // The answer must be given during destruction, and it is this route's own dismissal value:
        // -1 for a choice, where an alert gives false.
        delete r;
        QVERIFY(w2.sonuc);
        QCOMPARE(*w2.sonuc, Json(-1));
    }

    // Covers open() with a context that leads to no window: it returns false and the route is
    // already finished with its dismissal value, so a caller awaiting it later would not hang.
    void routeWithoutWindowAnswersAtOnce()
    {
        auto *d = new QwAlertDialog(QStringLiteral("A"), QStringLiteral("B"), nullptr, {{"tamam", "Tamam", true}});
        pencere->hide();
        QApplication::setActiveWindow(nullptr);
        QObject bosBaglam;
        // The case exists only when no window counts as active. Where one still does, the checks
        // are passed over and the route is just closed.
        if (QApplication::activeWindow() == nullptr) {
            QVERIFY(!d->open(&bosBaglam));
            QVERIFY(d->bitti());
            QCOMPARE(d->sonuc(), Json(false));
        } else {
            d->kapat(false);
        }
    }

    void radioChoice_data()
    {
        QTest::addColumn<int>("data"); // -100: none
        QTest::addColumn<int>("click"); // index of the line to click, -1 none
        QTest::addColumn<bool>("outside");
        QTest::addColumn<int>("result");
        // OK without a choice answers 0, or the given data if there is some, while leaving by the
        // barrier answers -1, so the two can be told apart.
        QTest::newRow("nothing chosen, no data") << -100 << -1 << false << 0;
        QTest::newRow("nothing chosen, data") << 7 << -1 << false << 7;
        QTest::newRow("second line") << -100 << 1 << false << 7;
        // The line with ID 7 is clicked first, and the answer is still -1: dismissing drops both
        // the new choice and the preset 3.
        QTest::newRow("click outside") << 3 << 1 << true << -1;
    }

    void radioChoice()
    {
        QFETCH(int, data);
        QFETCH(int, click);
        QFETCH(bool, outside);
        QFETCH(int, result);
        // The third row's ID "x" is not a number and must be left out, so three rows give two
        // lines.
        const Json rows = Json::parse(R"([{"ID":3,"NAME":"Nakit"},{"ID":7,"NAME":"Kredi kartı"},{"ID":"x","NAME":"Bozuk"}])");
        // -100 stands in for "no data" because a test column of type int cannot be empty; it
        // becomes nullopt here.
        auto *d = new QwRadioAlert(QStringLiteral("Ödeme"), rows, data == -100 ? std::nullopt : std::optional<int>(data));
        QVERIFY(d->open(pencere.get()));
        Bekleyen w(d);
        QCOMPARE(d->lines().size(), 2);
        QCOMPARE(d->lines()[0]->text(), QStringLiteral("Nakit"));
        if (click >= 0) {
            // Clicks near the left edge, since a radio button stretched wider than its caption
            // reacts only over its indicator and text and a click in the middle could miss. The 1
            // - click below names the other line and works only with exactly two.
            QTest::mouseClick(d->lines()[click], Qt::LeftButton, {}, QPoint(8, d->lines()[click]->height() / 2));
            QVERIFY(d->lines()[click]->isChecked());
            QVERIFY(!d->lines()[1 - click]->isChecked());
        }
        if (outside)
            disariTikla(pencere.get());
        else
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        QVERIFY(w.sonuc);
        QCOMPARE(*w.sonuc, Json(result));
    }

    // The display field is passed before the key field. The second row's key is the text "2", yet
    // it must match the preset number 2 and come back as a number.
    void radioReadsGivenKeyAndField()
    {
        const Json rows = Json::parse(R"([{"NR":1,"AD":"Merkez"},{"NR":"2","AD":"Şube"}])");
        auto *d = new QwRadioAlert(QStringLiteral("Depo"), rows, 2, QStringLiteral("AD"), QStringLiteral("NR"));
        QVERIFY(d->open(pencere.get()));
        Bekleyen w(d);
        QCOMPARE(d->lines().size(), 2);
        QCOMPARE(d->lines()[1]->text(), QStringLiteral("Şube"));
        QVERIFY(d->lines()[1]->isChecked());
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
        QCOMPARE(*w.sonuc, Json(2));
    }

    void snackBarReplacesAndLeaves()
    {
        // With 60000 ms this notice cannot run out during the test, so its end has to come from
        // the second one replacing it.
        auto *a = new QwSnackBar(QStringLiteral("Kaydedildi"), QStringLiteral("Belge 12"), 60000, Qt::green, pencere.get());
        a->goster();
        QCOMPARE(QwSnackBar::gosterilen(), a);
        QVERIFY(a->hasMessageLine());
        QVERIFY(a->messageLabel()->isVisible());
        QPointer<QwSnackBar> ilk(a);
        bool ilkBitti = false;
        auto g = kaybolunca(a, &ilkBitti);

        // Nothing before the first QTRY_VERIFY runs the event loop, so the 30 ms timer cannot fire
        // while the layout and colour are being checked.
        auto *b = new QwSnackBar(QStringLiteral("Reddedildi"), QString(), 30, Qt::red, pencere.get());
        b->goster();
        QVERIFY(ilkBitti);
        QCOMPARE(QwSnackBar::gosterilen(), b);
        QVERIFY(!b->hasMessageLine());
        QVERIFY(!b->messageLabel()->isVisible());
        QVERIFY(b->divider()->isVisible());
        QVERIFY(b->geometry().bottom() < pencere->height() && b->geometry().top() > pencere->height() / 2);
        // Samples the middle of the notice 3 pixels above its lower edge, where the colour given
        // to the constructor must show.
        QCOMPARE(b->grab().toImage().pixelColor(b->width() / 2, b->height() - 3), QColor(Qt::red));
        // It leaves by itself after its time.
        QTRY_VERIFY(QwSnackBar::gosterilen() == nullptr);
        QTRY_VERIFY(ilk.isNull());
    }

    // 60 words of 7 letters with 59 spaces make 479 characters, too many for either label. The
    // title must be cut to one line and the message to two, hence a single line break, each ending
    // in an ellipsis (U+2026).
    void snackBarCutsLongTexts()
    {
        const QString uzun = QStringList(60, QStringLiteral("uzunca")).join(' ');
        auto *s = new QwSnackBar(uzun, uzun, 60000, Qt::blue, pencere.get());
        s->goster();
        QVERIFY(!s->titleLabel()->text().contains('\n'));
        QVERIFY(s->titleLabel()->text().endsWith(QChar(0x2026)));
        QCOMPARE(s->messageLabel()->text().count('\n'), 1);
        QVERIFY(s->messageLabel()->text().endsWith(QChar(0x2026)));
        s->kaldir();
    }

    void snackBarSwipedAway()
    {
        auto *s = new QwSnackBar(QStringLiteral("Bilgi"), QString(), 60000, Qt::blue, pencere.get());
        s->goster();
        const QPoint bas(20, s->height() / 2);
        QTest::mousePress(s, Qt::LeftButton, {}, bas);
        // Built by hand so that it reports the left button as held down during the move, which is
        // what makes it a drag; it covers half the notice's width.
        QMouseEvent hareket(QEvent::MouseMove, QPointF(bas + QPoint(s->width() / 2, 0)),
                            s->mapToGlobal(QPointF(bas + QPoint(s->width() / 2, 0))), Qt::NoButton,
                            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s, &hareket);
        // The release is back at the starting point, so the swipe has to be judged by the move and
        // not by where the button was let go.
        QTest::mouseRelease(s, Qt::LeftButton, {}, bas);
        QVERIFY(s->kalkti());
        QVERIFY(QwSnackBar::gosterilen() == nullptr);
    }

    void datePickerRangeAndAnswers()
    {
        auto *d = new QwDatePickerDialog;
        QVERIFY(d->open(pencere.get()));
        QCOMPARE(d->calendar()->minimumDate(), QDate(2015, 1, 1));
        QCOMPARE(d->calendar()->maximumDate(), QDate(2101, 1, 1));
        QCOMPARE(d->calendar()->selectedDate(), QDate::currentDate());
        QCOMPARE(d->headerLabel()->text(), Static::getLangData("tarih_seciniz"));
        QCOMPARE(d->selectButton()->text(), Static::getLangData("sec"));
        // A day before the range is not refused but pulled to its first day: 2014-06-01 becomes
        // 2015-01-01.
        d->calendar()->setSelectedDate(QDate(2014, 6, 1));
        QCOMPARE(d->calendar()->selectedDate(), QDate(2015, 1, 1));
        Bekleyen w(d);
        // Typed: the hint is empty; a day out of range is not taken.
        QTest::mouseClick(d->modeButton(), Qt::LeftButton);
        QVERIFY(d->textEntry()->isVisible());
        QVERIFY(d->textEntry()->placeholderText().isEmpty());
        // Entries are read as day.month.year, so this is one day past the maximum of 1 January
        // 2101. Select must leave the dialog waiting, and the same dialog then takes a leap day
        // and answers in year-month-day form.
        d->textEntry()->setText(QStringLiteral("02.01.2101"));
        QTest::mouseClick(d->selectButton(), Qt::LeftButton);
        QVERIFY(!w.sonuc);
        d->textEntry()->setText(QStringLiteral("29.02.2024"));
        QTest::mouseClick(d->selectButton(), Qt::LeftButton);
        QVERIFY(w.sonuc);
        QCOMPARE(*w.sonuc, Json("2024-02-29"));

        auto *e = new QwDatePickerDialog;
        QVERIFY(e->open(pencere.get()));
        Bekleyen w2(e);
        QTest::mouseClick(e->cancelButton(), Qt::LeftButton);
        // Cancelling gives a filled optional that holds null; an empty one would mean the caller
        // is still waiting.
        QVERIFY(w2.sonuc && w2.sonuc->is_null());
    }

    // The result column is Json text to be parsed, and an empty text means that no answer may
    // arrive.
    void bottomSheetConfirmOrDismiss_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("result");
        QTest::newRow("check mark") << "onay" << "true";
        QTest::newRow("outside") << "disari" << "null";
        QTest::newRow("dragged down") << "surukle" << "null";
        QTest::newRow("short drag stays") << "kisa" << "";
    }

    void bottomSheetConfirmOrDismiss()
    {
        QFETCH(QString, how);
        QFETCH(QString, result);
        auto *icerik = new QLineEdit;
        auto *d = new QwBottomModal(icerik, new QLabel("F"), QStringLiteral("Filtre"));
        QVERIFY(d->open(pencere.get()));
        Bekleyen w(d);
        // QRect::bottom() is top + height - 1, so a sheet resting on the lower edge of a 640 pixel
        // window ends at 639.
        QCOMPARE(d->panel()->geometry().bottom(), pencere->height() - 1);
        QVERIFY(d->panel()->geometry().top() > 0);
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("Filtre"));
        if (how == "onay") {
            QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        } else if (how == "disari") {
            disariTikla(pencere.get());
        } else {
            // Measured from the sheet's own threshold so that the long drag stays beyond it if the
            // constant changes; the 10 pixel drag needs that threshold to stay larger than 10. No
            // move is sent, so the release position alone must carry the distance.
            const int dy = how == "surukle" ? QwBottomModal::kapatmaMesafesi + 40 : 10;
            const QPoint p = d->handle()->rect().center();
            QTest::mousePress(d->handle(), Qt::LeftButton, {}, p);
            QTest::mouseRelease(d->handle(), Qt::LeftButton, {}, p + QPoint(0, dy));
        }
        if (result.isEmpty()) {
            QVERIFY(!w.sonuc);
            d->kapat(Json());
        } else {
            QVERIFY(w.sonuc);
            QCOMPARE(*w.sonuc, Json::parse(result.toStdString()));
        }
    }

    void imageViewerClosesOnAnyClick_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("close button") << "kapat";
        QTest::newRow("picture") << "resim";
        QTest::newRow("empty part") << "bos";
    }

    // Three pictures of 300 by 200 are laid out with a gap of 144, so neighbouring left edges are
    // 444 apart. The viewer fills the window and therefore has no outside to click; every click
    // must close it, and only the fact of an answer is checked, not its value.
    void imageViewerClosesOnAnyClick()
    {
        QFETCH(QString, where);
        QList<QWidget *> resimler;
        for (int i = 0; i < 3; ++i) {
            auto *l = new QLabel(QString::number(i));
            l->setFixedSize(300, 200);
            resimler << l;
        }
        auto *d = new QwImageViewer(resimler, 144);
        QVERIFY(d->open(pencere.get()));
        Bekleyen w(d);
        QCOMPARE(d->panel()->geometry(), pencere->rect());
        QCOMPARE(resimler[1]->x() - resimler[0]->x(), 300 + 144);
        QVERIFY(d->closeButton()->geometry().right() > pencere->width() - 60);
        QVERIFY(d->closeButton()->geometry().top() < 60);
        if (where == "kapat")
            QTest::mouseClick(d->closeButton(), Qt::LeftButton);
        else if (where == "resim")
            QTest::mouseClick(resimler[0], Qt::LeftButton);
        else
            QTest::mouseClick(d->panel(), Qt::LeftButton, {}, QPoint(5, pencere->height() - 5));
        QVERIFY(w.sonuc);
    }

    void progressCardCannotBeDismissed()
    {
        const Json rows = Json::parse(R"([{"TAMAMLANDI":0,"ADI":"Stoklar","KOD":"urun"},{"TAMAMLANDI":1,"ADI":"Cariler","KOD":"cari"}])");
        QList<std::pair<QString, int>> kurulan;
        // Records the ADI and TAMAMLANDI of each row in the order they are asked for. It captures
        // kurulan by reference, so the card may call it only while this test function is running.
        auto *m = new QwSifirlaModal(rows, [&](const QString &a, int t) {
            kurulan << std::pair{a, t};
            return new QLabel(a);
        });
        QVERIFY(m->open(pencere.get()));
        Bekleyen w(m);
        // 250 by 400 centred in 480 by 640 leaves margins of 115 and 120. Neither the barrier nor
        // Escape may end the card; the code that opened it calls kapat().
        QCOMPARE(m->panel()->size(), QSize(250, 400));
        QCOMPARE(m->panel()->geometry().center(), pencere->rect().center());
        QCOMPARE(kurulan, (QList<std::pair<QString, int>>{{"Stoklar", 0}, {"Cariler", 1}}));
        disariTikla(pencere.get());
        QTest::keyClick(m, Qt::Key_Escape);
        QVERIFY(!w.sonuc);
        m->kapat(Json());
        QVERIFY(w.sonuc);
    }

    void loadingAnimationIsALoopingPicture()
    {
        QMovie film(QStringLiteral(":/assets/img/loading/lumar-loading-gif.gif"));
        QVERIFY(film.isValid());
        QVERIFY(film.frameCount() > 1);
        // QMovie reports -1 for an animation that repeats endlessly.
        QCOMPARE(film.loopCount(), -1);
        QImageReader okuyucu(QStringLiteral(":/assets/img/loading/lumar-loading-gif.gif"));
        int kare = 0;
        QSet<QRgb> ortalar;
        // Each read() moves on to the next frame and a null image ends the loop, so kare counts
        // the frames that really decode. One pixel per frame, 10 from the right edge at half
        // height, goes into the set, and more than one distinct colour proves the frames differ.
        for (QImage im = okuyucu.read(); !im.isNull(); im = okuyucu.read(), ++kare)
            ortalar.insert(im.pixel(im.width() - 10, im.height() / 2));
        QCOMPARE(kare, film.frameCount());
        QVERIFY(ortalar.size() > 1); // the picture moves
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
QEV_TEST_CLASS(DialogPencereTest)
#include "dialogpenceretest.moc"
