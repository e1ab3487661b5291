/*
 * Covers a window with a barrier, keeps a panel placed on it and delivers one result. open() makes
 * the route a child of the context's window and watches that window's events, so that a resize
 * places the panel again. Barrier clicks, Escape and close events end in kapat(), which stores the
 * value, emits finished() and schedules the deletion. The destructor emits for a route deleted
 * before that, and m_bitti keeps the two from both reporting.
 */
#include "qwmodalroute.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include "qwanindabekle.h"

QwModalRoute::QwModalRoute(QWidget *panel, QWidget *parent) : QWidget(parent), m_panel(panel)
{
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::StrongFocus);
    if (m_panel)
        m_panel->setParent(this);
    hide();
}

QwModalRoute::~QwModalRoute()
{
    if (!m_bitti) {
        m_bitti = true;
        m_sonuc = m_kapatmaDegeri;
        Q_EMIT finished(m_sonuc);
    }
}

void QwModalRoute::setPanel(QWidget *panel)
{
    // The old panel goes with deleteLater(), so one of its own handlers may make this call and
    // still return into a living widget. Passing the current panel again keeps it.
    if (m_panel && m_panel != panel)
        m_panel->deleteLater();
    m_panel = panel;
    if (m_panel) {
        m_panel->setParent(this);
        m_panel->show();
    }
    yerlestir();
}

QwModalRoute *QwModalRoute::of(QWidget *w)
{
    for (QWidget *o = w; o; o = o->parentWidget())
        if (auto *r = qobject_cast<QwModalRoute *>(o))
            return r;
    return nullptr;
}

void QwModalRoute::setBarrierColor(const QColor &c)
{
    m_bariyer = c;
    update();
}

void QwModalRoute::setYerlesim(Yerlesim y)
{
    m_yerlesim = y;
    yerlestir();
}

void QwModalRoute::setDisBosluk(const QMargins &m)
{
    m_dis = m;
    yerlestir();
}

QWidget *QwModalRoute::pencere(QObject *context)
{
    if (auto *w = qobject_cast<QWidget *>(context))
        return w->window();
    for (QObject *o = context; o; o = o->parent())
        if (auto *w = qobject_cast<QWidget *>(o))
            return w->window();
    if (QWidget *w = QApplication::activeWindow())
        return w;
    return nullptr;
}

bool QwModalRoute::open(QObject *context)
{
    // A repeated call changes nothing: it returns true while the route is open and false once it
    // has ended.
    if (m_bitti || m_acildi)
        return !m_bitti;
    QWidget *win = pencere(context);
    if (!win) {
        // finished() is emitted here before open() returns, so a receiver must be connected
        // earlier. The object itself lives until the event loop runs its deletion, and sonuc() can
        // still be read until then.
        kapat(m_kapatmaDegeri);
        return false;
    }
    m_acildi = true;
    // The parent comes first because yerlestir() measures it, and show() comes later because a
    // change of parent hides a widget.
    setParent(win);
    win->installEventFilter(this);
    yerlestir();
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    return true;
}

void QwModalRoute::kapat(const Json &sonuc)
{
    if (m_bitti)
        return;
    // Flag and value are set before the signal, so a receiver that calls kapat() again returns at
    // the guard and one that reads sonuc() gets the final value.
    m_bitti = true;
    m_sonuc = sonuc;
    hide();
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    Q_EMIT finished(m_sonuc);
    deleteLater();
}

QCoro::Task<Json> QwModalRoute::sonucBekle()
{
    // An ended route does not emit finished() again, so waiting for the signal here would never
    // resume.
    if (m_bitti)
        co_return m_sonuc;
    co_return co_await QwAnindaBekle::tek(this, &QwModalRoute::finished);
}

void QwModalRoute::yerlestir()
{
    QWidget *win = parentWidget();
    if (!win || !m_panel)
        return;
    setGeometry(win->rect());
    const QRect alan = rect().marginsRemoved(m_dis);
    QSize boy = m_panel->sizeHint().expandedTo(m_panel->minimumSize()).boundedTo(m_panel->maximumSize());
    switch (m_yerlesim) {
    case Yerlesim::tam:
        m_panel->setGeometry(alan);
        break;
    case Yerlesim::alt: {
        const int h = std::min(boy.height(), alan.height());
        // QRect::bottom() is the last row inside, hence the + 1. In a window 600 high with insets
        // of 24 it is 575; a panel 200 high then starts at 376 and fills the rows to 575.
        m_panel->setGeometry(QRect(alan.left(), alan.bottom() + 1 - h, alan.width(), h));
        break;
    }
    case Yerlesim::orta: {
        boy = boy.boundedTo(alan.size());
        // The width is settled first, then the height grows to what that width needs, up to the
        // free area: a 300 by 100 hint needing 140 rows at width 300 becomes 140 high.
        if (m_panel->hasHeightForWidth())
            boy.setHeight(std::min(alan.height(), std::max(boy.height(), m_panel->heightForWidth(boy.width()))));
        QRect r(QPoint(0, 0), boy);
        r.moveCenter(alan.center());
        m_panel->setGeometry(r);
        break;
    }
    }
}

bool QwModalRoute::eventFilter(QObject *o, QEvent *e)
{
    if (o == parentWidget() && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest))
        yerlestir();
    return QWidget::eventFilter(o, e);
}

void QwModalRoute::mousePressEvent(QMouseEvent *e)
{
    // Presses that reach the route itself fell on the barrier, outside the panel.
    e->accept();
    // A press that the panel's widgets ignore climbs to the route as well; the geometry test keeps
    // it from closing the dialog.
    if (m_disariTiklaKapat && m_panel && !m_panel->geometry().contains(e->position().toPoint()))
        kapatDisari();
}

void QwModalRoute::varsayilanYap(QAbstractButton *b) { b->setProperty("qevVarsayilanEylem", true); }

QAbstractButton *QwModalRoute::gorunenButon(QWidget *kok, const std::function<bool(QAbstractButton *)> &uyan)
{
    if (!kok)
        return nullptr;
    for (QAbstractButton *b : kok->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(kok) && b->isEnabled() && uyan(b))
            return b;
    return nullptr;
}

void QwModalRoute::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        // Escape dismisses; a route that a click outside does not close goes back as its
        // back arrow does, and a page shown in a modal without one is left as a pushed
        // page would be (with the dismissal value: nothing is taken from it).
        QAbstractButton *geri = m_disariTiklaKapat ? nullptr : gorunenButon(m_panel, [](QAbstractButton *b) {
            return b->objectName() == QLatin1String("geriButonu");
        });
        if (geri)
            geri->click();
        else if (m_disariTiklaKapat || objectName() == QLatin1String("sayfaModal"))
            kapatDisari();
        // Accepted even when nothing was closed, so Escape does not travel on to the window
        // underneath.
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter, from wherever the focus is in the panel, is the panel's default action.
        if (QAbstractButton *b = gorunenButon(m_panel, [](QAbstractButton *b) {
                return b->property("qevVarsayilanEylem").toBool();
            })) {
            e->accept();
            b->click();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

void QwModalRoute::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_bariyer);
}

void QwModalRoute::closeEvent(QCloseEvent *e)
{
    // The navigator (or the window) closing the route ends it with the dismissal value.
    e->accept();
    kapat(m_kapatmaDegeri);
}
