#pragma once
// Evaluates an arithmetic text typed into a price or quantity field, or a campaign
// formula: numbers ("12", "3.5", ".5", "1e3"), + - * / ^, unary signs and parentheses.
// No names, no functions, no script engine: anything else is an error (nullopt). The
// result may be infinite (1/0); the caller decides what that means.
#include "ortak.h"

#include <QString>
#include <optional>

class QevAritmetik
{
public:
    static std::optional<double> hesapla(const QString &ifade);
    // A typed number as the checked number field reads it (Ortak::girilenSayi), and else a
    // plain arithmetic text ("3*12", "2*3,5") computed, its result held to the same rule;
    // the message is that of the text as a number when it is neither.
    static Ortak::GirilenSayi girilenSayiVeyaIslem(const QString &metin, const Ortak::GirilenSayiKurali &kural);
};
