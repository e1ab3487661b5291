#pragma once
// The field readers: a whole number, a real, a text or a flag out of one `Json` value, a
// row, a server map or the system settings. Read a field through these, not a helper of
// your own.
//
// Every reader answers "no value" (std::nullopt) for a value of the wrong kind, for null
// and for a missing key; none throws. The caller decides what "no value" means with
// `.value_or(...)` or its own branch. Where callers read a kind by different rules, the
// forms stand side by side under their own names:
//
//   reader              takes                                               gives
//   tamSayi             an integer; a real with no fraction                 qint64
//   tamSayiMetinDahil   as tamSayi, or the text of a whole number ("12")    qint64
//   tamKismi            an integer; any real cut toward zero (12.7 -> 12)   qint64
//   tamKismiMetinDahil  as tamKismi, or the text of a whole number          qint64
//   ondalik             any number                                          double
//   ondalikMetinDahil   any number, or the text of one ("1.5", "." point)   double
//   metin               a text only                                         std::string
//   bayrak              a boolean only                                      bool
//   bayrakSayiDahil     a boolean; a number (not 0 is true)                 bool
//   bayrakMetinDahil    as bayrakSayiDahil, or the text "true", "false",    bool
//                       "1", "0" (any case, blanks around)
//
// A whole number is refused when it does not fit qint64 (a large unsigned, a real of
// 2^63 or more, an infinite or NaN real). Texts of numbers may have blanks around them.
//
// Each reader also takes a map and a key: `QevAlan::tamSayi(row, "LOGICALREF")` reads the
// key's value (no value when the map is no object, the key is missing or null).
//
// Texts for a screen or a message (never "no value"; null and missing are the empty text):
//   jsonMetni   a text as it is; any other value in its JSON form ("12", "1.5", "true",
//               "[1,2]")
//   duzMetin    a text as it is; an integer in decimals, a real as QString::number writes
//               it, a flag as "true"/"false", a list or map in its JSON form
//
// Finding a key, with a missing key kept apart from null:
//   bul(map, key)     the value, or nullptr when the map is no object or lacks the key (a
//                     null value is found)
//   deger(map, key)   the value, or a null when it is missing
//
// The system settings (Static::ayarlarJsonSistem):
//   sistemAyari(key)                      the value, null when missing
//   sistemAyariAcik(key)                  true only when it holds the boolean true
//   sistemAyariTamSayi(key, varsayilan)   tamSayiMetinDahil of it, else `varsayilan`
#include "qevjson.h"

#include <QDate>
#include <QString>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace QevAlan {

std::optional<qint64> tamSayi(const Json &v);
std::optional<qint64> tamSayiMetinDahil(const Json &v);
std::optional<qint64> tamKismi(const Json &v);
std::optional<qint64> tamKismiMetinDahil(const Json &v);
std::optional<double> ondalik(const Json &v);
std::optional<double> ondalikMetinDahil(const Json &v);
std::optional<std::string> metin(const Json &v);
std::optional<bool> bayrak(const Json &v);
std::optional<bool> bayrakSayiDahil(const Json &v);
std::optional<bool> bayrakMetinDahil(const Json &v);
QString jsonMetni(const Json &v);
QString duzMetin(const Json &v);

const Json *bul(const Json &map, std::string_view key);
// The day of a date-time text ("2026-12-16T00:00:00" or with a blank) under the key, today
// when the map holds none: a filter's day.
QDate gunYoksaBugun(const Json &map, std::string_view key);
const Json &deger(const Json &map, std::string_view key);

inline std::optional<qint64> tamSayi(const Json &map, std::string_view key) { return tamSayi(deger(map, key)); }
inline std::optional<qint64> tamSayiMetinDahil(const Json &map, std::string_view key)
{
    return tamSayiMetinDahil(deger(map, key));
}
inline std::optional<qint64> tamKismi(const Json &map, std::string_view key) { return tamKismi(deger(map, key)); }
inline std::optional<qint64> tamKismiMetinDahil(const Json &map, std::string_view key)
{
    return tamKismiMetinDahil(deger(map, key));
}
inline std::optional<double> ondalik(const Json &map, std::string_view key) { return ondalik(deger(map, key)); }
inline std::optional<double> ondalikMetinDahil(const Json &map, std::string_view key)
{
    return ondalikMetinDahil(deger(map, key));
}
inline std::optional<std::string> metin(const Json &map, std::string_view key) { return metin(deger(map, key)); }
inline std::optional<bool> bayrak(const Json &map, std::string_view key) { return bayrak(deger(map, key)); }
inline std::optional<bool> bayrakSayiDahil(const Json &map, std::string_view key)
{
    return bayrakSayiDahil(deger(map, key));
}
inline std::optional<bool> bayrakMetinDahil(const Json &map, std::string_view key)
{
    return bayrakMetinDahil(deger(map, key));
}
inline QString jsonMetni(const Json &map, std::string_view key) { return jsonMetni(deger(map, key)); }
inline QString duzMetin(const Json &map, std::string_view key) { return duzMetin(deger(map, key)); }
// The plain text of the first of the keys whose text is not empty; empty when none is.
inline QString ilkMetin(const Json &map, std::initializer_list<std::string_view> keys)
{
    for (std::string_view k : keys)
        if (QString t = duzMetin(map, k); !t.isEmpty())
            return t;
    return QString();
}

const Json &sistemAyari(std::string_view key);
bool sistemAyariAcik(std::string_view key);
qint64 sistemAyariTamSayi(std::string_view key, qint64 varsayilan);

} // namespace QevAlan
