#pragma once
// Pictures of screens for the eye: a file in the folder of QEV_EKRAN_GORUNTUSU_DIZINI (else
// the given temporary one), and a check that a saved picture holds more than a blank.
#include <QDir>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QWidget>

namespace ekrangoruntusu {

inline QString yol(const QString &geciciDizin, const char *ad)
{
    const QString d = qEnvironmentVariable("QEV_EKRAN_GORUNTUSU_DIZINI");
    return QDir(d.isEmpty() ? geciciDizin : d).filePath(QString::fromLatin1(ad));
}

// Saves the widget as PNG after letting it draw; false when it could not be saved or shows
// eight colours or fewer.
inline bool kaydet(QWidget *w, const QString &dosya)
{
    QTest::qWait(300);
    const QImage img = w->grab().toImage();
    if (!img.save(dosya, "PNG"))
        return false;
    QSet<QRgb> renkler;
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7)
            renkler.insert(img.pixel(x, y));
    return renkler.size() > 8;
}

} // namespace ekrangoruntusu
