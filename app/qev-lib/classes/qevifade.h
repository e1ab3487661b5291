#pragma once
// A small evaluator for the condition and formula texts that come with the ERP's price
// rows and campaigns: no variables, no functions, nothing but
//   - decimal numbers ("12", "12.5"; no exponent, no thousands separator),
//   - true and false,
//   - texts in double quotes ("A1"; no escapes: the text ends at the next quote),
//   - + - * / on numbers, unary - and +,
//   - the comparisons < <= > >= on numbers, == and != on two numbers, two booleans or
//     two texts,
//   - ! && || on booleans, and & | as the same (the campaign conditions' spelling),
//   - parentheses.
// Precedence from loose to tight: || |, && &, == !=, < <= > >=, + -, * /, unary. Blanks
// between tokens are skipped. Anything else — an unknown character or word, a missing
// operand, operands of the wrong kind, a division by zero, a result that is no finite
// number, parentheses nested deeper than a condition ever needs — is a failure with its
// reason; the evaluator never throws.
#include <QString>
#include <optional>
#include <vector>

class QevIfade
{
public:
    struct Sonuc
    {
        enum class Tur { Hata, Sayi, Mantiksal, Metin };
        Tur tur = Tur::Hata;
        double sayi = 0.0;
        bool mantiksal = false;
        QString metin; // Tur::Metin only
        QString hata; // why it failed (Tur::Hata only)

        bool ok() const { return tur != Tur::Hata; }
        bool sayiMi() const { return tur == Tur::Sayi; }
        bool mantiksalMi() const { return tur == Tur::Mantiksal; }
        bool metinMi() const { return tur == Tur::Metin; }
    };

    static Sonuc hesapla(const QString &metin);

    // A text read once and then evaluated for many values of one number in it: the word
    // `ad` stands where the number is written (as `sayiOku` reads a written number: an
    // optional '-', digits, a point and digits). A program's result for a value is
    // `hesapla`'s for the text with each `ad` replaced by that number's text. Only a text
    // whose every `ad` stands as a word of its own outside quotes, which reads with no
    // failure that holds whatever the number, and whose result is a number or a boolean,
    // becomes a program (`derle` gives none for any other: evaluate its text).
    class Program
    {
    public:
        static std::optional<Program> derle(const QString &metin, const QString &ad);
        // None when the value makes the evaluation fail (a division by zero, a result that
        // is no finite number): the text's evaluation says why.
        std::optional<Sonuc> hesapla(double deger) const;

        enum class Kod : unsigned char { Sayi, Degisken, Eksi, Degil, Arti, Cikar, Carp, Bol, Kucukesit, Buyukesit,
                                         Kucuk, Buyuk, Esit, Farkli, Ve, Veya };
        struct Adim
        {
            Kod kod;
            double sayi = 0;
        };

    private:
        std::vector<Adim> m_adimlar;
        bool m_mantiksal = false;
    };

    // The number a written number's text stands for, as the evaluator reads it (an
    // optional '-' then `sayiOku`'s form); none for a text of any other form.
    static std::optional<double> yazilanSayi(const QString &metin);

    // How deep parentheses and unary operators may nest.
    static constexpr int kEnFazlaDerinlik = 200;
};
