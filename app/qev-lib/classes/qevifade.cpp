/*
 * Evaluates short arithmetic and boolean texts, either at once or through a program that is read
 * once and run for many numbers. IfadeMetni holds the text, the position and the nesting depth,
 * and both recursive-descent readers take their tokens through it, so they split a text alike.
 * IfadeCozumleyici computes a value while it parses and passes a failure up with its reason and
 * position. ProgramDerleyici follows only the kinds and writes postfix steps, which
 * Program::hesapla runs over a stack of doubles. A change to the grammar, the kind rules or the
 * arithmetic on one side needs the same change on the other, or a program and its text stop
 * agreeing.
 */
#include "qevifade.h"

#include <charconv>
#include <optional>
#include <cmath>
#include <string>

namespace {

using Sonuc = QevIfade::Sonuc;
using Tur = QevIfade::Sonuc::Tur;

// A Sonuc starts as Hata, so it counts as a value only once its kind is set. No check for a finite
// number is made here: sonlu does that before it calls this.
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

// The words of a text as both readers below take them: blanks skipped, operators taken
// where they stand, numbers, texts in quotes and words.
class IfadeMetni
{
protected:
    explicit IfadeMetni(std::string metin) : m_metin(std::move(metin)) {}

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
        // The blanks stay skipped even when the operator does not match, which is harmless because
        // every token may have blanks before it. The skip leaves the position at most at the end
        // of the text, where compare sees an empty rest and gives no match instead of throwing.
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

    // A '!' that is no "!=" stands next (after blanks).
    bool degilSiradaki() { return siradaki('!') && m_metin.compare(m_konum, 2, "!=") != 0; }

    // Plain ASCII ranges, independent of the locale. A byte of a multi-byte UTF-8 character is
    // neither a digit nor a letter, so such a character is accepted only inside quotes.
    static bool rakam(char c) { return c >= '0' && c <= '9'; }
    static bool harf(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

    // digits, optionally '.' and digits; a letter or a second point right after is refused
    // (`neden` says why). The number read, which may be no finite one.
    std::optional<double> sayiOku(const char **neden)
    {
        // The caller has already seen a digit here, so the whole part is never empty. A form such
        // as ".5" does not reach this method from either reader.
        const size_t bas = m_konum;
        while (m_konum < m_metin.size() && rakam(m_metin[m_konum]))
            ++m_konum;
        if (m_konum < m_metin.size() && m_metin[m_konum] == '.') {
            ++m_konum;
            const size_t kesir = m_konum;
            while (m_konum < m_metin.size() && rakam(m_metin[m_konum]))
                ++m_konum;
            if (m_konum == kesir) {
                *neden = "noktadan sonra rakam yok";
                return std::nullopt;
            }
        }
        *neden = "geçersiz sayı";
        // The scan stopped at the first character that does not belong to the number. Without this
        // test "12e3" or "12abc" would read as 12 with a word after it, and "1.2.3" as 1.2 with
        // ".3" left over; all are refused as one bad number.
        if (m_konum < m_metin.size() && (harf(m_metin[m_konum]) || m_metin[m_konum] == '.'))
            return std::nullopt;
        double d = 0.0;
        const char *ilk = m_metin.data() + bas;
        const char *son = m_metin.data() + m_konum;
        // from_chars ignores the locale, so the point is the decimal sign everywhere. It could
        // also read an exponent, but the range given to it holds only digits and at most one
        // point.
        const auto [p, ec] = std::from_chars(ilk, son, d);
        if (ec != std::errc() || p != son)
            return std::nullopt;
        return d;
    }

    // The text in quotes at the position; none when it is not closed.
    std::optional<QString> metinOku()
    {
        // The position stands on the opening quote, so the search starts one after it. For "A1" at
        // position 0 the closing quote is found at 3, the text is the 2 bytes between them, and
        // the position moves on to 4.
        const size_t son = m_metin.find('"', m_konum + 1);
        if (son == std::string::npos)
            return std::nullopt;
        QString t = QString::fromUtf8(m_metin.data() + m_konum + 1, int(son - m_konum - 1));
        m_konum = son + 1;
        return t;
    }

    // The word at the position (letters, digits after the first).
    std::string_view kelimeOku()
    {
        const size_t bas = m_konum;
        while (m_konum < m_metin.size() && (harf(m_metin[m_konum]) || rakam(m_metin[m_konum])))
            ++m_konum;
        // A view into m_metin, not a copy: it holds as long as m_metin is not changed, and moving
        // m_konum does not affect it. The callers check for a letter first, so the word is not
        // empty.
        return std::string_view(m_metin.data() + bas, m_konum - bas);
    }

    std::string m_metin;
    // The byte index of the next unread character; it never passes m_metin.size().
    size_t m_konum = 0;
    // The number of tekli calls now open. Parentheses count too, as their content comes back down
    // to tekli: "((1))" reaches 3.
    int m_derinlik = 0;
};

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
class IfadeCozumleyici : IfadeMetni
{
public:
    explicit IfadeCozumleyici(std::string metin) : IfadeMetni(std::move(metin)) {}

    Sonuc calistir()
    {
        bosluklariAtla();
        if (m_konum >= m_metin.size())
            return hata(QStringLiteral("ifade boş"));
        Sonuc s = veya();
        if (!s.ok())
            return s;
        // veya stops at the first token it cannot use, so anything but blanks left here is a
        // fault, as in "1 2" or "(1))". A failure from veya was returned before this, so its own
        // reason and position are kept.
        bosluklariAtla();
        if (m_konum < m_metin.size())
            return hata(QStringLiteral("beklenmeyen karakter"));
        return s;
    }

private:
    // The position is counted from 1 in UTF-8 bytes, not in characters, and is where reading had
    // got to. A fault found after the right operand therefore points past it: "1/0" reports
    // position 4.
    Sonuc hata(const QString &neden) const
    {
        Sonuc s;
        s.hata = QStringLiteral("%1 (konum %2)").arg(neden).arg(m_konum + 1);
        return s;
    }

    // `op` doubled ("&&") or single ("&"): the same operator.
    Sonuc mantiksalIkili(Sonuc (IfadeCozumleyici::*alt)(), const char *op, bool veMi)
    {
        // The doubled form has to be tried first. Otherwise "&&" would be taken as "&", and the
        // second "&" would stand where an operand is expected.
        const std::string cift = std::string(op) + op;
        Sonuc sol = (this->*alt)();
        while (sol.ok() && (al(cift.c_str()) || al(op))) {
            // There is no short circuit: parsing the right side also evaluates it, so "true || 1/0
            // > 1" fails with the division by zero. Program::hesapla computes both sides as well.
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
        // Chains group from the left: "1 == 1 == true" first gives true and then compares that
        // with true, while "2 == 2 == 2" fails because it ends up comparing a boolean with a
        // number.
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
            // Numbers are compared exactly, with no tolerance, so "0.1 + 0.2 == 0.3" is false.
            // Neither side can be a failure here, so the last branch is reached only by two texts.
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
            // This also refuses a chain such as "1 < 2 < 3": after the first step the left side is
            // a boolean.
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
            // The result becomes the new left side, so "8 - 3 - 2" is 3, not 7. Passing each step
            // through sonlu stops an overflow where it happens, before a later operation or
            // comparison can hide it.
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
            // Comes after the kind check, since sayi is 0 in a result that is no number and a
            // wrong kind would be reported as a division by zero. A negative zero equals 0.0 and
            // is caught too.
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
        // Every nested operand passes through here, so this one counter bounds the recursion of
        // the whole parser and protects the call stack from long runs of "(" or "-". The decrement
        // at the end keeps operands side by side from adding up: "1+1+1" never goes above 1.
        if (++m_derinlik > QevIfade::kEnFazlaDerinlik)
            return hata(QStringLiteral("ifade çok derin"));
        Sonuc s;
        // Unary operators bind tighter than all the others: "-2 * 3" is (-2) * 3, and "!1 == 2"
        // fails because the ! is applied to the 1 alone. They may repeat, so "--5" is 5.
        if (degilSiradaki()) {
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

    Sonuc birincil()
    {
        bosluklariAtla();
        if (m_konum >= m_metin.size())
            return hata(QStringLiteral("ifade eksik"));
        const char c = m_metin[m_konum];
        if (c == '(') {
            ++m_konum;
            // Starts again from the loosest level, so any full expression may stand inside. Its
            // kind passes through unchanged, even a text.
            Sonuc s = veya();
            if (!s.ok())
                return s;
            if (!al(")"))
                return hata(QStringLiteral("kapanmayan parantez"));
            return s;
        }
        if (rakam(c)) {
            const char *neden = nullptr;
            const std::optional<double> d = sayiOku(&neden);
            return d ? sonlu(*d) : hata(QString::fromUtf8(neden));
        }
        if (c == '"') {
            std::optional<QString> t = metinOku();
            if (!t)
                return hata(QStringLiteral("kapanmayan tırnak"));
            Sonuc s;
            s.tur = Tur::Metin;
            s.metin = std::move(*t);
            return s;
        }
        if (harf(c)) {
            const size_t bas = m_konum;
            const std::string_view kelime = kelimeOku();
            if (kelime == "true")
                return mantiksal(true);
            if (kelime == "false")
                return mantiksal(false);
            // Goes back to the start of the word so that the failure points at it: "1 + foo"
            // reports position 5, not the end of the text.
            m_konum = bas;
            return hata(QStringLiteral("bilinmeyen ad"));
        }
        return hata(QStringLiteral("beklenmeyen karakter"));
    }
};

// The same grammar read once into a program over a stack of numbers (a boolean as 0 or
// 1): the words and operators are taken exactly as the evaluator takes them, and every
// kind is known while reading (the only value that changes is a number), so a text that
// would fail whatever the number gives no program. Texts are constants: two of them
// compared are one boolean; a text anywhere else gives no program.
class ProgramDerleyici : IfadeMetni
{
public:
    using Kod = QevIfade::Program::Kod;
    // Yok stands for any failure. No reason is kept with it, because the caller then evaluates the
    // text itself and gets the reason there.
    enum class Tip { Yok, Sayi, Mantiksal, Metin };
    struct Dugum
    {
        Tip tip = Tip::Yok;
        QString metin; // Tip::Metin
    };

    ProgramDerleyici(std::string metin, std::string ad) : IfadeMetni(std::move(metin)), m_ad(std::move(ad)) {}

    // Steps in postfix order: an operand's steps come before its operator. With the word x, "x * 2
    // > 10" gives Degisken, Sayi 2, Carp, Sayi 10, Buyuk. After a failed derle they are an
    // unfinished remainder and must not be used.
    std::vector<QevIfade::Program::Adim> adimlar;
    // How often the word was read as the variable; Program::derle compares it with the occurrences
    // in the raw text.
    int degiskenler = 0;

    Tip derle()
    {
        bosluklariAtla();
        if (m_konum >= m_metin.size())
            return Tip::Yok;
        const Dugum d = veya();
        bosluklariAtla();
        if (m_konum < m_metin.size())
            return Tip::Yok;
        // A text result has no form on the stack of numbers, so it gives no program even though
        // the evaluator accepts it.
        return d.tip == Tip::Metin ? Tip::Yok : d.tip;
    }

private:
    void yaz(Kod k, double sayi = 0) { adimlar.push_back({k, sayi}); }
    static Dugum tip(Tip t) { return Dugum{t, {}}; }

    Dugum mantiksalIkili(Dugum (ProgramDerleyici::*alt)(), const char *op, Kod kod)
    {
        const std::string cift = std::string(op) + op;
        Dugum sol = (this->*alt)();
        while (sol.tip != Tip::Yok && (al(cift.c_str()) || al(op))) {
            const Dugum sag = (this->*alt)();
            // A failed right side has the kind Yok and is refused by this same test. On success
            // sol keeps its kind, which is already that of the result.
            if (sol.tip != Tip::Mantiksal || sag.tip != Tip::Mantiksal)
                return tip(Tip::Yok);
            yaz(kod);
        }
        return sol;
    }
    Dugum veya() { return mantiksalIkili(&ProgramDerleyici::ve, "|", Kod::Veya); }
    Dugum ve() { return mantiksalIkili(&ProgramDerleyici::esitlik, "&", Kod::Ve); }

    Dugum esitlik()
    {
        Dugum sol = kiyas();
        while (sol.tip != Tip::Yok) {
            bool esit;
            if (al("=="))
                esit = true;
            else if (al("!="))
                esit = false;
            else
                break;
            const Dugum sag = kiyas();
            if (sag.tip == Tip::Yok || sol.tip != sag.tip)
                return tip(Tip::Yok);
            // Text operands wrote no steps of their own, so this single constant is the whole
            // comparison and the stack stays balanced. For "A" != "B" the texts differ and esit is
            // false, so the two agree and 1 is written.
            if (sol.tip == Tip::Metin) {
                // Two constants: one boolean.
                yaz(Kod::Sayi, (sol.metin == sag.metin) == esit ? 1 : 0);
            } else {
                // Booleans lie on the stack as exactly 0 or 1, so the same step compares two
                // numbers or two booleans.
                yaz(esit ? Kod::Esit : Kod::Farkli);
            }
            sol = tip(Tip::Mantiksal);
        }
        return sol;
    }

    Dugum kiyas()
    {
        Dugum sol = toplam();
        while (sol.tip != Tip::Yok) {
            Kod k;
            if (al("<="))
                k = Kod::Kucukesit;
            else if (al(">="))
                k = Kod::Buyukesit;
            else if (al("<"))
                k = Kod::Kucuk;
            else if (al(">"))
                k = Kod::Buyuk;
            else
                break;
            const Dugum sag = toplam();
            if (sol.tip != Tip::Sayi || sag.tip != Tip::Sayi)
                return tip(Tip::Yok);
            yaz(k);
            sol = tip(Tip::Mantiksal);
        }
        return sol;
    }

    // The shared loop of toplam and carpim. A division by a constant zero is not looked for here:
    // it becomes a Bol step, and the run gives no result when it reaches it.
    Dugum sayiIkili(Dugum (ProgramDerleyici::*alt)(), const char *op1, Kod k1, const char *op2, Kod k2)
    {
        Dugum sol = (this->*alt)();
        while (sol.tip != Tip::Yok) {
            Kod k;
            if (al(op1))
                k = k1;
            else if (al(op2))
                k = k2;
            else
                break;
            const Dugum sag = (this->*alt)();
            if (sol.tip != Tip::Sayi || sag.tip != Tip::Sayi)
                return tip(Tip::Yok);
            yaz(k);
        }
        return sol;
    }
    Dugum toplam() { return sayiIkili(&ProgramDerleyici::carpim, "+", Kod::Arti, "-", Kod::Cikar); }
    Dugum carpim() { return sayiIkili(&ProgramDerleyici::tekli, "*", Kod::Carp, "/", Kod::Bol); }

    Dugum tekli()
    {
        // Room kept for the '-' a number written for the word brings.
        if (++m_derinlik > QevIfade::kEnFazlaDerinlik - 1)
            return tip(Tip::Yok);
        Dugum d;
        if (degilSiradaki()) {
            ++m_konum;
            d = tekli();
            if (d.tip != Tip::Mantiksal)
                d = tip(Tip::Yok);
            else
                yaz(Kod::Degil);
        } else if (al("-")) {
            d = tekli();
            if (d.tip != Tip::Sayi)
                d = tip(Tip::Yok);
            else
                yaz(Kod::Eksi);
        } else if (al("+")) {
            // A unary plus only checks the kind; the value does not change, so no step is written.
            d = tekli();
            if (d.tip != Tip::Sayi)
                d = tip(Tip::Yok);
        } else {
            d = birincil();
        }
        --m_derinlik;
        return d;
    }

    Dugum birincil()
    {
        bosluklariAtla();
        if (m_konum >= m_metin.size())
            return tip(Tip::Yok);
        const char c = m_metin[m_konum];
        if (c == '(') {
            ++m_konum;
            Dugum d = veya();
            if (d.tip == Tip::Yok || !al(")"))
                return tip(Tip::Yok);
            return d;
        }
        if (rakam(c)) {
            const char *neden = nullptr;
            const std::optional<double> d = sayiOku(&neden);
            if (!d || !std::isfinite(*d))
                return tip(Tip::Yok);
            yaz(Kod::Sayi, *d);
            return tip(Tip::Sayi);
        }
        if (c == '"') {
            std::optional<QString> t = metinOku();
            if (!t)
                return tip(Tip::Yok);
            return Dugum{Tip::Metin, std::move(*t)};
        }
        if (harf(c)) {
            const std::string_view kelime = kelimeOku();
            // Tested before the variable, so a variable named "true" is never counted as one, and
            // Program::derle then refuses any text that contains it.
            if (kelime == "true" || kelime == "false") {
                yaz(Kod::Sayi, kelime == "true" ? 1 : 0);
                return tip(Tip::Mantiksal);
            }
            if (kelime == m_ad) {
                // The variable is always a number, which is what lets every kind be settled while
                // reading.
                ++degiskenler;
                yaz(Kod::Degisken);
                return tip(Tip::Sayi);
            }
        }
        return tip(Tip::Yok);
    }

    std::string m_ad;
};

} // namespace

QevIfade::Sonuc QevIfade::hesapla(const QString &metin)
{
    return IfadeCozumleyici(metin.toStdString()).calistir();
}

std::optional<QevIfade::Program> QevIfade::Program::derle(const QString &metin, const QString &ad)
{
    if (ad.isEmpty())
        return std::nullopt;
    ProgramDerleyici d(metin.toStdString(), ad.toStdString());
    // The steps and the count in d are filled by this call, so it has to come before both are used
    // below.
    const ProgramDerleyici::Tip t = d.derle();
    // Every `ad` of the text must have been a word of its own: one inside a text, a longer
    // word or a number would read otherwise once the number is written there.
    if (t == ProgramDerleyici::Tip::Yok || d.degiskenler != int(metin.count(ad)))
        return std::nullopt;
    Program p;
    p.m_adimlar = std::move(d.adimlar);
    // The steps leave a plain number either way; this flag tells the run whether to give it back
    // as a number or as a boolean.
    p.m_mantiksal = t == ProgramDerleyici::Tip::Mantiksal;
    return p;
}

std::optional<QevIfade::Sonuc> QevIfade::Program::hesapla(double deger) const
{
    // A step adds at most one value, so the number of steps bounds the depth of the stack.
    // Programs of up to 64 steps run in this local array without an allocation; longer ones get a
    // vector of their own size.
    double yigin[64];
    std::vector<double> buyuk;
    double *y = yigin;
    if (m_adimlar.size() > std::size(yigin)) {
        buyuk.resize(m_adimlar.size());
        y = buyuk.data();
    }
    size_t n = 0;
    for (const Adim &a : m_adimlar) {
        // Steps that push a value or change the top in place finish here with continue; the ones
        // that break out take two operands and go on below.
        switch (a.kod) {
        case Kod::Sayi: y[n++] = a.sayi; continue;
        case Kod::Degisken: y[n++] = deger; continue;
        case Kod::Eksi: y[n - 1] = -y[n - 1]; continue;
        case Kod::Degil: y[n - 1] = y[n - 1] != 0 ? 0 : 1; continue;
        default: break;
        }
        // The right operand was pushed last, so it comes off first, and the result replaces the
        // left one. For "8 - 3" b is 3 and aa is 8. derle writes an operator only after both its
        // operands, so two values are there.
        const double b = y[--n], aa = y[n - 1];
        double r = 0;
        switch (a.kod) {
        case Kod::Arti: r = aa + b; break;
        case Kod::Cikar: r = aa - b; break;
        case Kod::Carp: r = aa * b; break;
        case Kod::Bol:
            if (b == 0.0)
                return std::nullopt;
            r = aa / b;
            break;
        case Kod::Kucukesit: r = aa <= b; break;
        case Kod::Buyukesit: r = aa >= b; break;
        case Kod::Kucuk: r = aa < b; break;
        case Kod::Buyuk: r = aa > b; break;
        case Kod::Esit: r = aa == b; break;
        case Kod::Farkli: r = aa != b; break;
        case Kod::Ve: r = aa != 0 && b != 0; break;
        case Kod::Veya: r = aa != 0 || b != 0; break;
        default: break;
        }
        // The same limit that sonlu sets in the evaluator, applied at each step. Comparisons and
        // logical steps give 0 or 1 and always pass.
        if (!std::isfinite(r))
            return std::nullopt;
        y[n - 1] = r;
    }
    // A program from derle leaves exactly one value. A default-constructed Program has no steps,
    // ends with n at 0 and gives no result.
    if (n != 1)
        return std::nullopt;
    Sonuc s;
    if (m_mantiksal) {
        s.tur = Sonuc::Tur::Mantiksal;
        s.mantiksal = y[0] != 0;
    } else {
        s.tur = Sonuc::Tur::Sayi;
        s.sayi = y[0];
    }
    return s;
}

std::optional<double> QevIfade::yazilanSayi(const QString &metin)
{
    const QByteArray b = metin.toLatin1();
    const bool eksi = b.startsWith('-');
    const char *ilk = b.constData() + (eksi ? 1 : 0), *son = b.constData() + b.size();
    const char *p = ilk;
    // Moves p over a run of digits and tells whether there was at least one, which refuses "-",
    // ".5" and "12.". It also refuses "--5", whose second sign from_chars would take.
    const auto rakamlar = [&] {
        const char *bas = p;
        while (p < son && *p >= '0' && *p <= '9')
            ++p;
        return p > bas;
    };
    if (!rakamlar())
        return std::nullopt;
    if (p < son && *p == '.') {
        ++p;
        if (!rakamlar())
            return std::nullopt;
    }
    double d = 0;
    const auto [q, ec] = std::from_chars(ilk, son, d);
    // p must reach the end as well as q: from_chars alone would accept "1e5", but p stops at the
    // "e". Blanks and a leading "+" were already refused by the first digit check.
    if (p != son || q != son || ec != std::errc() || !std::isfinite(d))
        return std::nullopt;
    // The sign is applied after reading, just as the evaluator negates a number it has read, so
    // both arrive at the same double.
    return eksi ? -d : d;
}
