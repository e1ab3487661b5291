/*
 * Turns a left press and a release inside the frame into one signal and one callback, with
 * m_basili carrying the press between the two mouse handlers.
 */
#include "qwdokunmaalani.h"

#include <QMouseEvent>
#include <QPointer>

QwDokunmaAlani::QwDokunmaAlani(std::function<void()> onTap, QWidget *parent) : QFrame(parent), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

void QwDokunmaAlani::mousePressEvent(QMouseEvent *e)
{
    m_basili = e->button() == Qt::LeftButton;
    // The accepted press keeps the mouse grabbed here, so the release arrives even outside the
    // frame.
    e->accept();
}

void QwDokunmaAlani::mouseReleaseEvent(QMouseEvent *e)
{
    const bool dokunma = m_basili && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_basili = false;
    e->accept();
    if (!dokunma)
        return;
    // The callback may close the dialog this frame stands in.
    QPointer<QwDokunmaAlani> ben(this);
    Q_EMIT dokunuldu();
    if (ben && m_onTap)
        m_onTap();
}
