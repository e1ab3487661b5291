/*
 * Lays widgets out in a horizontal layout inside a scroll area that scrolls sideways only. The
 * constructor builds the empty content widget, then setChildren fills it. The height is fixed to
 * the size hint, which grows by the scroll bar's height while the bar is shown.
 */
#include "qwpadrow.h"

#include <QHBoxLayout>
#include <QScrollBar>

QwPadRow::QwPadRow(const QList<QWidget *> &children, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_icerik = new QWidget;
    m_satir = new QHBoxLayout(m_icerik);
    m_satir->setContentsMargins(0, 0, 0, 0);
    m_satir->setSpacing(aralik);
    m_satir->setSizeConstraint(QLayout::SetMinimumSize);
    m_satir->addStretch(1);
    setWidget(m_icerik);
    setChildren(children);
}

void QwPadRow::setChildren(const QList<QWidget *> &children)
{
    // Components that are also in the new list survive and are placed again.
    for (QWidget *w : m_ogeler)
        if (!children.contains(w))
            delete w;
    m_ogeler.clear();
    // Deletes only the layout items, including the old stretch, not the widgets.
    while (m_satir->count() > 0)
        delete m_satir->takeAt(0);
    for (QWidget *w : children) {
        if (!w)
            continue;
        w->setParent(m_icerik);
        m_satir->addWidget(w);
        // setParent hides a widget, so it has to be shown again.
        w->show();
        m_ogeler.append(w);
    }
    // The stretch after the last keeps the components at the start of a wide row.
    m_satir->addStretch(1);
    updateGeometry();
}

QSize QwPadRow::sizeHint() const
{
    const QSize s = m_icerik->sizeHint();
    const int bar = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->sizeHint().height() : 0;
    return {s.width(), s.height() + bar};
}

QSize QwPadRow::minimumSizeHint() const
{
    // Width 0 lets the row shrink below its content and scroll.
    const int bar = horizontalScrollBar()->sizeHint().height();
    return {0, m_icerik->sizeHint().height() + (horizontalScrollBar()->isVisible() ? bar : 0)};
}
