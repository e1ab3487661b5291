/*
 * Draws the icons of the report tables from lines, shapes and a few letters instead of loading
 * pictures. The drawing is laid out on a grid of 24 by 24 units that the painter scales to the
 * pixels asked for, with one pen in the caller's colour for every stroke. The name picks the
 * branch, and each call draws anew and hands back an icon holding that single pixmap.
 */
#include "qwtabloikonu.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QIcon QwTabloIkonu::ikon(const QString &ad, const QColor &renk, int boyut)
{
    QPixmap pm(boyut, boyut);
    // A new pixmap holds undefined pixels, so it is cleared before anything is painted.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // With boyut 48 the factor is 2: the point (6, 3) falls on pixel (12, 6) and the pen of 2
    // units comes out 4 pixels wide.
    p.scale(boyut / 24.0, boyut / 24.0);
    p.setPen(QPen(renk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const auto sayfa = [&p] {
        QPainterPath yol;
        yol.moveTo(6, 3);
        yol.lineTo(14, 3);
        yol.lineTo(19, 8);
        yol.lineTo(19, 21);
        yol.lineTo(6, 21);
        yol.closeSubpath();
        p.drawPath(yol);
    };
    QFont f;
    f.setPixelSize(7);
    f.setBold(true);
    p.setFont(f);
    if (ad == QLatin1String("pdf")) {
        sayfa();
        p.drawText(QRectF(5, 10, 15, 9), Qt::AlignCenter, QStringLiteral("PDF"));
    } else if (ad == QLatin1String("excel")) {
        sayfa();
        p.drawText(QRectF(5, 10, 15, 9), Qt::AlignCenter, QStringLiteral("XLS"));
    } else if (ad == QLatin1String("columns")) {
        p.drawRect(QRectF(3, 4, 18, 16));
        p.drawLine(QPointF(9, 4), QPointF(9, 20));
        p.drawLine(QPointF(15, 4), QPointF(15, 20));
    } else if (ad == QLatin1String("sort")) {
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawLine(QPointF(4, 12), QPointF(15, 12));
        p.drawLine(QPointF(4, 18), QPointF(10, 18));
    } else if (ad == QLatin1String("cancel")) {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(9, 9), QPointF(15, 15));
        p.drawLine(QPointF(15, 9), QPointF(9, 15));
    } else if (ad == QLatin1String("tree")) {
        p.drawRect(QRectF(3, 3, 6, 5));
        p.drawRect(QRectF(14, 10, 7, 5));
        p.drawRect(QRectF(14, 17, 7, 5));
        p.drawLine(QPointF(6, 8), QPointF(6, 19.5));
        p.drawLine(QPointF(6, 12.5), QPointF(14, 12.5));
        p.drawLine(QPointF(6, 19.5), QPointF(14, 19.5));
    } else if (ad == QLatin1String("filter")) {
        QPainterPath yol;
        yol.moveTo(3, 4);
        yol.lineTo(21, 4);
        yol.lineTo(14, 12);
        yol.lineTo(14, 20);
        yol.lineTo(10, 18);
        yol.lineTo(10, 12);
        yol.closeSubpath();
        // The one shape that is filled; the others keep the empty brush.
        p.setBrush(renk);
        p.drawPath(yol);
    } else if (ad == QLatin1String("expand")) {
        p.drawLine(QPointF(6, 9), QPointF(12, 15));
        p.drawLine(QPointF(12, 15), QPointF(18, 9));
    } else if (ad == QLatin1String("format")) {
        p.drawLine(QPointF(4, 20), QPointF(20, 4));
        p.drawText(QRectF(2, 2, 10, 10), Qt::AlignCenter, QStringLiteral("A"));
        p.drawText(QRectF(12, 12, 10, 10), Qt::AlignCenter, QStringLiteral("9"));
    } else { // pages
        // A name not matched above ends here too, so an unknown one gives this drawing and not an
        // empty icon.
        p.drawRect(QRectF(8, 3, 12, 15));
        p.drawLine(QPointF(4, 7), QPointF(4, 21));
        p.drawLine(QPointF(4, 21), QPointF(16, 21));
    }
    p.end();
    return QIcon(pm);
}
