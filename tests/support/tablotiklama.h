#pragma once
// Clicks in a table view as a person's click lands: on the view's viewport, at a cell or at
// a control standing in a cell (the advanced table's live components), and the control
// found for the keyboard.
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>

namespace TabloTiklama {

// The component standing in a cell of the view (null: none), after the view has settled.
// A page that draws its table anew while the events run leaves no view: null, so that a
// waiting check asks again with the new one.
inline QWidget *hucre(QTableView *gorunum, int row, int column)
{
    QPointer<QTableView> v(gorunum);
    QCoreApplication::processEvents();
    if (!v)
        return nullptr;
    QWidget *vp = v->viewport();
    const QRect r = v->visualRect(v->model()->index(row, column));
    QWidget *w = vp->childAt(r.center());
    while (w && w->parentWidget() != vp)
        w = w->parentWidget();
    return w;
}

// A control of a kind (and a name, when given) in a cell's component.
template <class T>
T *kontrol(QTableView *v, int row, int column, const QString &ad = {})
{
    QWidget *h = hucre(v, row, column);
    if (!h)
        return nullptr;
    if (auto *t = qobject_cast<T *>(h); t && (ad.isEmpty() || h->objectName() == ad))
        return t;
    return h->findChild<T *>(ad);
}

// The text of a control of a kind in a cell, read at once after the view has settled (empty:
// no such control, or no view any more), for a check that waits for the text to come.
template <class T>
QString kontrolMetni(QTableView *v, int row, int column, const QString &ad = {})
{
    T *k = kontrol<T>(v, row, column, ad);
    return k ? k->text() : QString();
}

// Where a person clicks a control: a check or radio box on its box and text, another in its
// middle.
inline QPoint tiklamaYeri(QWidget *k)
{
    const bool kutu = qobject_cast<QCheckBox *>(k), radyo = qobject_cast<QRadioButton *>(k);
    if (!kutu && !radyo)
        return k->rect().center();
    QStyleOptionButton o;
    o.initFrom(k);
    o.text = static_cast<QAbstractButton *>(k)->text();
    return k->style()->subElementRect(kutu ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect, &o, k).center();
}

// A click on the viewport where a person clicks a control standing in the view.
inline void kontroleTikla(QTableView *v, QWidget *k)
{
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, k->mapTo(v->viewport(), tiklamaYeri(k)));
}

// A click on the viewport at the middle of a cell.
inline void hucreyeTikla(QTableView *gorunum, int row, int column)
{
    QPointer<QTableView> v(gorunum);
    QCoreApplication::processEvents();
    if (!v)
        return; // drawn anew meanwhile: the check after the click finds nothing done
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(row, column)).center());
}

} // namespace TabloTiklama
