/*
 * Computes an arithmetic text while parsing it, without building a tree. Each grammar rule is a
 * method that advances the shared position `m_p` and returns its value, or nothing on an error; an
 * error ends the whole run. `hesapla` runs a new parser for each text. `girilenSayiVeyaIslem`
 * tries the text as a typed number first, and only then as arithmetic, passing the result through
 * the same number rule.
 */
#include "qevaritmetik.h"

#include <QByteArray>
#include <cmath>
#include <string>

namespace {

// Recursive descent over the text:
//   ifade  := terim (('+' | '-') terim)*
//   terim  := tekli (('*' | '/') tekli)*
//   tekli  := ('+' | '-') tekli | us
//   us     := birincil ('^' tekli)?        (right to left: 2^3^2 = 2^9)
//   birincil := sayi | '(' ifade ')'
class AritmetikCozumleyici
{
public:
    // One object serves one text: neither the position nor the depth is reset, and error paths
    // leave the depth raised.
    explicit AritmetikCozumleyici(std::string s) : m_s(std::move(s)) {}

    std::optional<double> calistir()
    {
        auto v = ifade();
        bosluk();
        // Leftover characters are an error, so "2 3" and "2(3)" are refused instead of giving 2.
        if (!v || m_p != m_s.size())
            return std::nullopt;
        return v;
    }

private:
    // Bounds the recursion so that a long run of brackets or signs cannot exhaust the stack.
    // `ifade` and `tekli` both count, so each bracket pair costs two levels: 99 nested pairs
    // around a number pass, 100 do not.
    static constexpr int kEnCokDerinlik = 200;

    void bosluk()
    {
        while (m_p < m_s.size() && (m_s[m_p] == ' ' || m_s[m_p] == '\t' || m_s[m_p] == '\n' || m_s[m_p] == '\r'))
            ++m_p;
    }
    // Blanks are skipped even when the character does not match; only a match consumes more.
    bool al(char c)
    {
        bosluk();
        if (m_p < m_s.size() && m_s[m_p] == c) {
            ++m_p;
            return true;
        }
        return false;
    }

    // Folds from the left as it reads: 10-4-3 goes 10, 6, 3.
    std::optional<double> ifade()
    {
        if (++m_derinlik > kEnCokDerinlik)
            return std::nullopt;
        auto v = terim();
        while (v) {
            if (al('+')) {
                auto r = terim();
                if (!r)
                    return std::nullopt;
                *v += *r;
            } else if (al('-')) {
                auto r = terim();
                if (!r)
                    return std::nullopt;
                *v -= *r;
            } else {
                break;
            }
        }
        --m_derinlik;
        return v;
    }

    // Also folds from the left: 12/3*2 goes 12, 4, 8. Division by zero is not an error here; it
    // yields an infinity or NaN.
    std::optional<double> terim()
    {
        auto v = tekli();
        while (v) {
            if (al('*')) {
                auto r = tekli();
                if (!r)
                    return std::nullopt;
                *v *= *r;
            } else if (al('/')) {
                auto r = tekli();
                if (!r)
                    return std::nullopt;
                *v /= *r;
            } else {
                break;
            }
        }
        return v;
    }

    // The sign is applied after the power, so -2^2 is -4.
    std::optional<double> tekli()
    {
        if (++m_derinlik > kEnCokDerinlik)
            return std::nullopt;
        std::optional<double> v;
        if (al('-')) {
            v = tekli();
            if (v)
                *v = -*v;
        } else if (al('+')) {
            v = tekli();
        } else {
            v = us();
        }
        --m_derinlik;
        return v;
    }

    std::optional<double> us()
    {
        auto v = birincil();
        if (v && al('^')) {
            // Reading the exponent through `tekli` allows a sign there: 2^-1 is 0.5. A negative
            // base with a fractional exponent gives NaN, not an error.
            auto r = tekli();
            if (!r)
                return std::nullopt;
            *v = std::pow(*v, *r);
        }
        return v;
    }

    std::optional<double> birincil()
    {
        if (al('(')) {
            auto v = ifade();
            if (!v || !al(')'))
                return std::nullopt;
            return v;
        }
        return sayi();
    }

    std::optional<double> sayi()
    {
        bosluk();
        const size_t bas = m_p;
        auto rakam = [&] { return m_p < m_s.size() && m_s[m_p] >= '0' && m_s[m_p] <= '9'; };
        // Counts digits on both sides of the point, so ".5" and "5." are numbers and "." alone is
        // not.
        size_t rakamlar = 0;
        while (rakam()) {
            ++m_p;
            ++rakamlar;
        }
        if (m_p < m_s.size() && m_s[m_p] == '.') {
            ++m_p;
            while (rakam()) {
                ++m_p;
                ++rakamlar;
            }
        }
        if (rakamlar == 0) {
            m_p = bas;
            return std::nullopt;
        }
        if (m_p < m_s.size() && (m_s[m_p] == 'e' || m_s[m_p] == 'E')) {
            // Looks ahead without moving `m_p`: "1e3" is taken whole, but in "2e" the letter stays
            // unread and `calistir` then refuses the text.
            size_t q = m_p + 1;
            if (q < m_s.size() && (m_s[q] == '+' || m_s[q] == '-'))
                ++q;
            if (q < m_s.size() && m_s[q] >= '0' && m_s[q] <= '9') {
                m_p = q;
                while (rakam())
                    ++m_p;
            }
        }
        // Read without the process locale ("." is always the decimal point here).
        bool ok = false;
        const double v = QByteArray::fromStdString(m_s.substr(bas, m_p - bas)).toDouble(&ok);
        // A literal too large for a double, such as 1e999, fails here, whereas a calculation that
        // overflows gives an infinity.
        if (!ok)
            return std::nullopt;
        return v;
    }

    std::string m_s;
    size_t m_p = 0;
    int m_derinlik = 0;
};

} // namespace

std::optional<double> QevAritmetik::hesapla(const QString &ifade)
{
    return AritmetikCozumleyici(ifade.toStdString()).calistir();
}

Ortak::GirilenSayi QevAritmetik::girilenSayiVeyaIslem(const QString &metin, const Ortak::GirilenSayiKurali &kural)
{
    const Ortak::GirilenSayi sayi = Ortak::girilenSayi(metin, kural);
    if (sayi.deger)
        return sayi;
    QString ifade = metin;
    // The parser knows only the point, so "2*3,5" becomes "2*3.5" and gives 7. Every comma is
    // replaced, so "1,234.5*2" ends up with two points in one number and fails.
    ifade.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<double> hesap = hesapla(ifade.trimmed());
    // Infinite and NaN results are dropped. Others are written with six decimals and no exponent,
    // 10/3 as "3.333333", so that `kural` applies to them too.
    if (hesap && std::isfinite(*hesap))
        return Ortak::girilenSayi(QString::number(*hesap, 'f', 6), kural);
    return sayi;
}
