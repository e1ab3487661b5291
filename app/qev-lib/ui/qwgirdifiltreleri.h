#pragma once
// Input filters of the kit's text fields (`QwGirdiFiltresi`).
#include <QString>

// A telephone number: ASCII digits only, at most ten; any other edit is refused.
inline QString qwTelefonFiltresi(const QString &eski, const QString &yeni)
{
    if (yeni.size() > 10)
        return eski;
    for (const QChar c : yeni)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return eski;
    return yeni;
}
