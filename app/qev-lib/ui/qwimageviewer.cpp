/*
 * Builds the content of a modal route from ready-made picture widgets and closes the route on a
 * left click. The list constructor wraps its pictures in a scroll area kept in m_satir, the
 * single-picture one leaves m_satir null, and both end in kur(), which tells the two cases apart
 * by that pointer. kur() adds the close button, installs the viewer as event filter on the widgets
 * and hands the panel to the base class. Clicks then arrive in eventFilter(), while the button has
 * its own connection; both ways end in kapatDisari().
 */
#include "qwimageviewer.h"

#include "classes/static.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

// Null entries get no place and no gap in the row, yet they stay in the list that images()
// returns.
QwImageViewer::QwImageViewer(const QList<QWidget *> &images, int gap, QWidget *parent)
    : QwModalRoute(nullptr, parent), m_resimler(images)
{
    m_satir = new QScrollArea;
    m_satir->setFrameShape(QFrame::NoFrame);
    m_satir->setWidgetResizable(true);
    m_satir->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_satir->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_satir->setStyleSheet(QStringLiteral("QScrollArea,QScrollArea>QWidget>QWidget{background:transparent;}"));
    auto *icerik = new QWidget;
    auto *l = new QHBoxLayout(icerik);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (QWidget *w : images) {
        if (!w)
            continue;
        l->addWidget(w, 0, Qt::AlignVCenter);
        // The gap also follows the last picture, and a negative one counts as 0.
        l->addSpacing(std::max(0, gap));
    }
    // The stretch takes the width left over, so a short row stays at the left.
    l->addStretch(1);
    m_satir->setWidget(icerik);
    kur(m_satir);
}

QwImageViewer::QwImageViewer(QWidget *image, QWidget *parent) : QwModalRoute(nullptr, parent)
{
    if (image)
        m_resimler << image;
    kur(image);
}

void QwImageViewer::kur(QWidget *icerik)
{
    auto *panel = new QWidget;
    auto *g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    // The row of pictures fills the viewer (its pictures are centred in it, and they
    // may arrive later than the row is laid out); one picture stands in the centre.
    if (icerik && icerik == m_satir)
        g->addWidget(icerik, 0, 0);
    else if (icerik)
        g->addWidget(icerik, 0, 0, Qt::AlignCenter);
    m_kapat = new QToolButton;
    m_kapat->setObjectName(QStringLiteral("kapat"));
    m_kapat->setText(QStringLiteral("✕"));
    m_kapat->setToolTip(Static::getLangData("kapat"));
    m_kapat->setAccessibleName(m_kapat->toolTip());
    m_kapat->setAutoRaise(true);
    m_kapat->setStyleSheet(QStringLiteral("QToolButton{font-size:22px;}"));
    // The button shares cell 0,0 with the pictures and is added after them, which stacks it on
    // top.
    g->addWidget(m_kapat, 0, 0, Qt::AlignTop | Qt::AlignRight);
    connect(m_kapat, &QToolButton::clicked, this, [this] { kapatDisari(); });
    // A click anywhere on the viewer closes it, on the pictures too.
    panel->installEventFilter(this);
    // findChildren() sees only the widgets present now, so this has to come after the content and
    // the button are in the panel. The button is left out because it closes through its own
    // signal.
    for (QWidget *w : panel->findChildren<QWidget *>())
        if (w != m_kapat)
            w->installEventFilter(this);
    if (m_satir)
        m_satir->viewport()->installEventFilter(this);
    setPanel(panel);
    setYerlesim(Yerlesim::tam);
    setDisBosluk(QMargins());
    setBarrierColor(QColor(255, 255, 255, 97));
    setBarrierDismissible(true);
    setDismissValue(Json());
}

bool QwImageViewer::eventFilter(QObject *o, QEvent *e)
{
    // The scroll bar still scrolls the row.
    if (e->type() == QEvent::MouseButtonRelease && o != m_kapat && qobject_cast<QWidget *>(o)
        && !qobject_cast<QScrollBar *>(o)
        && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        // Returning true consumes the release, so the widget under the pointer does not handle it
        // as well. Other mouse buttons go on to the base class.
        kapatDisari();
        return true;
    }
    return QwModalRoute::eventFilter(o, e);
}
