#pragma once
// Evaluates an arithmetic text typed into a price or quantity field, or a campaign
// formula: numbers ("12", "3.5", ".5", "1e3"), + - * / ^, unary signs and parentheses.
// No names, no functions, no script engine: anything else is an error (nullopt). The
// result may be infinite (1/0); the caller decides what that means.
#include <QString>
#include <optional>

class QevAritmetik
{
public:
    static std::optional<double> hesapla(const QString &ifade);
};
