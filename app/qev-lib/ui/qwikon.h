#pragma once
// Icons of the kit drawn in one colour: the icon's shape filled with the given colour,
// so one icon serves every tile and button colour.
#include <QColor>
#include <QIcon>
#include <QPixmap>

class QwIkon
{
public:
    QwIkon() = delete;
    // The icon at size × size, its opaque parts painted in the colour. A null icon
    // gives a null pixmap; an invalid colour leaves the icon's own colours.
    static QPixmap renkli(const QIcon &icon, int size, const QColor &renk);
    static QIcon renkliIkon(const QIcon &icon, int size, const QColor &renk);
};
