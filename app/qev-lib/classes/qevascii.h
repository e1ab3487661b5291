#pragma once
// ASCII letters, digits and blanks for identifiers: SQL type names, column and key names,
// codes. The C library's <cctype> answers by the process's locale, and under tr_TR (the
// locale of every user) "I" does not lower to "i"; these never look at the locale. A
// user's Turkish text is folded with `Ortak::trLowerCase` instead.
#include <string>
#include <string_view>

namespace Ascii {

constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isAlnum(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

inline std::string lowered(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = lower(c);
    return out;
}

} // namespace Ascii
