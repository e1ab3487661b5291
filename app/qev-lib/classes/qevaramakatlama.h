#pragma once

#include <QString>

// Turkish-aware folding for searching in lists kept in memory: a text and the searched
// text match whatever their case and whether their i has a dot ("indirim", "INDIRIM" and
// "İNDİRİM" all find "Yaz İndirimi"; "İığüşöç" and "iIĞÜŞÖÇ" find "İığüşöç"; ğ ü ş ö ç
// stay letters of their own).
namespace QevAramaKatlama {

// The text lowered the Turkish way first (İ → i, I → ı), then every i dotless or not
// made one, and a stray combining dot dropped.
inline QString katla(const QString &metin)
{
    QString s;
    s.reserve(metin.size());
    for (QChar c : metin) {
        switch (c.unicode()) {
        case 0x0130: // İ
        case 0x0049: // I
        case 0x0131: // ı
            s += QLatin1Char('i');
            break;
        case 0x0307: // combining dot above
            break;
        default:
            s += c.toLower();
        }
    }
    return s;
}

// Whether `metin` holds `aranan`, both folded (an empty searched text is in every text).
inline bool iceriyor(const QString &metin, const QString &aranan) { return katla(metin).contains(katla(aranan)); }

// The searched text as a field shows it lowered: the Turkish way (İ → i, I → ı).
inline QString kucukHarfli(const QString &metin)
{
    QString s;
    s.reserve(metin.size());
    for (QChar c : metin) {
        if (c.unicode() == 0x0130)
            s += QLatin1Char('i');
        else if (c.unicode() == 0x0049)
            s += QChar(0x0131);
        else
            s += c.toLower();
    }
    return s;
}

} // namespace QevAramaKatlama
