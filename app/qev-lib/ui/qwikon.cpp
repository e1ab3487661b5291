/*
 * Paints an icon in one colour by using its pixmap as a mask; renkliIkon() wraps the result of
 * renkli() in an icon again, and a null pixmap becomes a null icon.
 */
#include "qwikon.h"

#include <QPainter>

QPixmap QwIkon::renkli(const QIcon &icon, int size, const QColor &renk)
{
    if (icon.isNull() || size <= 0)
        return {};
    QPixmap pm = icon.pixmap(size, size);
    // An icon made from a smaller picture is scaled up to the size asked for.
    if (!pm.isNull() && pm.width() < size && pm.height() < size)
        pm = pm.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (pm.isNull() || !renk.isValid())
        return pm;
    QPixmap out(pm.size());
    out.setDevicePixelRatio(pm.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawPixmap(0, 0, pm);
    // SourceIn keeps the alpha already in the pixmap and takes only the colour from the fill, so
    // soft edges stay soft.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), renk);
    p.end();
    return out;
}

QIcon QwIkon::renkliIkon(const QIcon &icon, int size, const QColor &renk)
{
    const QPixmap pm = renkli(icon, size, renk);
    return pm.isNull() ? QIcon() : QIcon(pm);
}
