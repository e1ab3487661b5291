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

    // How deep parentheses and unary operators may nest.
    static constexpr int kEnFazlaDerinlik = 200;
};
