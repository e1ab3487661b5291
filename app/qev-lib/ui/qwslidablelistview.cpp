/*
 * Slides a row's content sideways off two sets of buttons and turns presses on it into drags, taps
 * or menu choices. An event filter on the content and its descendants follows the pointer and
 * changes the offset m_kayma; the release settles it through ac, either closed or open by half the
 * width. yerlestir derives the geometry from m_kayma alone: a positive offset uncovers the start
 * buttons, a negative one the end buttons. Buttons and menu entries both close the row before they
 * report their id with the current row.
 */
#include "qwslidablelistview.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "qwikon.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

QwSlidableListView::QwSlidableListView(Secenekler secenekler, QWidget *parent)
    : QWidget(parent), m_s(std::move(secenekler))
{
    for (const QwSlidableAction &a : m_s.startActions)
        m_basDugmeleri << dugme(a);
    for (const QwSlidableAction &a : m_s.endActions)
        m_sonDugmeleri << dugme(a);
    // A row with actions takes the focus on a click, so the context-menu key reaches it.
    if (!m_s.startActions.isEmpty() || !m_s.endActions.isEmpty())
        setFocusPolicy(Qt::ClickFocus);
    m_kap = new QWidget(this);
    m_kap->setObjectName(QStringLiteral("kayanSatir"));
    m_kap->setAutoFillBackground(true);
    auto *l = new QVBoxLayout(m_kap);
    l->setContentsMargins(0, 0, 0, 0);
    // The size methods use the child without a null check, so an empty widget stands in when none
    // was given.
    if (!m_s.child)
        m_s.child = new QWidget;
    l->addWidget(m_s.child);
    m_kap->installEventFilter(this);
    // Qt delivers a press to the innermost widget, so each one gets the filter. Only widgets that
    // exist now are covered: the row has to be built completely before it is handed over.
    for (QWidget *w : m_kap->findChildren<QWidget *>())
        w->installEventFilter(this);
}

QPushButton *QwSlidableListView::dugme(const QwSlidableAction &a)
{
    auto *b = new QPushButton(this);
    b->setObjectName(QStringLiteral("eylem_") + a.buttonID);
    b->setIcon(a.icon);
    b->setText(a.label);
    b->setStyleSheet(QStringLiteral("QPushButton{color:white;background:%1;border-radius:0;border:none;"
                                    "padding-top:4px;}")
                         .arg(a.color.name()));
    const QString id = a.buttonID;
    connect(b, &QPushButton::clicked, this, [this, id] {
        kapat();
        // Calls a local copy, so the function object lives until the call returns even if the
        // handler destroys this row.
        const auto cb = m_s.onButton;
        if (cb)
            cb(satir(), id);
    });
    b->hide();
    return b;
}

// An index outside the rows gives one shared null value: with three rows, both -1 and 3 do.
const Json &QwSlidableListView::satir() const
{
    static const Json yok;
    return m_s.index >= 0 && size_t(m_s.index) < m_s.rows.size() ? m_s.rows[size_t(m_s.index)] : yok;
}

QSize QwSlidableListView::sizeHint() const { return m_s.child->sizeHint(); }

bool QwSlidableListView::hasHeightForWidth() const { return m_s.child->hasHeightForWidth(); }

int QwSlidableListView::heightForWidth(int w) const { return m_s.child->heightForWidth(w); }

void QwSlidableListView::showEvent(QShowEvent *e)
{
    // The connection is made on show because the row may be put into its list after construction.
    // Only the nearest scroll area counts, and the unique connection keeps repeated shows from
    // adding more.
    QWidget::showEvent(e);
    // The enclosing list's scroll closes an open side.
    for (QWidget *p = parentWidget(); p; p = p->parentWidget())
        if (auto *a = qobject_cast<QAbstractScrollArea *>(p)) {
            connect(a->verticalScrollBar(), &QScrollBar::valueChanged, this, &QwSlidableListView::kapat,
                    Qt::UniqueConnection);
            connect(a->horizontalScrollBar(), &QScrollBar::valueChanged, this, &QwSlidableListView::kapat,
                    Qt::UniqueConnection);
            break;
        }
}

void QwSlidableListView::kapat() { ac(Taraf::Kapali); }

void QwSlidableListView::contextMenuEvent(QContextMenuEvent *e)
{
    const QList<QwSlidableAction> eylemler = m_s.startActions + m_s.endActions;
    // Ignoring the event passes it on to the parent widget, which may have a menu of its own.
    if (eylemler.isEmpty() || !m_s.onButton) {
        e->ignore();
        return;
    }
    e->accept();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("satirEylemleri"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QwSlidableAction &a : eylemler) {
        // The buttons' icons are white on their colour: in the menu they take the colour.
        QAction *eylem = menu->addAction(QwIkon::renkliIkon(a.icon, 18, a.color), a.label.isEmpty() ? a.buttonID : a.label);
        eylem->setObjectName(a.buttonID);
        connect(eylem, &QAction::triggered, this, [this, id = a.buttonID] {
            kapat();
            if (m_s.onButton)
                m_s.onButton(satir(), id);
        });
    }
    // The keyboard gives no useful pointer position, so the menu then opens at the centre of the
    // row.
    menu->popup(e->reason() == QContextMenuEvent::Mouse ? e->globalPos() : mapToGlobal(rect().center()));
}

void QwSlidableListView::ac(Taraf taraf)
{
    // A side without buttons cannot open; asking for it closes the row. At a width of 300 the
    // offset becomes 150 for Bas and -150 for Son.
    if ((taraf == Taraf::Bas && m_basDugmeleri.isEmpty()) || (taraf == Taraf::Son && m_sonDugmeleri.isEmpty()))
        taraf = Taraf::Kapali;
    m_taraf = taraf;
    const int yarim = width() / 2;
    m_kayma = taraf == Taraf::Bas ? yarim : taraf == Taraf::Son ? -yarim : 0;
    yerlestir();
}

void QwSlidableListView::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The offset is half the width, so an open side has to be set again for the new width.
    ac(m_taraf);
}

void QwSlidableListView::yerlestir()
{
    const int w = width(), h = height();
    m_kap->setGeometry(m_kayma, 0, w, h);
    const auto diz = [h](const QList<QPushButton *> &dugmeler, int x0, int genislik, bool gorunur) {
        const int n = int(dugmeler.size());
        for (int i = 0; i < n; ++i) {
            // Both edges are computed from the full width, so rounding leaves no gap: three
            // buttons in 100 pixels get edges 0, 33, 66 and 100, the last being one pixel wider.
            const int x = x0 + genislik * i / n, x1 = x0 + genislik * (i + 1) / n;
            dugmeler[i]->setGeometry(x, 0, x1 - x, h);
            dugmeler[i]->setVisible(gorunur);
        }
    };
    // The buttons come in with the row.
    const int bas = std::max(0, m_kayma), son = std::max(0, -m_kayma);
    // At most one of the two widths is above zero, so one side shows at a time; the end buttons
    // grow from the right edge.
    diz(m_basDugmeleri, 0, bas, bas > 0);
    diz(m_sonDugmeleri, w - son, son, son > 0);
    m_kap->raise();
    for (QPushButton *b : m_basDugmeleri + m_sonDugmeleri)
        if (b->isVisible())
            b->raise();
}

namespace {
// Whether a press on `o` belongs to a control of the row's content (a button, a field, a
// drop-down) rather than to the row: it takes its own presses, the row does not slide or
// tap under it.
bool kontrolunBasisi(QObject *o, const QWidget *kap)
{
    // Climbing the parents also catches a part inside a control, such as the text field of a spin
    // box. The search ends at the row's container.
    for (QObject *w = o; w && w != kap; w = w->parent())
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w)
            || qobject_cast<QComboBox *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
            || qobject_cast<QAbstractSlider *>(w))
            return true;
    return false;
}
} // namespace

bool QwSlidableListView::eventFilter(QObject *o, QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(e);
        // The control gets its press as usual, and because m_basili stays false, the moves and the
        // release pass through as well.
        if (m->button() != Qt::LeftButton || kontrolunBasisi(o, m_kap))
            break;
        m_basili = true;
        m_kaydi = false;
        // Global coordinates are used because the content moves under the pointer during the drag,
        // which would shift local ones.
        m_basilan = m->globalPosition().toPoint();
        m_basKayma = m_kayma;
        // Consuming the press keeps it from travelling up to a parent that has the same filter and
        // being handled twice.
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_basili)
            break;
        const int dx = static_cast<QMouseEvent *>(e)->globalPosition().toPoint().x() - m_basilan.x();
        // Once the drag distance is reached the gesture stays a drag, even if the pointer returns
        // to its start, so it cannot end as a tap.
        if (!m_kaydi && std::abs(dx) >= QApplication::startDragDistance())
            m_kaydi = true;
        if (m_kaydi) {
            const int yarim = width() / 2;
            const int enAz = m_sonDugmeleri.isEmpty() ? 0 : -yarim;
            const int enCok = m_basDugmeleri.isEmpty() ? 0 : yarim;
            // The drag continues from the offset at the press. At a width of 200 with buttons on
            // both sides, a row open at 100 and dragged by -250 stops at -100; without end buttons
            // it stops at 0.
            m_kayma = std::clamp(m_basKayma + dx, enAz, enCok);
            yerlestir();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_basili)
            break;
        m_basili = false;
        if (m_kaydi) {
            // More than a quarter of the width opens a side, anything less closes: at a width of
            // 200, an offset of 51 opens the start side and 50 closes it.
            const int esik = width() / 4;
            ac(m_kayma > esik ? Taraf::Bas : m_kayma < -esik ? Taraf::Son : Taraf::Kapali);
        } else if (m_taraf != Taraf::Kapali) {
            // A tap on an open row just closes it; onTap is reserved for a closed one.
            kapat();
        } else if (m_s.onTap) {
            const auto cb = m_s.onTap;
            cb(satir());
        }
        return true;
    }
    case QEvent::LayoutRequest:
        // A row whose content grows or shrinks (a line that opens) takes its new height.
        if (o == m_s.child)
            updateGeometry();
        break;
    default: break;
    }
    return QWidget::eventFilter(o, e);
}
