#include "qwekranikonu.h"

#include "qwikon.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSet>

#include <cmath>

namespace {
// The file of a name in the icon set: a drawing of ours (.svg) or a glyph (.png); empty
// when the set has none.
QString setYolu(const QString &ad)
{
    // The order decides: with both files present, the .svg is used and the .png is not looked at.
    for (const char *uzanti : {".svg", ".png"}) {
        const QString yol = QStringLiteral(":/assets/icons/") + ad + QLatin1String(uzanti);
        if (QFile::exists(yol))
            return yol;
    }
    return {};
}

QStringList &bilinmeyenAdlar()
{
    static auto *const l = new QStringList; // kept to the end, past the application
    return *l;
}

// The icons made for names nobody knows: told apart so a button can show its text.
QSet<qint64> &yedekler()
{
    static auto *const s = new QSet<qint64>; // kept to the end, past the application
    return *s;
}

// Glyphs of the category line, the customer panels and the camera page.
template <class Cizgi>
bool kameraVeKartIkonu(QPainter &p, const QString &ad, Cizgi &&cizgi)
{
    // The bolt shared by the three flash glyphs. It leaves the painter in fill mode, without a
    // pen, so what is drawn over it must set its own pen.
    auto simsek = [&] {
        cizgi(true);
        p.drawPolygon(QPolygonF({QPointF(13, 2), QPointF(6, 13), QPointF(11, 13), QPointF(10, 22), QPointF(18, 10),
                                 QPointF(13, 10)}));
    };
    if (ad == QLatin1String("category")) {
        cizgi(true);
        p.drawPolygon(QPolygonF({QPointF(12, 2), QPointF(6.5, 11), QPointF(17.5, 11)}));
        p.drawEllipse(QRectF(13.5, 13.5, 8, 8));
        p.drawRect(QRectF(2.5, 13.5, 8, 8));
        return true;
    }
    if (ad == QLatin1String("home_work")) {
        cizgi(false);
        p.drawPolyline(QPolygonF({QPointF(2, 12), QPointF(9, 6), QPointF(16, 12)}));
        p.drawPolyline(QPolygonF({QPointF(4, 11), QPointF(4, 21), QPointF(14, 21), QPointF(14, 11)}));
        p.drawRect(QRectF(7.5, 15, 3, 6));
        p.drawPolyline(QPolygonF({QPointF(11, 3), QPointF(21, 3), QPointF(21, 21), QPointF(17, 21)}));
        return true;
    }
    if (ad == QLatin1String("camera") || ad == QLatin1String("cameraswitch")) {
        cizgi(false);
        p.drawRoundedRect(QRectF(2, 6, 20, 14), 2, 2);
        p.drawRect(QRectF(8, 3, 8, 3));
        if (ad == QLatin1String("camera")) {
            p.drawEllipse(QPointF(12, 13), 4, 4);
        } else {
            // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three
            // o'clock. The arcs cover 30 to 180 and 210 to 360 degrees, leaving two gaps of 30. On
            // this circle, centre (12, 13) and radius 4, 30 degrees lies near (15.5, 11) and 210
            // near (8.5, 15), where the two ticks below start.
            p.drawArc(QRectF(8, 9, 8, 8), 30 * 16, 150 * 16);
            p.drawArc(QRectF(8, 9, 8, 8), 210 * 16, 150 * 16);
            p.drawLine(QPointF(15.5, 11), QPointF(16.5, 9));
            p.drawLine(QPointF(8.5, 15), QPointF(7.5, 17));
        }
        return true;
    }
    if (ad == QLatin1String("flash_on") || ad == QLatin1String("flash_off") || ad == QLatin1String("flash_auto")) {
        simsek();
        if (ad == QLatin1String("flash_off")) {
            // Back to stroke mode: without a pen the slash would not show.
            cizgi(false);
            p.drawLine(QPointF(3, 3), QPointF(21, 21));
        } else if (ad == QLatin1String("flash_auto")) {
            QFont f = p.font();
            f.setPixelSize(9);
            f.setBold(true);
            p.setFont(f);
            // Text is drawn with the pen, which the bolt switched off; the brush still holds the
            // icon colour, so the pen takes it from there.
            p.setPen(p.brush().color());
            p.drawText(QRectF(15, 14, 9, 10), Qt::AlignCenter, QStringLiteral("A"));
        }
        return true;
    }
    if (ad == QLatin1String("highlight")) {
        cizgi(true);
        p.drawPolygon(QPolygonF({QPointF(6, 9), QPointF(18, 9), QPointF(15, 14), QPointF(15, 22), QPointF(9, 22),
                                 QPointF(9, 14)}));
        cizgi(false);
        p.drawLine(QPointF(12, 2), QPointF(12, 5));
        p.drawLine(QPointF(5, 3), QPointF(7, 6));
        p.drawLine(QPointF(19, 3), QPointF(17, 6));
        return true;
    }
    if (ad == QLatin1String("exposure")) {
        cizgi(false);
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.drawLine(QPointF(4, 20), QPointF(20, 4));
        p.drawLine(QPointF(6, 8), QPointF(10, 8));
        p.drawLine(QPointF(8, 6), QPointF(8, 10));
        p.drawLine(QPointF(14, 16), QPointF(18, 16));
        return true;
    }
    if (ad == QLatin1String("filter_center_focus")) {
        cizgi(false);
        p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(3, 3), QPointF(8, 3)}));
        p.drawPolyline(QPolygonF({QPointF(16, 3), QPointF(21, 3), QPointF(21, 8)}));
        p.drawPolyline(QPolygonF({QPointF(21, 16), QPointF(21, 21), QPointF(16, 21)}));
        p.drawPolyline(QPolygonF({QPointF(8, 21), QPointF(3, 21), QPointF(3, 16)}));
        cizgi(true);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        return true;
    }
    if (ad == QLatin1String("screen_rotation") || ad == QLatin1String("screen_lock_rotation")) {
        cizgi(false);
        p.save();
        // With the origin at the centre of the grid, the rectangle can be given around (0, 0) and
        // turned on the spot, 45 degrees counter-clockwise. The restore below brings the plain
        // grid back for the arcs and the lock.
        p.translate(12, 12);
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-4, -8, 8, 16), 1.5, 1.5);
        p.restore();
        // The arcs run from 100 to 160 and from 280 to 340 degrees on one circle of radius 10.
        // They lie 180 degrees apart, so they face each other at the upper left and the lower
        // right.
        p.drawArc(QRectF(2, 2, 20, 20), 100 * 16, 60 * 16);
        p.drawArc(QRectF(2, 2, 20, 20), 280 * 16, 60 * 16);
        if (ad == QLatin1String("screen_lock_rotation")) {
            cizgi(true);
            p.drawRect(QRectF(16, 16, 6, 5));
            cizgi(false);
            p.drawArc(QRectF(17, 13, 4, 5), 0, 180 * 16);
        }
        return true;
    }
    if (ad == QLatin1String("cancel")) {
        cizgi(true);
        p.drawEllipse(QRectF(2, 2, 20, 20));
        // The fill left no pen, so the cross needs its own; white sets it off from the disc in the
        // icon colour.
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(16, 16));
        p.drawLine(QPointF(16, 8), QPointF(8, 16));
        return true;
    }
    return false;
}

// Glyphs of the tables and exports: the document kinds of an export, the columns, sort,
// tree, filter, expand and number-format buttons.
template <class Cizgi>
bool tabloIkonu(QPainter &p, const QString &ad, Cizgi &&cizgi)
{
    // Draws with the pen and brush as they stand, so cizgi(false) has to come first to get an
    // outlined page.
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
    const auto yazi = [&p](const QRectF &yer, const QString &metin) {
        QFont f = p.font();
        // The size is in grid units and grows with the painter's scale: for an icon of 24 pixels
        // the scale is 4, so the letters are set 28 pixels high before the picture is reduced. The
        // pen colours them, so stroke mode must be on.
        f.setPixelSize(7);
        f.setBold(true);
        p.setFont(f);
        p.drawText(yer, Qt::AlignCenter, metin);
    };
    if (ad == QLatin1String("pdf") || ad == QLatin1String("excel")) {
        cizgi(false);
        sayfa();
        yazi(QRectF(5, 10, 15, 9), ad == QLatin1String("pdf") ? QStringLiteral("PDF") : QStringLiteral("XLS"));
        return true;
    }
    if (ad == QLatin1String("columns")) {
        cizgi(false);
        p.drawRect(QRectF(3, 4, 18, 16));
        p.drawLine(QPointF(9, 4), QPointF(9, 20));
        p.drawLine(QPointF(15, 4), QPointF(15, 20));
        return true;
    }
    if (ad == QLatin1String("sort")) {
        cizgi(false);
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawLine(QPointF(4, 12), QPointF(15, 12));
        p.drawLine(QPointF(4, 18), QPointF(10, 18));
        return true;
    }
    if (ad == QLatin1String("tree")) {
        cizgi(false);
        p.drawRect(QRectF(3, 3, 6, 5));
        p.drawRect(QRectF(14, 10, 7, 5));
        p.drawRect(QRectF(14, 17, 7, 5));
        // The trunk ends at 19.5, the middle of the lower box (17 + 5 / 2). The upper branch at
        // 12.5 meets the middle of the other box in the same way (10 + 5 / 2).
        p.drawLine(QPointF(6, 8), QPointF(6, 19.5));
        p.drawLine(QPointF(6, 12.5), QPointF(14, 12.5));
        p.drawLine(QPointF(6, 19.5), QPointF(14, 19.5));
        return true;
    }
    if (ad == QLatin1String("filter")) {
        cizgi(true);
        QPainterPath yol;
        yol.moveTo(3, 4);
        yol.lineTo(21, 4);
        yol.lineTo(14, 12);
        yol.lineTo(14, 20);
        yol.lineTo(10, 18);
        yol.lineTo(10, 12);
        yol.closeSubpath();
        p.drawPath(yol);
        return true;
    }
    if (ad == QLatin1String("expand")) {
        cizgi(false);
        p.drawLine(QPointF(6, 9), QPointF(12, 15));
        p.drawLine(QPointF(12, 15), QPointF(18, 9));
        return true;
    }
    if (ad == QLatin1String("format")) {
        cizgi(false);
        p.drawLine(QPointF(4, 20), QPointF(20, 4));
        yazi(QRectF(2, 2, 10, 10), QStringLiteral("A"));
        yazi(QRectF(12, 12, 10, 10), QStringLiteral("9"));
        return true;
    }
    return false;
}

// Glyphs of the settings pages.
template <class Cizgi>
bool ayarIkonu(QPainter &p, const QString &ad, Cizgi &&cizgi)
{
    if (ad == QLatin1String("business")) {
        cizgi(false);
        p.drawRect(QRectF(3, 3, 10, 18));
        p.drawPolyline(QPolygonF({QPointF(13, 8), QPointF(21, 8), QPointF(21, 21), QPointF(3, 21)}));
        cizgi(true);
        // Each turn adds one row of windows. The left building gets its pairs at heights 6, 10.5
        // and 15, the lower right one its single windows at 11, 14.5 and 18, so the last ends at
        // 20, above the ground line at 21.
        for (int y = 0; y < 3; ++y) {
            p.drawRect(QRectF(5.5, 6 + y * 4.5, 2, 2));
            p.drawRect(QRectF(9, 6 + y * 4.5, 2, 2));
            p.drawRect(QRectF(16, 11 + y * 3.5, 2, 2));
        }
        return true;
    }
    if (ad == QLatin1String("home")) {
        cizgi(false);
        p.drawPolyline(QPolygonF({QPointF(3, 12), QPointF(12, 4), QPointF(21, 12)}));
        p.drawPolyline(QPolygonF({QPointF(5.5, 10), QPointF(5.5, 20), QPointF(18.5, 20), QPointF(18.5, 10)}));
        p.drawRect(QRectF(10, 14, 4, 6));
        return true;
    }
    if (ad == QLatin1String("smartphone")) {
        cizgi(false);
        p.drawRoundedRect(QRectF(6, 2, 12, 20), 2, 2);
        p.drawLine(QPointF(6, 18), QPointF(18, 18));
        cizgi(true);
        p.drawEllipse(QPointF(12, 20), 0.9, 0.9);
        return true;
    }
    if (ad == QLatin1String("image")) {
        cizgi(false);
        p.drawRect(QRectF(3, 4, 18, 16));
        cizgi(true);
        p.drawEllipse(QPointF(8.5, 9), 1.8, 1.8);
        p.drawPolygon(QPolygonF({QPointF(4, 19), QPointF(10, 12), QPointF(13.5, 16), QPointF(16, 13.5),
                                 QPointF(20, 19)}));
        return true;
    }
    if (ad == QLatin1String("fax")) {
        cizgi(false);
        p.drawRect(QRectF(3, 9, 4, 12));
        p.drawRect(QRectF(7, 9, 14, 12));
        p.drawPolyline(QPolygonF({QPointF(10, 9), QPointF(10, 3), QPointF(18, 3), QPointF(18, 9)}));
        cizgi(true);
        p.drawRect(QRectF(10, 12, 8, 2));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(11 + i * 3, 17.5), 1, 1);
        return true;
    }
    if (ad == QLatin1String("abc")) {
        QFont f = p.font();
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        // No cizgi call has run for this name, so the brush is still the one the caller set. The
        // pen needs its colour, or the text would come out in the painter's default pen.
        p.setPen(p.brush().color());
        p.drawText(QRectF(0, 6, 24, 12), Qt::AlignCenter, QStringLiteral("abc"));
        return true;
    }
    return false;
}

// Draws one glyph on a 24 x 24 grid; false when the name is not drawn here.
bool ciz(QPainter &p, const QString &ad)
{
    // The icon colour comes in as the painter's brush, so the caller must set it before calling
    // ciz. It is copied into the pen here because cizgi replaces the brush, and stroke mode clears
    // it.
    QPen kalem(p.brush().color(), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Switches between two modes: true fills without an outline, false draws an outline without a
    // fill. Glyphs that mix both call it before each part, since the mode stays on until the next
    // call.
    auto cizgi = [&](bool dolu) {
        p.setPen(dolu ? Qt::NoPen : kalem);
        p.setBrush(dolu ? QBrush(kalem.color()) : Qt::NoBrush);
    };
    if (ad == QLatin1String("person") || ad == QLatin1String("person_outline")) {
        const bool dolu = ad == QLatin1String("person");
        cizgi(dolu);
        p.drawEllipse(QRectF(8, 3, 8, 8));
        QPainterPath govde;
        govde.moveTo(4, 21);
        govde.cubicTo(4, 14, 20, 14, 20, 21);
        govde.closeSubpath();
        p.drawPath(govde);
        return true;
    }
    if (ad == QLatin1String("password") || ad == QLatin1String("lock")) {
        cizgi(false);
        // The upper half of an ellipse in a box from y 3 to 13. It ends at mid-height, y 8, where
        // the two lines take over and run down to the body at 11.
        p.drawArc(QRectF(8, 3, 8, 10), 0, 180 * 16);
        p.drawLine(QPointF(8, 8), QPointF(8, 11));
        p.drawLine(QPointF(16, 8), QPointF(16, 11));
        cizgi(true);
        p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
        if (ad == QLatin1String("password")) {
            // Only the brush changes; fill mode already took the pen away, so the dots get no
            // outline. They stand at x 8.5, 12 and 15.5, evenly about the middle of the body.
            p.setBrush(Qt::white);
            for (int i = 0; i < 3; ++i)
                p.drawEllipse(QPointF(8.5 + i * 3.5, 16), 1.1, 1.1);
        }
        return true;
    }
    if (ad == QLatin1String("folder_special")) {
        cizgi(true);
        QPainterPath k;
        k.moveTo(2, 6);
        k.lineTo(9, 6);
        k.lineTo(11, 8);
        k.lineTo(22, 8);
        k.lineTo(22, 20);
        k.lineTo(2, 20);
        k.closeSubpath();
        p.drawPath(k);
        p.setBrush(Qt::white);
        QPolygonF yildiz;
        // Ten corners in steps of 36 degrees, even ones on the outer radius 3.6 and odd ones on
        // the inner 1.6. The start at -90 degrees points up because y grows downwards: i = 0 gives
        // (14, 10.4), i = 1 about (14.9, 12.7).
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 1.6 : 3.6;
            const double a = -M_PI / 2 + i * M_PI / 5;
            yildiz << QPointF(14 + r * std::cos(a), 14 + r * std::sin(a));
        }
        p.drawPolygon(yildiz);
        return true;
    }
    if (ad == QLatin1String("phone")) {
        cizgi(true);
        QPainterPath t;
        t.moveTo(5, 3);
        t.lineTo(9, 3);
        t.lineTo(10, 8);
        t.lineTo(8, 10);
        t.cubicTo(9.5, 13, 11, 14.5, 14, 16);
        t.lineTo(16, 14);
        t.lineTo(21, 15);
        t.lineTo(21, 19);
        t.cubicTo(21, 20.5, 19.5, 21.5, 18, 21);
        t.cubicTo(10, 19.5, 4.5, 14, 3, 6);
        t.cubicTo(2.5, 4.5, 3.5, 3, 5, 3);
        p.drawPath(t);
        return true;
    }
    if (ad == QLatin1String("login")) {
        cizgi(false);
        p.drawPolyline(QPolygonF({QPointF(13, 3), QPointF(20, 3), QPointF(20, 21), QPointF(13, 21)}));
        p.drawLine(QPointF(3, 12), QPointF(14, 12));
        p.drawPolyline(QPolygonF({QPointF(10, 8), QPointF(14, 12), QPointF(10, 16)}));
        return true;
    }
    if (ad == QLatin1String("help")) {
        cizgi(false);
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        // Starts at the bottom of the circle and sweeps 270 degrees counter-clockwise over the
        // right and the top to the left side. The bottom is (12, 12), exactly where the short stem
        // below begins.
        p.drawArc(QRectF(9, 6, 6, 6), -90 * 16, 270 * 16);
        p.drawLine(QPointF(12, 12), QPointF(12, 14));
        cizgi(true);
        p.drawEllipse(QPointF(12, 17.5), 1.2, 1.2);
        return true;
    }
    if (ad == QLatin1String("delete_sweep")) {
        cizgi(false);
        p.drawLine(QPointF(3, 6), QPointF(13, 6));
        p.drawRect(QRectF(5, 8, 6, 12));
        p.drawLine(QPointF(15, 9), QPointF(21, 9));
        p.drawLine(QPointF(15, 14), QPointF(20, 14));
        p.drawLine(QPointF(15, 19), QPointF(18, 19));
        return true;
    }
    if (ad == QLatin1String("language")) {
        cizgi(false);
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        p.drawEllipse(QRectF(8, 2.5, 8, 19));
        p.drawLine(QPointF(3, 9), QPointF(21, 9));
        p.drawLine(QPointF(3, 15), QPointF(21, 15));
        return true;
    }
    if (ad == QLatin1String("wifi") || ad == QLatin1String("wifi_off")) {
        cizgi(false);
        // Both arcs share the centre (12, 15), with radii 10 and 6, and span 45 to 135 degrees.
        // Changing one box without keeping that centre would make the waves run unevenly.
        p.drawArc(QRectF(2, 5, 20, 20), 45 * 16, 90 * 16);
        p.drawArc(QRectF(6, 9, 12, 12), 45 * 16, 90 * 16);
        cizgi(true);
        p.drawEllipse(QPointF(12, 18), 1.6, 1.6);
        if (ad == QLatin1String("wifi_off")) {
            cizgi(false);
            p.drawLine(QPointF(4, 4), QPointF(20, 20));
        }
        return true;
    }
    if (ad == QLatin1String("app_registration")) {
        cizgi(true);
        // Squares at 3, 10 and 17 in both directions. The one at the lower right is left out,
        // which makes room for the slanted stroke drawn after the loop.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                if (!(x == 2 && y == 2))
                    p.drawRect(QRectF(3 + x * 7, 3 + y * 7, 4.5, 4.5));
        cizgi(false);
        p.drawLine(QPointF(15, 21), QPointF(21, 15));
        return true;
    }
    if (ad == QLatin1String("receipt")) {
        cizgi(false);
        // The lower edge alternates between y 21 and 19, which gives the torn edge; the last point
        // repeats the first, because a polyline does not close itself.
        p.drawPolyline(QPolygonF({QPointF(5, 21), QPointF(5, 3), QPointF(19, 3), QPointF(19, 21), QPointF(16.5, 19),
                                  QPointF(14, 21), QPointF(12, 19), QPointF(10, 21), QPointF(7.5, 19), QPointF(5, 21)}));
        p.drawLine(QPointF(8, 8), QPointF(16, 8));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        return true;
    }
    if (ad == QLatin1String("dynamic_feed")) {
        cizgi(false);
        p.drawRect(QRectF(9, 3, 12, 9));
        p.drawPolyline(QPolygonF({QPointF(6, 6), QPointF(6, 15), QPointF(18, 15)}));
        p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(3, 19), QPointF(15, 19)}));
        return true;
    }
    if (ad == QLatin1String("video")) {
        cizgi(true);
        p.drawRoundedRect(QRectF(2, 5, 20, 14), 4, 4);
        // The pen is still off from the fill, so the white triangle has no outline.
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(10, 8.5), QPointF(15.5, 12), QPointF(10, 15.5)}));
        return true;
    }
    if (ad == QLatin1String("chat")) {
        cizgi(false);
        QPainterPath b;
        b.addEllipse(QRectF(3, 3, 18, 17));
        p.drawPath(b);
        p.drawLine(QPointF(6, 17.5), QPointF(3.5, 21.5));
        cizgi(true);
        p.drawEllipse(QPointF(9, 11.5), 1.2, 1.2);
        p.drawEllipse(QPointF(12, 11.5), 1.2, 1.2);
        p.drawEllipse(QPointF(15, 11.5), 1.2, 1.2);
        return true;
    }
    if (ad == QLatin1String("message")) {
        // A speech box with a tail at its lower left and two lines of text.
        cizgi(false);
        p.drawPolygon(QPolygonF({QPointF(3, 3), QPointF(21, 3), QPointF(21, 17), QPointF(7, 17), QPointF(3, 21)}));
        p.drawLine(QPointF(7, 8), QPointF(17, 8));
        p.drawLine(QPointF(7, 12), QPointF(14, 12));
        return true;
    }
    if (ad == QLatin1String("find_in_page")) {
        // A page with a folded corner and a magnifier over it.
        cizgi(false);
        p.drawPolyline(QPolygonF({QPointF(13, 21), QPointF(5, 21), QPointF(5, 3), QPointF(14, 3), QPointF(19, 8),
                                  QPointF(19, 12)}));
        p.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(14, 8), QPointF(19, 8)}));
        // Centre (13.5, 14.5) and radius 3 put the lower right of the ring near (15.6, 16.6),
        // where the handle starts. The page outline above stays open between (19, 12) and (13, 21)
        // to leave room for it.
        p.drawEllipse(QRectF(10.5, 11.5, 6, 6));
        p.drawLine(QPointF(15.8, 16.8), QPointF(20, 21));
        return true;
    }
    if (ad == QLatin1String("mail")) {
        cizgi(false);
        p.drawRect(QRectF(3, 5, 18, 14));
        p.drawPolyline(QPolygonF({QPointF(3, 5), QPointF(12, 13), QPointF(21, 5)}));
        return true;
    }
    if (ad == QLatin1String("arrow_back")) {
        cizgi(false);
        p.drawLine(QPointF(20, 12), QPointF(5, 12));
        p.drawLine(QPointF(11, 5), QPointF(4, 12));
        p.drawLine(QPointF(4, 12), QPointF(11, 19));
        return true;
    }
    if (ad == QLatin1String("edit")) {
        cizgi(false);
        p.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(5, 15), QPointF(16, 4), QPointF(20, 8), QPointF(9, 19)}));
        p.drawLine(QPointF(14, 6), QPointF(18, 10));
        return true;
    }
    if (ad == QLatin1String("close")) {
        cizgi(false);
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        return true;
    }
    if (ad == QLatin1String("add") || ad == QLatin1String("remove")) {
        cizgi(false);
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        if (ad == QLatin1String("add"))
            p.drawLine(QPointF(12, 5), QPointF(12, 19));
        return true;
    }
    if (ad == QLatin1String("delete")) {
        cizgi(false);
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawLine(QPointF(9, 6), QPointF(10, 3.5));
        p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
        p.drawLine(QPointF(14, 3.5), QPointF(15, 6));
        p.drawPolyline(QPolygonF({QPointF(6, 6), QPointF(7, 21), QPointF(17, 21), QPointF(18, 6)}));
        p.drawLine(QPointF(10, 10), QPointF(10, 17));
        p.drawLine(QPointF(14, 10), QPointF(14, 17));
        return true;
    }
    if (ad == QLatin1String("card_giftcard")) {
        cizgi(false);
        p.drawRect(QRectF(3, 9, 18, 12));
        p.drawLine(QPointF(3, 13), QPointF(21, 13));
        p.drawLine(QPointF(12, 9), QPointF(12, 21));
        // The two loops touch at x 12, above the ribbon, and their lower edge (4.5 + 4.5) rests on
        // the top of the box at 9.
        p.drawEllipse(QRectF(7.5, 4.5, 4.5, 4.5));
        p.drawEllipse(QRectF(12, 4.5, 4.5, 4.5));
        return true;
    }
    if (ad == QLatin1String("pages")) {
        cizgi(false);
        p.drawRect(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(12, 3), QPointF(12, 21));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        return true;
    }
    // The first group that draws the name ends the search. A group that lacks the name returns
    // before it touches the painter, so the next one still finds the caller's brush; a new helper
    // has to keep to that.
    return kameraVeKartIkonu(p, ad, cizgi) || tabloIkonu(p, ad, cizgi) || ayarIkonu(p, ad, cizgi);
}
} // namespace

// Runs the real drawing on a throwaway pixmap and keeps only its answer, so no second list of
// names has to be maintained: a glyph added to ciz is known here at once. Asking neither warns nor
// records the name as unknown.
bool QwEkranIkonu::bilinir(const QString &ad)
{
    if (!setYolu(ad).isEmpty())
        return true;
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    return ciz(p, ad);
}

namespace {
QIcon ikonYap(const QString &ad, const QColor &renk, int boyut)
{
    if (const QString yol = setYolu(ad); !yol.isEmpty())
        return QwIkon::renkliIkon(QIcon(yol), boyut, renk);
    // The glyph is drawn four times too large and reduced smoothly at the end, which softens edges
    // and text. A size of 24 gives a canvas of 96 pixels and a scale of 4; a size of 16 gives 64
    // pixels and a scale of about 2.67.
    const int olcek = 4;
    QPixmap pm(boyut * olcek, boyut * olcek);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(boyut * olcek / 24.0, boyut * olcek / 24.0);
    // This brush is how the colour reaches ciz, so it must be set before the call. An invalid
    // colour means dark grey.
    p.setBrush(renk.isValid() ? renk : QColor(0x33, 0x33, 0x33));
    const bool cizildi = ciz(p, ad);
    if (!cizildi) {
        // Said once per name; the generic page icon stands in.
        qWarning().noquote() << "Simge bulunamadı:" << ad;
        bilinmeyenAdlar() << ad;
        p.setBrush(renk.isValid() ? renk : QColor(0x33, 0x33, 0x33));
        ciz(p, QStringLiteral("pages"));
    }
    // Painting must be over before the pixmap is read for scaling.
    p.end();
    const QIcon sonuc(pm.scaled(boyut, boyut, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    if (!cizildi)
        yedekler().insert(sonuc.cacheKey());
    return sonuc;
}
} // namespace

QStringList QwEkranIkonu::bilinmeyenler() { return bilinmeyenAdlar(); }

// Works on icons handed out by ikon. One from elsewhere, or a copy altered since, has a key of its
// own and gives false, as does a null icon.
bool QwEkranIkonu::yedekMi(const QIcon &ikon) { return !ikon.isNull() && yedekler().contains(ikon.cacheKey()); }

QIcon QwEkranIkonu::ikon(const QString &ad, const QColor &renk, int boyut)
{
    // The set and the drawings never change while the program runs: each icon is made
    // once (a report groups a few hundred lines, each with its arrow).
    static auto *const yapilan = new QHash<QString, QIcon>; // kept to the end, past the application
    // White "filter" at size 24 gives "filter|ffffffff|24". An invalid colour leaves the middle
    // part empty, "filter||24", so it shares no entry with a valid colour, not even with the same
    // dark grey given outright.
    const QString anahtar = ad + QLatin1Char('|') + (renk.isValid() ? QString::number(renk.rgba(), 16) : QString())
                            + QLatin1Char('|') + QString::number(boyut);
    if (const auto it = yapilan->constFind(anahtar); it != yapilan->constEnd())
        return *it;
    const QIcon sonuc = ikonYap(ad, renk, boyut);
    yapilan->insert(anahtar, sonuc);
    return sonuc;
}

