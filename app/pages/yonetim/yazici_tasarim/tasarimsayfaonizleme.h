#pragma once
// The first page of a print design as a picture, laid out as the PDF of the design is:
// the HTML on a page of the device's PDF page settings (PDF_SAYFA_TIPI 1 A4, 2 A3,
// 3 Letter, else A4; PDF_SAYFA_YONU 1 landscape, else portrait) at 96 dots per inch with
// margins of 10 mm, white where the HTML leaves it.
#include <QImage>
#include <QString>
#include <qcorotask.h>

class TasarimSayfaOnizleme
{
public:
    TasarimSayfaOnizleme() = delete;

    // The page on the calling thread.
    static QImage ciz(const QString &html, int boyut, int yon);
    // The page of the device settings, laid out in a worker of its own so the window's
    // thread goes on meanwhile.
    static QCoro::Task<QImage> arkaPlandaCiz(QString html);
};
