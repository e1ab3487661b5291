#include "qevifade.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

using Sonuc = QevIfade::Sonuc;
using Tur = QevIfade::Sonuc::Tur;

Sonuc sayi(double d)
{
    Sonuc s;
    s.tur = Tur::Sayi;
    s.sayi = d;
    return s;
}

Sonuc mantiksal(bool b)
{
    Sonuc s;
    s.tur = Tur::Mantiksal;
    s.mantiksal = b;
    return s;
}

// Recursive descent over the UTF-8 bytes; each level evaluates as it parses. The first
// failure is kept and every level above gives up.
//   veya     := ve (('||' | '|') ve)*
//   ve       := esitlik (('&&' | '&') esitlik)*
//   esitlik  := kiyas (('==' | '!=') kiyas)*
//   kiyas    := toplam (('<' | '<=' | '>' | '>=') toplam)*
//   toplam   := carpim (('+' | '-') carpim)*
//   carpim   := tekli (('*' | '/') tekli)*
//   tekli    := ('!' | '-' | '+') tekli | birincil
//   birincil := sayi | metin | 'true' | 'false' | '(' veya ')'
class IfadeCozumleyici
{
public:
    explicit IfadeCozumleyici(std::string metin) : m_metin(std::move(metin)) {}

    Sonuc calistir()
    {
        bosluklariAtla();
        if (m_konum >= m_metin.size())
            return hata(QStringLiteral("ifade boş"));
        Sonuc s = veya();
        if (!s.ok())
            return s;
        bosluklariAtla();
        if (m_konum < m_metin.size())
            return hata(QStringLiteral("beklenmeyen karakter"));
        return s;
    }

private:
    Sonuc hata(const QString &neden) const
    {
        Sonuc s;
        s.hata = QStringLiteral("%1 (konum %2)").arg(neden).arg(m_konum + 1);
        return s;
    }

    void bosluklariAtla()
    {
        while (m_konum < m_metin.size()) {
            const char c = m_metin[m_konum];
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                break;
            ++m_konum;
        }
    }

    // Takes the operator when it stands next (after blanks).
    bool al(const char *op)
    {
        bosluklariAtla();
        const std::string_view o(op);
        if (m_metin.compare(m_konum, o.size(), o) != 0)
            return false;
        m_konum += o.size();
        return true;
    }

    bool siradaki(char c)
    {
        bosluklariAtla();
        return m_konum < m_metin.size() && m_metin[m_konum] == c;
    }

    // `op` doubled ("&&") or single ("&"): the same operator.
    Sonuc mantiksalIkili(Sonuc (IfadeCozumleyici::*alt)(), const char *op, bool veMi)
    {
        const std::string cift = std::string(op) + op;
        Sonuc sol = (this->*alt)();
        while (sol.ok() && (al(cift.c_str()) || al(op))) {
            Sonuc sag = (this->*alt)();
            if (!sag.ok())
                return sag;
            if (!sol.mantiksalMi() || !sag.mantiksalMi())
                return hata(QStringLiteral("%1 iki mantıksal değer ister").arg(QLatin1String(op)));
            sol = mantiksal(veMi ? (sol.mantiksal && sag.mantiksal) : (sol.mantiksal || sag.mantiksal));
        }
        return sol;
    }

    Sonuc veya() { return mantiksalIkili(&IfadeCozumleyici::ve, "|", false); }
    Sonuc ve() { return mantiksalIkili(&IfadeCozumleyici::esitlik, "&", true); }

    Sonuc esitlik()
    {
        Sonuc sol = kiyas();
        while (sol.ok()) {
            bool esit;
            if (al("=="))
                esit = true;
            else if (al("!="))
                esit = false;
            else
                break;
            Sonuc sag = kiyas();
            if (!sag.ok())
                return sag;
            if (sol.tur != sag.tur)
                return hata(QStringLiteral("farklı türde iki değer karşılaştırılamaz"));
            const bool ayni = sol.sayiMi()       ? sol.sayi == sag.sayi
                              : sol.mantiksalMi() ? sol.mantiksal == sag.mantiksal
                                                  : sol.metin == sag.metin;
            sol = mantiksal(esit ? ayni : !ayni);
        }
        return sol;
    }

    Sonuc kiyas()
    {
        Sonuc sol = toplam();
        while (sol.ok()) {
            // The two-character forms first: "<=" is not "<" followed by "=".
            int op;
            if (al("<="))
                op = 0;
            else if (al(">="))
                op = 1;
            else if (al("<"))
                op = 2;
            else if (al(">"))
                op = 3;
            else
                break;
            Sonuc sag = toplam();
            if (!sag.ok())
                return sag;
            if (!sol.sayiMi() || !sag.sayiMi())
                return hata(QStringLiteral("karşılaştırma iki sayı ister"));
            const double a = sol.sayi, b = sag.sayi;
            sol = mantiksal(op == 0 ? a <= b : op == 1 ? a >= b : op == 2 ? a < b : a > b);
        }
        return sol;
    }

    Sonuc toplam()
    {
        Sonuc sol = carpim();
        while (sol.ok()) {
            bool arti;
            if (al("+"))
                arti = true;
            else if (al("-"))
                arti = false;
            else
                break;
            Sonuc sag = carpim();
            if (!sag.ok())
                return sag;
            if (!sol.sayiMi() || !sag.sayiMi())
                return hata(QStringLiteral("toplama ve çıkarma iki sayı ister"));
            sol = sonlu(arti ? sol.sayi + sag.sayi : sol.sayi - sag.sayi);
        }
        return sol;
    }

    Sonuc carpim()
    {
        Sonuc sol = tekli();
        while (sol.ok()) {
            bool carp;
            if (al("*"))
                carp = true;
            else if (al("/"))
                carp = false;
            else
                break;
            Sonuc sag = tekli();
            if (!sag.ok())
                return sag;
            if (!sol.sayiMi() || !sag.sayiMi())
                return hata(QStringLiteral("çarpma ve bölme iki sayı ister"));
            if (!carp && sag.sayi == 0.0)
                return hata(QStringLiteral("sıfıra bölme"));
            sol = sonlu(carp ? sol.sayi * sag.sayi : sol.sayi / sag.sayi);
        }
        return sol;
    }

    Sonuc sonlu(double d) const
    {
        if (!std::isfinite(d))
            return hata(QStringLiteral("sonuç sonlu bir sayı değil"));
        return sayi(d);
    }

    Sonuc tekli()
    {
        if (++m_derinlik > QevIfade::kEnFazlaDerinlik)
            return hata(QStringLiteral("ifade çok derin"));
        Sonuc s;
        if (siradaki('!') && m_metin.compare(m_konum, 2, "!=") != 0) {
            ++m_konum;
            s = tekli();
            if (s.ok())
                s = s.mantiksalMi() ? mantiksal(!s.mantiksal) : hata(QStringLiteral("! bir mantıksal değer ister"));
        } else if (al("-")) {
            s = tekli();
            if (s.ok())
                s = s.sayiMi() ? sayi(-s.sayi) : hata(QStringLiteral("- bir sayı ister"));
        } else if (al("+")) {
            s = tekli();
            if (s.ok() && !s.sayiMi())
                s = hata(QStringLiteral("+ bir sayı ister"));
        } else {
            s = birincil();
        }
        --m_derinlik;
        return s;
    }

    static bool rakam(char c) { return c >= '0' && c <= '9'; }
    static bool harf(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

    Sonuc birincil()
    {
        bosluklariAtla();
        if (m_konum >= m_metin.size())
            return hata(QStringLiteral("ifade eksik"));
        const char c = m_metin[m_konum];
        if (c == '(') {
            ++m_konum;
            Sonuc s = veya();
            if (!s.ok())
                return s;
            if (!al(")"))
                return hata(QStringLiteral("kapanmayan parantez"));
            return s;
        }
        if (rakam(c))
            return sayiOku();
        if (c == '"') {
            const size_t son = m_metin.find('"', m_konum + 1);
            if (son == std::string::npos)
                return hata(QStringLiteral("kapanmayan tırnak"));
            Sonuc s;
            s.tur = Tur::Metin;
            s.metin = QString::fromUtf8(m_metin.data() + m_konum + 1, int(son - m_konum - 1));
            m_konum = son + 1;
            return s;
        }
        if (harf(c)) {
            const size_t bas = m_konum;
            while (m_konum < m_metin.size() && (harf(m_metin[m_konum]) || rakam(m_metin[m_konum])))
                ++m_konum;
            const std::string_view kelime(m_metin.data() + bas, m_konum - bas);
            if (kelime == "true")
                return mantiksal(true);
            if (kelime == "false")
                return mantiksal(false);
            m_konum = bas;
            return hata(QStringLiteral("bilinmeyen ad"));
        }
        return hata(QStringLiteral("beklenmeyen karakter"));
    }

    // digits, optionally '.' and digits; a letter or a second point right after is refused.
    Sonuc sayiOku()
    {
        const size_t bas = m_konum;
        while (m_konum < m_metin.size() && rakam(m_metin[m_konum]))
            ++m_konum;
        if (m_konum < m_metin.size() && m_metin[m_konum] == '.') {
            ++m_konum;
            const size_t kesir = m_konum;
            while (m_konum < m_metin.size() && rakam(m_metin[m_konum]))
                ++m_konum;
            if (m_konum == kesir)
                return hata(QStringLiteral("noktadan sonra rakam yok"));
        }
        if (m_konum < m_metin.size() && (harf(m_metin[m_konum]) || m_metin[m_konum] == '.'))
            return hata(QStringLiteral("geçersiz sayı"));
        double d = 0.0;
        const char *ilk = m_metin.data() + bas;
        const char *son = m_metin.data() + m_konum;
        const auto [p, ec] = std::from_chars(ilk, son, d);
        if (ec != std::errc() || p != son)
            return hata(QStringLiteral("geçersiz sayı"));
        return sonlu(d);
    }

    std::string m_metin;
    size_t m_konum = 0;
    int m_derinlik = 0;
};

} // namespace

QevIfade::Sonuc QevIfade::hesapla(const QString &metin)
{
    return IfadeCozumleyici(metin.toStdString()).calistir();
}
