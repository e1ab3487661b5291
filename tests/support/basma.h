#pragma once
// A press as a person's press lands: on a control drawn in a shown window, at its place,
// when nothing covers it. A control that is hidden, disabled, covered by another or outside
// its window's sight cannot be pressed, and the press says why (empty: pressed).
//   QCOMPARE(Basma::bas(kaydetDugmesi), QString());
//   QCOMPARE(Basma::yaz(aramaAlani, "KALEM"), QString());
#include "tablotiklama.h"
#include "ui/qevtabbar.h"
#include "ui/qwselectbox.h"
#include "ui/qwslidablelistview.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

namespace Basma {

// Lets the posted events run, the widgets a page let go of deleted with them (as the
// window's loop does between two presses); a control looked up after this is one drawn.
inline void dinlen()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The control of a kind and name under `kok` as drawn now: looked up once the widgets a
// page let go of are gone, so a page that drew the control anew gives the new one.
template <class T>
T *bul(QObject *kok, const QString &ad)
{
    dinlen();
    return kok ? kok->findChild<T *>(ad) : nullptr;
}

// The button under `kok` that reads the text, as drawn now (a button a page names only by
// its text).
inline QAbstractButton *dugme(QObject *kok, const QString &metin)
{
    dinlen();
    if (kok)
        for (QAbstractButton *b : kok->findChildren<QAbstractButton *>())
            if (b->text() == metin)
                return b;
    return nullptr;
}

// A person scrolls a control into sight before pressing it, when the place to press is out
// of sight (and only then: a scroll closes an open sliding row).
inline void gorunureGetir(QWidget *k, QPoint yer)
{
    for (QWidget *u = k->parentWidget(); u; u = u->parentWidget())
        if (auto *sa = qobject_cast<QScrollArea *>(u))
            if (!sa->viewport()->rect().contains(k->mapTo(sa->viewport(), yer)))
                sa->ensureWidgetVisible(k, 4, 4);
    QCoreApplication::processEvents();
}

// Why a person could not reach the control at the point (in the control's coordinates):
// empty when the press lands on it.
inline QString erisilemez(QWidget *kontrol, QPoint yer)
{
    QPointer<QWidget> k(kontrol);
    if (!k)
        return QStringLiteral("no control");
    dinlen();
    if (!k)
        return QStringLiteral("the control was let go of (the page drew it anew)");
    QWidget *pencere = k->window();
    if (!pencere->isVisible())
        return QStringLiteral("the window of %1 is not shown").arg(k->objectName());
    if (!k->isVisibleTo(pencere) || !k->isVisible())
        return QStringLiteral("%1 (%2) is hidden").arg(k->objectName(), QString::fromLatin1(k->metaObject()->className()));
    if (!k->isEnabled())
        return QStringLiteral("%1 (%2) is disabled").arg(k->objectName(), QString::fromLatin1(k->metaObject()->className()));
    gorunureGetir(k, yer);
    if (!k)
        return QStringLiteral("the control was let go of while scrolled to");
    if (!k->isVisible())
        return QStringLiteral("%1 (%2) is hidden once scrolled to").arg(k->objectName(), QString::fromLatin1(k->metaObject()->className()));
    const QPoint pencerede = k->mapTo(pencere, yer);
    QWidget *isabet = pencere->childAt(pencerede);
    if (isabet != k && !k->isAncestorOf(isabet)) {
        // The covering widget with its parents, to tell an overlay from a clipping view.
        QStringList zincir;
        for (QWidget *u = isabet; u && u != pencere; u = u->parentWidget())
            zincir << QStringLiteral("%1(%2)").arg(u->objectName(), QString::fromLatin1(u->metaObject()->className()));
        return QStringLiteral("%1 (%2) is covered by %3 at %4,%5 of the %6x%7 window")
            .arg(k->objectName(), QString::fromLatin1(k->metaObject()->className()),
                 zincir.isEmpty() ? QStringLiteral("nothing") : zincir.join(QStringLiteral(" < ")))
            .arg(pencerede.x())
            .arg(pencerede.y())
            .arg(pencere->width())
            .arg(pencere->height());
    }
    return {};
}

// A row of a sliding list dragged with the mouse, by half its width, to open its end side
// (`son`) or its start side.
inline QString kaydir(QwSlidableListView *s, bool son)
{
    dinlen();
    QWidget *k = s ? s->child() : nullptr;
    const QPoint orta = k ? k->rect().center() : QPoint();
    if (k && !s->isHidden())
        gorunureGetir(k, orta);
    if (QString neden = erisilemez(k, orta); !neden.isEmpty())
        return neden;
    QWidget *pencere = k->window();
    QPointer<QWidget> hedef = pencere->childAt(k->mapTo(pencere, orta));
    const QPoint baslangic = k->mapToGlobal(orta);
    const int dx = (son ? -1 : 1) * s->width() / 2;
    QTest::mousePress(hedef, Qt::LeftButton, {}, hedef->mapFromGlobal(baslangic));
    for (int adim = 1; adim <= 4 && hedef; ++adim)
        QTest::mouseMove(hedef, hedef->mapFromGlobal(baslangic + QPoint(dx * adim / 4, 0)));
    if (hedef)
        QTest::mouseRelease(hedef, Qt::LeftButton, {}, hedef->mapFromGlobal(baslangic + QPoint(dx, 0)));
    QCoreApplication::processEvents();
    if (s->acikTaraf() != (son ? QwSlidableListView::Taraf::Son : QwSlidableListView::Taraf::Bas))
        return QStringLiteral("the row does not slide open");
    return {};
}

// A left click where a person clicks the control (a check box on its box and text, another
// control in its middle), on the widget found there. An action button of a sliding row is
// reached as a person reaches it: the row dragged open first.
inline QString bas(QWidget *k)
{
    QPointer<QWidget> g(k);
    dinlen();
    if (!g)
        return k ? QStringLiteral("the control was let go of (the page drew it anew)") : QStringLiteral("no control");
    for (QWidget *u = k ? k->parentWidget() : nullptr; u; u = u->parentWidget())
        if (auto *s = qobject_cast<QwSlidableListView *>(u)) {
            auto *d = qobject_cast<QPushButton *>(k);
            const bool son = d && s->endButtons().contains(d), basta = d && s->startButtons().contains(d);
            const auto taraf = son ? QwSlidableListView::Taraf::Son : QwSlidableListView::Taraf::Bas;
            if ((son || basta) && s->acikTaraf() != taraf)
                if (QString neden = kaydir(s, son); !neden.isEmpty())
                    return neden;
            break;
        }
    // The place is read once the page has laid out what it drew last.
    dinlen();
    if (!g)
        return QStringLiteral("control gone");
    const QPoint yer = TabloTiklama::tiklamaYeri(k);
    if (QString neden = erisilemez(k, yer); !neden.isEmpty())
        return neden;
    if (!g)
        return QStringLiteral("control gone");
    QWidget *pencere = k->window();
    QWidget *isabet = pencere->childAt(k->mapTo(pencere, yer));
    QTest::mouseClick(isabet, Qt::LeftButton, {}, isabet->mapFrom(pencere, k->mapTo(pencere, yer)));
    return {};
}

// Clicks into a field, selects what stands there and types the text as keys.
inline QString yaz(QWidget *alan, const QString &metin)
{
    if (QString neden = bas(alan); !neden.isEmpty())
        return neden;
    if (QApplication::activeWindow() != alan->window())
        return QStringLiteral("the window of %1 is not the active one: it takes no keys").arg(alan->objectName());
    QWidget *odak = QApplication::focusWidget();
    if (!odak || (odak != alan && !alan->isAncestorOf(odak)))
        return QStringLiteral("%1 does not take the focus when clicked").arg(alan->objectName());
    QTest::keyClick(odak, Qt::Key_A, Qt::ControlModifier);
    if (metin.isEmpty())
        QTest::keyClick(odak, Qt::Key_Backspace);
    else
        QTest::keyClicks(odak, metin);
    return {};
}

// A choice of a select box as a person makes it: the box pressed, then the line of the
// sheet it opens.
inline QString sec(QwSelectBox *kutu, int satir)
{
    if (QString neden = bas(kutu); !neden.isEmpty())
        return neden;
    QPointer<QwSelectBox> k(kutu);
    if (!QTest::qWaitFor([&] { return !k || (k->sheet() && k->sheet()->isVisible()); }) || !k)
        return QStringLiteral("the box opens no sheet");
    QwSelectBoxSheet *sayfa = k->sheet();
    if (satir < 0 || satir >= sayfa->lines().size())
        return QStringLiteral("the sheet has %1 lines").arg(sayfa->lines().size());
    return bas(sayfa->lines()[satir]);
}

// The line of a select box's sheet that reads the text.
inline QString sec(QwSelectBox *kutu, const QString &metin)
{
    if (QString neden = bas(kutu); !neden.isEmpty())
        return neden;
    QPointer<QwSelectBox> k(kutu);
    if (!QTest::qWaitFor([&] { return !k || (k->sheet() && k->sheet()->isVisible()); }) || !k)
        return QStringLiteral("the box opens no sheet");
    QStringList okunan;
    for (QRadioButton *r : k->sheet()->lines()) {
        if (r->text() == metin)
            return bas(r);
        okunan << r->text();
    }
    return QStringLiteral("no line %1 among %2").arg(metin, okunan.join(QLatin1Char('|')));
}

// A line of a drop-down box chosen as a person chooses it: the box clicked open, the line
// reached with the arrows from the top, Enter.
inline QString sec(QComboBox *kutu, int satir)
{
    if (QString neden = bas(kutu); !neden.isEmpty())
        return neden;
    QPointer<QComboBox> k(kutu);
    if (!QTest::qWaitFor([&] { return !k || k->view()->isVisible(); }) || !k)
        return QStringLiteral("the box opens no list");
    if (satir < 0 || satir >= k->count())
        return QStringLiteral("the box has %1 lines").arg(k->count());
    QAbstractItemView *v = k->view();
    QTest::keyClick(v, Qt::Key_Home);
    for (int i = 0; i < satir; ++i)
        QTest::keyClick(v, Qt::Key_Down);
    QTest::keyClick(v, Qt::Key_Return);
    if (k && k->view()->isVisible())
        return QStringLiteral("the list stays open");
    return {};
}

// A tab pressed where it is drawn.
inline QString sekme(QTabBar *cubuk, int sira)
{
    if (!cubuk)
        return QStringLiteral("no tab bar");
    dinlen();
    if (sira < 0 || sira >= cubuk->count())
        return QStringLiteral("the bar has %1 tabs").arg(cubuk->count());
    const QPoint yer = cubuk->tabRect(sira).center();
    if (QString neden = erisilemez(cubuk, yer); !neden.isEmpty())
        return neden;
    if (!cubuk->isTabEnabled(sira) || !cubuk->isTabVisible(sira))
        return QStringLiteral("tab %1 cannot be pressed").arg(sira);
    QTest::mouseClick(cubuk, Qt::LeftButton, {}, yer);
    return {};
}

inline QString sekme(QTabWidget *sekmeler, int sira) { return sekmeler ? sekme(sekmeler->tabBar(), sira) : QStringLiteral("no tabs"); }
inline QString sekme(QevTabBar *sekmeler, int sira)
{
    if (!sekmeler)
        return QStringLiteral("no tabs");
    if (sira < 0 || sira >= sekmeler->tabButtons().size())
        return QStringLiteral("the strip has %1 tabs").arg(sekmeler->tabButtons().size());
    return bas(sekmeler->tabButtons()[sira]);
}

} // namespace Basma
