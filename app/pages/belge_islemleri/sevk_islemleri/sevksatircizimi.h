#pragma once
// What a line of the dispatch checks' painted lists shows: texts one under the other on
// the left (each in its colour, bold or not), one bold text on the right (an amount), on
// the row's background, with a thin rule under it. The lists paint the rows in view only,
// so a scan that changes one line paints that line.
#include <QColor>
#include <QList>
#include <QString>

class QFont;
class QPainter;
class QRect;

struct SevkSatirCizimi
{
    struct Metin
    {
        QString metin;
        QColor renk = Qt::black;
        bool kalin = false;
    };
    QList<Metin> satirlar;
    QString sag;
    QColor zemin = Qt::white;

    // The height of a row of `satirSayisi` texts in `font`.
    static int yukseklik(const QFont &font, int satirSayisi);
    void ciz(QPainter &p, const QRect &alan) const;
};
