/*
 * Paints a scroll bar in two layers: the groove from an image kept between paintings, then the
 * other parts drawn over it by the style. Each painting first tests whether the bar is at rest
 * under the Fusion style; if not, the base class paints everything and the kept image stays as it
 * was.
 */
#include "qwkaydirmacubugu.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {
const QStyle::SubControls kIzde = QStyle::SC_ScrollBarGroove;
} // namespace

QwKaydirmaCubugu::QwKaydirmaCubugu(Qt::Orientation yon, QWidget *parent) : QScrollBar(yon, parent) {}

void QwKaydirmaCubugu::paintEvent(QPaintEvent *e)
{
    m_izKullanildi = false;
    QStyle *st = style();
    // The standard style draws the track whole and opaque before the rest, whatever the
    // handle's place; hovered, pressed or dragged parts it draws otherwise.
    const bool standart = qstrcmp(st->metaObject()->className(), "QFusionStyle") == 0 &&
                          !st->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this);
    if (!standart || isSliderDown() || underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton) {
        QScrollBar::paintEvent(e);
        return;
    }
    QStyleOptionSlider o;
    initStyleOption(&o);
    o.activeSubControls = QStyle::SC_None;
    const QSize boy = o.rect.size();
    // The slider's value is not part of this key, so a moved handle reuses the image, while a new
    // size, palette, state or pixel ratio draws it again.
    const Iz icin{qint64(o.palette.cacheKey()), int(o.state), int(o.palette.currentColorGroup()), int(o.orientation), boy,
                  devicePixelRatioF()};
    m_izKullanildi = !m_iz.isNull() && m_izIcin == icin;
    if (!m_izKullanildi) {
        // Sized in device pixels: a 16 by 400 bar at ratio 1.5 gets a 24 by 600 image, on which
        // the style still draws in logical units.
        m_iz = QImage(boy * icin.oran, QImage::Format_ARGB32_Premultiplied);
        m_iz.setDevicePixelRatio(icin.oran);
        m_iz.fill(Qt::transparent);
        QPainter ip(&m_iz);
        QStyleOptionSlider iz = o;
        iz.rect = QRect(QPoint(0, 0), boy);
        iz.subControls = kIzde;
        st->drawComplexControl(QStyle::CC_ScrollBar, &iz, &ip, this);
        m_izIcin = icin;
    }
    QPainter p(this);
    p.drawImage(o.rect.topLeft(), m_iz);
    o.subControls = QStyle::SubControls(QStyle::SC_All) & ~kIzde;
    st->drawComplexControl(QStyle::CC_ScrollBar, &o, &p, this);
}
