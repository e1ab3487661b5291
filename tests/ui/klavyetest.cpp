/*
 * Sends keys and clicks to widgets inside a QwNavigator and checks the answer, page count or text
 * they lead to. Each test gets a new navigator with a blank first page, attached to the global
 * navigatorKey() and detached again before it is destroyed. Dialogs are opened through QwDialogs
 * and their tasks kept in a KlavyeSonucu, while KlavyeSayfasi closes its route with the name of
 * the pressed button, so the answer tells which button a key reached. The field and row tests work
 * directly on the first page.
 */
#include "basma.h"
#include "classes/qevnavigatorkey.h"
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "qevtestregistry.h"
#include "ui/qwdialogs.h"
#include "ui/qwinputfield.h"
#include "ui/qwnavigator.h"
#include "ui/qwradioalert.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtextcontroller.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace {
// Takes over a task that is already running and keeps its value. deger is declared before gorev
// because the waiting coroutine starts while gorev is being initialised and may store a value at
// once.
template<typename T>
struct KlavyeSonucu
{
    std::optional<T> deger;
    QCoro::Task<void> gorev;
    explicit KlavyeSonucu(QCoro::Task<T> t) : gorev(bekle(std::move(t))) {}
    // The task is taken by value so that it lives in the coroutine's own frame; a reference would
    // dangle as soon as the constructor returned.
    QCoro::Task<void> bekle(QCoro::Task<T> t) { deger = co_await std::move(t); }
};

// A page as the line windows build theirs: a back arrow, a ✓ that is the default
// action, and a one-line field.
struct KlavyeSayfasi : QWidget
{
    // Stays null when the page is built without a back arrow, which is the case where Escape has
    // no button to press.
    QToolButton *geri = nullptr;
    QToolButton *onay = nullptr;
    QwInputField *alan = nullptr;
    QStringList basilan;
    explicit KlavyeSayfasi(bool geriVar)
    {
        setMinimumSize(300, 300);
        auto *v = new QVBoxLayout(this);
        if (geriVar) {
            geri = new QToolButton;
            geri->setObjectName(QStringLiteral("geriButonu"));
            geri->setText(QStringLiteral("<"));
            connect(geri, &QToolButton::clicked, this, [this] {
                basilan << QStringLiteral("geri");
                // of() is checked for null, so a press on a page with no route around it is only
                // recorded in basilan.
                if (QwModalRoute *r = QwModalRoute::of(this))
                    r->kapat(Json("geri"));
            });
            v->addWidget(geri);
        }
        onay = new QToolButton;
        onay->setText(QStringLiteral("✓"));
        // The test row that expects "onay" from Enter in the field rests on this mark, as the ✓
        // itself does not have the focus there.
        QwModalRoute::varsayilanYap(onay);
        connect(onay, &QToolButton::clicked, this, [this] {
            basilan << QStringLiteral("onay");
            if (QwModalRoute *r = QwModalRoute::of(this))
                r->kapat(Json("onay"));
        });
        v->addWidget(onay);
        QwInputField::Secenekler s;
        s.controller = new QwTextController(QString(), this);
        alan = new QwInputField(s);
        v->addWidget(alan);
    }
};
} // namespace

// The keyboard over the kit's dialogs, pages and rows: Enter is the default action and
// Escape goes back, wherever the focus is; a click anywhere in a framed field puts the
// typing there; a row's sideways actions are in its context menu.
class KlavyeTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<QwNavigator> nav;
    // Set anew by init() and to be used only until cleanup(). The tests pass it as the context for
    // dialogs and as the parent of widgets.
    QWidget *anaSayfa = nullptr;

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<QevTestEnvironment>();
        Static::dilDosyasiYukle("tr");
        nav = std::make_unique<QwNavigator>();
        anaSayfa = new QWidget;
        nav->setRootPage(anaSayfa);
        nav->resize(480, 720);
        nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(nav.get()));
        // Attached only once the window is exposed, so whatever goes through the key finds a shown
        // navigator.
        navigatorKey().attach(nav.get());
    }
    void cleanup()
    {
        // Has to come before the reset, or the global key would go on pointing to a destroyed
        // navigator.
        navigatorKey().detach(nav.get());
        nav.reset();
        env.reset();
    }

    void choiceAnswersEnterAndEscape_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter: the chosen row") << int(Qt::Key_Return) << 5;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 5;
        QTest::newRow("Escape: nothing chosen") << int(Qt::Key_Escape) << -1;
    }
    void choiceAnswersEnterAndEscape()
    {
        QFETCH(int, key);
        QFETCH(int, result);
        QwDialogs d;
        KlavyeSonucu<int> s(d.showRadioAlert(anaSayfa, QString::fromUtf8("İşlem"),
                                             Json::parse(R"([{"ID":4,"NAME":"Merkez"},{"ID":5,"NAME":"Şube"}])")));
        QwRadioAlert *r = nav->findChild<QwRadioAlert *>();
        QVERIFY(r);
        QCOMPARE(Basma::bas(r->lines()[1]), QString());
        // Choosing a line must not answer by itself; only the key that follows does.
        QVERIFY(!s.deger);
        QTest::keyClick(r->lines()[1], Qt::Key(key));
        QCOMPARE(s.deger, std::optional<int>(result));
    }

    // Results are Json text: "\"geri\"" parses to the string a button passes to kapat(), and
    // "null" to the value of a page left without one.
    void pageInModalKeys_data()
    {
        QTest::addColumn<bool>("geriVar");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("result");
        QTest::newRow("Enter in the field: the default action") << true << int(Qt::Key_Return) << "\"onay\"";
        QTest::newRow("Escape: the back arrow") << true << int(Qt::Key_Escape) << "\"geri\"";
        QTest::newRow("Escape without a back arrow: left as a page") << false << int(Qt::Key_Escape) << "null";
    }
    void pageInModalKeys()
    {
        QFETCH(bool, geriVar);
        QFETCH(int, key);
        QFETCH(QString, result);
        QwDialogs d;
        auto *sayfa = new KlavyeSayfasi(geriVar);
        // Not closed by a click outside, as the line windows are.
        KlavyeSonucu<Json> s(d.showPageInModal(anaSayfa, sayfa, false, true));
        auto *satir = sayfa->alan->findChild<QLineEdit *>();
        QVERIFY(satir);
        satir->setFocus();
        // Typing first leaves the field in the middle of an edit, the state in which it might keep
        // Enter or Escape to itself.
        QTest::keyClicks(satir, QStringLiteral("12"));
        QTest::keyClick(satir, Qt::Key(key));
        QVERIFY(s.deger);
        QCOMPARE(*s.deger, Json::parse(result.toStdString()));
    }

    void escapeOnAPushedPageGoesBack()
    {
        auto *sayfa = new KlavyeSayfasi(true);
        bool geriBasildi = false;
        // The page's own back arrow decides (here: it pops).
        QObject::disconnect(sayfa->geri, nullptr, sayfa, nullptr);
        // Replaces the handler from the page's constructor, whose connection was cut just above,
        // so the pop can come only from here. The lambda refers to locals and must not fire after
        // the test returns.
        connect(sayfa->geri, &QToolButton::clicked, sayfa, [&] {
            geriBasildi = true;
            nav->pop();
        });
        [[maybe_unused]] auto t = nav->push(sayfa);
        // The first page and the pushed one make 2. Escape is then sent to the ✓, and the flag
        // shows that it went through the arrow rather than popping the page directly.
        QCOMPARE(nav->pageCount(), 2);
        QTest::keyClick(sayfa->onay, Qt::Key_Escape);
        QVERIFY(geriBasildi);
        QCOMPARE(nav->pageCount(), 1);
        // A page without one is popped; the first page stays.
        auto *ikinci = new QLabel(QStringLiteral("detay"));
        // A QLabel accepts no focus by default, and the setFocus() below would do nothing without
        // this.
        ikinci->setFocusPolicy(Qt::StrongFocus);
        [[maybe_unused]] auto t2 = nav->push(ikinci);
        ikinci->setFocus();
        QTest::keyClick(ikinci, Qt::Key_Escape);
        QCOMPARE(nav->pageCount(), 1);
        QTest::keyClick(nav.get(), Qt::Key_Escape);
        QCOMPARE(nav->topPage(), anaSayfa);
    }

    void clickInAFramedFieldTypesThere()
    {
        QwInputField::Secenekler s;
        s.controller = new QwTextController(QString(), anaSayfa);
        s.labeltext = QStringLiteral("Açıklama");
        QwInputBorder cerceve;
        cerceve.tur = QwInputBorder::Tur::Cerceve;
        s.border = cerceve;
        auto *alan = new QwInputField(s, anaSayfa);
        auto *baska = new QLineEdit(anaSayfa);
        alan->setGeometry(10, 10, 300, 80);
        baska->setGeometry(10, 120, 300, 30);
        alan->show();
        baska->show();
        baska->setFocus();
        QWidget *kutu = alan->findChild<QWidget *>(QStringLiteral("qwGirdiKutusu"));
        QVERIFY(kutu);
        auto *satir = alan->findChild<QLineEdit *>();
        // A point of the box outside its text line: its padding near the frame.
        QPoint yer(kutu->width() - 3, kutu->height() - 3);
        // Converts the point from the box to the coordinates of the line's parent, the ones
        // geometry() uses. It makes sure that the click really misses the line; otherwise the line
        // would take the focus by itself and the test would prove nothing.
        QVERIFY(!satir->geometry().contains(satir->parentWidget()->mapFrom(kutu, yer)));
        QTest::mouseClick(kutu, Qt::LeftButton, {}, yer);
        QTRY_VERIFY(satir->hasFocus());
        // Types into whatever has the focus instead of naming the line, so a misplaced focus shows
        // up as text in the other field.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        QCOMPARE(s.controller->text(), QStringLiteral("abc"));
        QVERIFY(baska->text().isEmpty());
    }

    // One action from each side must give a menu of two, the start action first, so index 1 is
    // "fiyat". Its choice hands over the whole row and the action's id, not the caption
    // "Fiyatlar".
    void rowActionsInTheContextMenu()
    {
        QwSlidableListView::Secenekler s;
        s.rows = {Json{{"ID", 3}}};
        s.child = new QLabel(QStringLiteral("Satır"));
        s.startActions << QwSlidableAction{QStringLiteral("detay"), QStringLiteral("Detay"), QIcon(), Qt::blue};
        s.endActions << QwSlidableAction{QStringLiteral("fiyat"), QStringLiteral("Fiyatlar"), QIcon(), Qt::red};
        QString secilen;
        Json satir;
        s.onButton = [&](const Json &r, const QString &id) {
            satir = r;
            secilen = id;
        };
        auto *liste = new QwSlidableListView(s, anaSayfa);
        liste->setGeometry(0, 0, 400, 60);
        liste->show();
        QContextMenuEvent sag(QContextMenuEvent::Mouse, QPoint(20, 20), liste->mapToGlobal(QPoint(20, 20)));
        // Sent to the row's child, as a right click on its content would be, so the list must pick
        // the event up from there.
        QApplication::sendEvent(liste->child(), &sag);
        QMenu *menu = nullptr;
        // The menu may appear only once the event loop runs, so each retry looks it up again and a
        // null pointer is never asked for its visibility.
        QTRY_VERIFY((menu = liste->findChild<QMenu *>(QStringLiteral("satirEylemleri"))) && menu->isVisible());
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions()[1]->text(), QStringLiteral("Fiyatlar"));
        menu->actions()[1]->trigger();
        QCOMPARE(secilen, QStringLiteral("fiyat"));
        QCOMPARE(satir, (Json{{"ID", 3}}));
    }
};

// As the class and its slots are defined in this .cpp file, its moc output has to be included
// below.
QEV_TEST_CLASS(KlavyeTest)
#include "klavyetest.moc"
