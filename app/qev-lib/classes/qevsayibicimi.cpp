/*
 * Turns doubles into text by a number pattern and reads such text back. The constructor splits the
 * pattern into a prefix, a suffix, digit counts and a group size, which `bicimle` and `coz` then
 * only read. `bicimle` has a buffer path for ordinary amounts and a string path for huge,
 * non-finite or very finely divided values; a change to rounding or padding belongs in both.
 * `miktar` and `ondalik` use no pattern: the first writes short quantities with a comma, the
 * second plain decimals with a point.
 */
#include "qevsayibicimi.h"

#include <charconv>
#include <cmath>

// Only the first unbroken run of `#`, `0`, `,` and `.` is the number's body; what stands before it
// is the prefix and all after it the suffix. With `#,##0.00` the body gives at least 1 whole
// digit, groups of 3 and exactly 2 decimals.
QevSayiBicimi::QevSayiBicimi(const QString &desen, QChar ondalikAyraci, QChar grupAyraci)
    : m_ondalik(ondalikAyraci), m_grup(grupAyraci)
{
    auto rakamKarakteri = [](QChar c) {
        return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
    };
    int bas = 0;
    while (bas < desen.size() && !rakamKarakteri(desen[bas]))
        ++bas;
    int son = bas;
    while (son < desen.size() && rakamKarakteri(desen[son]))
        ++son;
    m_onEk = desen.left(bas);
    m_sonEk = desen.mid(son);
    const QString govde = desen.mid(bas, son - bas);
    const int nokta = govde.indexOf(QLatin1Char('.'));
    const QString tam = nokta < 0 ? govde : govde.left(nokta);
    const QString kesir = nokta < 0 ? QString() : govde.mid(nokta + 1).remove(QLatin1Char(','));

    m_enAzTamsayi = int(tam.count(QLatin1Char('0')));
    // The last comma sets the group size: in `#,##0` it stands at 1 of 5 characters, so 5 - 1 - 1
    // = 3. A comma at the very end would give 0 and falls back to 3.
    const int virgul = int(tam.lastIndexOf(QLatin1Char(',')));
    if (virgul >= 0) {
        m_grupBoyu = int(tam.size()) - virgul - 1;
        if (m_grupBoyu <= 0)
            m_grupBoyu = 3;
    }
    m_enAzKesir = int(kesir.count(QLatin1Char('0')));
    m_enCokKesir = int(kesir.count(QLatin1Char('0')) + kesir.count(QLatin1Char('#')));
    // A pattern ending in its point, such as `0.`, shows the separator even with no decimals after
    // it.
    m_ayracHepGorunur = nokta >= 0 && kesir.isEmpty();
}

QString QevSayiBicimi::bicimle(double deger) const
{
    const bool negatif = std::signbit(deger) && deger != 0;
    const double x = std::fabs(deger);
    // These limits keep the buffers below large enough and the table index in range. NaN and
    // infinity fail `x < 1e15` and so take the string path.
    if (m_enCokKesir <= 15 && x < 1e15 && m_enAzTamsayi <= 32) {
        // The common case, an amount of a list: the digits are written into one buffer
        // (the same digits as below; the whole part fits in 64 bits).
        // The powers of ten up to 10^15 are exact doubles, as pow gives them.
        static constexpr double kuvvetler[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        double tamKisim = std::floor(x);
        const double kuvvet = kuvvetler[m_enCokKesir];
        double kalan = std::round((x - tamKisim) * kuvvet); // halves away from zero
        // Rounding may fill the fraction: 0.999 with 2 decimals gives 100 of 100, so the whole
        // part becomes 1 and the fraction 0.
        if (kalan >= kuvvet) {
            tamKisim += 1;
            kalan -= kuvvet;
        }
        char16_t kesir[16];
        int kesirBoyu = m_enCokKesir;
        // Filled from the right over the full width, so leading zeros stay: 5 with 2 decimals is
        // `05`.
        for (qint64 k = qint64(kalan), i = kesirBoyu - 1; i >= 0; --i, k /= 10)
            kesir[i] = char16_t(u'0' + k % 10);
        while (kesirBoyu > m_enAzKesir && kesir[kesirBoyu - 1] == u'0')
            --kesirBoyu;
        // The whole digits are kept lowest first, so zero padding is appended here and comes out
        // in front.
        char16_t rakam[40];
        int rakamBoyu = 0;
        for (quint64 t = quint64(tamKisim); t > 0; t /= 10)
            rakam[rakamBoyu++] = char16_t(u'0' + t % 10);
        if (rakamBoyu == 0 && m_enAzTamsayi > 0)
            rakam[rakamBoyu++] = u'0';
        while (rakamBoyu < m_enAzTamsayi)
            rakam[rakamBoyu++] = u'0';
        QString out;
        out.reserve(1 + m_onEk.size() + rakamBoyu * 2 + 1 + kesirBoyu + m_sonEk.size());
        if (negatif)
            out += QLatin1Char('-');
        out += m_onEk;
        for (int i = rakamBoyu - 1; i >= 0; --i) {
            out += QChar(rakam[i]);
            // `i` digits are still to come, so 1234567 gets a separator at i = 6 and i = 3.
            if (m_grupBoyu > 0 && i > 0 && i % m_grupBoyu == 0)
                out += m_grup;
        }
        if (kesirBoyu > 0 || m_ayracHepGorunur)
            out += m_ondalik;
        out += QStringView(kesir, kesirBoyu);
        out += m_sonEk;
        return out;
    }
    QString out = m_onEk;
    if (negatif)
        out = QLatin1Char('-') + out;
    if (std::isinf(x))
        return out + QStringLiteral("∞") + m_sonEk;
    if (std::isnan(x))
        return out + QStringLiteral("NaN") + m_sonEk;

    double tamKisim = std::floor(x);
    QString kesirRakamlari;
    {
        const double kesir = x - tamKisim;
        if (m_enCokKesir <= 15) {
            const double kuvvet = std::pow(10.0, m_enCokKesir);
            double kalan = std::round(kesir * kuvvet); // halves away from zero
            if (kalan >= kuvvet) {
                tamKisim += 1;
                kalan -= kuvvet;
            }
            if (m_enCokKesir > 0)
                kesirRakamlari = QString::number(qint64(kalan)).rightJustified(m_enCokKesir, QLatin1Char('0'));
        } else {
            QString t = QString::number(kesir, 'f', m_enCokKesir);
            // The fraction is below 1 but may round up to `1.000...`, which carries into the whole
            // part.
            if (t.startsWith(QLatin1String("1"))) {
                tamKisim += 1;
                t = QString(m_enCokKesir, QLatin1Char('0'));
            } else {
                t = t.mid(2);
            }
            kesirRakamlari = t;
        }
        while (kesirRakamlari.size() > m_enAzKesir && kesirRakamlari.endsWith(QLatin1Char('0')))
            kesirRakamlari.chop(1);
    }

    QString tamRakamlar = QString::number(tamKisim, 'f', 0);
    if (tamRakamlar == QLatin1String("0") && m_enAzTamsayi == 0)
        tamRakamlar.clear();
    if (tamRakamlar.size() < m_enAzTamsayi)
        tamRakamlar = tamRakamlar.rightJustified(m_enAzTamsayi, QLatin1Char('0'));
    if (m_grupBoyu > 0) {
        // Going from the right keeps the positions still to be visited valid after each insert.
        for (qsizetype i = tamRakamlar.size() - m_grupBoyu; i > 0; i -= m_grupBoyu)
            tamRakamlar.insert(i, m_grup);
    }
    out += tamRakamlar;
    if (!kesirRakamlari.isEmpty() || m_ayracHepGorunur)
        out += m_ondalik;
    out += kesirRakamlari;
    out += m_sonEk;
    return out;
}

std::optional<double> QevSayiBicimi::coz(const QString &metin) const
{
    QString t = metin.trimmed();
    bool negatif = false;
    // The sign is taken off before the prefix because `bicimle` writes it in front of the prefix.
    if (t.startsWith(QLatin1Char('-'))) {
        negatif = true;
        t.remove(0, 1);
    }
    if (!m_onEk.isEmpty() && t.startsWith(m_onEk))
        t.remove(0, m_onEk.size());
    if (!m_sonEk.isEmpty() && t.endsWith(m_sonEk))
        t.chop(m_sonEk.size());
    if (t == QStringLiteral("∞"))
        return negatif ? -INFINITY : INFINITY;
    // Group separators must go before the decimal one becomes a point: with `.` and `,`,
    // `1.234,50` turns into `1234,50`, then `1234.50`. In the other order the decimal point would
    // be removed too.
    t.remove(m_grup);
    t.replace(m_ondalik, QLatin1Char('.'));
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t)
        if (!(c.isDigit() || c == QLatin1Char('.')))
            return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return negatif ? -v : v;
}

QString QevSayiBicimi::miktar(double deger)
{
    if (!std::isfinite(deger))
        return QStringLiteral("0");
    // Ten decimals always bring a point, at which the stripping of zeros stops: 100 becomes `100.`
    // and then `100`, not `1`.
    QString t = QString::number(deger, 'f', 10);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    // A tiny negative such as -1e-12 rounds to `-0.0000000000` and is stripped to `-0`.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString QevSayiBicimi::ondalik(double deger)
{
    // Always plain decimals, however large or small: the condition evaluator reads no
    // exponent.
    char tampon[400];
    // With no precision given, the shortest digits that read back as the same double are written.
    const auto [son, ec] = std::to_chars(tampon, tampon + sizeof tampon, deger, std::chars_format::fixed);
    if (ec != std::errc())
        return QString::number(deger);
    QString t = QString::fromLatin1(tampon, int(son - tampon));
    // A whole number keeps a decimal mark, 5 becoming `5.0`; infinity and NaN get none.
    if (std::isfinite(deger) && !t.contains(QLatin1Char('.')))
        t += QStringLiteral(".0");
    return t;
}
