/*
 * Sizes and paints one list row; both methods count a text line as the font height plus 2, so a
 * row sized by `yukseklik` holds the block of texts that `ciz` centres in it.
 */
#include "sevksatircizimi.h"

#include <QFontMetrics>
#include <QPainter>

int SevkSatirCizimi::yukseklik(const QFont &font, int satirSayisi)
{
    // With a font height of 16, two texts give 12 + 18 * 2 + 1 = 49; zero texts keep the height of
    // one.
    return 12 + (QFontMetrics(font).height() + 2) * std::max(1, satirSayisi) + 1;
}

void SevkSatirCizimi::ciz(QPainter &p, const QRect &alan) const
{
    p.fillRect(alan, zemin);
    const QFont duz = p.font();
    QFont kalinYazi = duz;
    kalinYazi.setBold(true);
    const int h = QFontMetrics(duz).height() + 2;
    const int x = alan.left() + 12;
    const int sagGenislik = sag.isEmpty() ? 0 : QFontMetrics(kalinYazi).horizontalAdvance(sag);
    const int sagX = alan.right() - 12 - sagGenislik;
    // The left texts stop 8 pixels before the right one; the floor of 0 keeps a narrow row from
    // giving a negative width.
    const int genislik = std::max(0, (sag.isEmpty() ? alan.right() - 12 : sagX - 8) - x);
    int y = alan.top() + (alan.height() - int(satirlar.size()) * h) / 2;
    if (!sag.isEmpty()) {
        p.setFont(kalinYazi);
        p.setPen(Qt::black);
        p.drawText(QRect(sagX, alan.top(), sagGenislik, alan.height()), Qt::AlignRight | Qt::AlignVCenter, sag);
    }
    for (const Metin &m : satirlar) {
        p.setFont(m.kalin ? kalinYazi : duz);
        p.setPen(m.renk);
        const QFontMetrics fm(p.font());
        p.drawText(QRect(x, y, genislik, h), Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(m.metin, Qt::ElideRight, genislik));
        y += h;
    }
    p.setFont(duz);
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.drawLine(alan.left(), alan.bottom(), alan.right(), alan.bottom());
}
