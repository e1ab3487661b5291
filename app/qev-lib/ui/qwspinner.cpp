/*
 * A timer that runs only while the widget is shown advances an angle, and each repaint draws the
 * arc from it.
 */
#include "qwspinner.h"

#include "classes/static.h"

#include <QPainter>
#include <QTimer>

QwSpinner::QwSpinner(int size, QWidget *parent)
    : QWidget(parent), m_boy(size), m_renk(QColor::fromRgba(Static::renkGetir().value)),
      m_zaman(new QTimer(this))
{
    setFixedSize(size, size);
    m_zaman->setInterval(60);
    connect(m_zaman, &QTimer::timeout, this, [this] {
        m_aci = (m_aci + 30) % 360;
        update();
    });
}

void QwSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_renk, std::max(2, m_boy / 8));
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const int k = pen.width();
    // Qt counts sixteenths of a degree counterclockwise, so the minus turns it clockwise: 30 gives
    // -480. The inset keeps the stroke inside.
    p.drawArc(rect().adjusted(k, k, -k, -k), -m_aci * 16, 270 * 16);
}

void QwSpinner::showEvent(QShowEvent *) { m_zaman->start(); }
void QwSpinner::hideEvent(QHideEvent *) { m_zaman->stop(); }
