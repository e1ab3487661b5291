/*
 * Turns one loosely typed JSON value into a whole number, real, text, flag or display text. The
 * typed readers test the value's kind before fetching it, because a fetch of the wrong kind would
 * throw; a kind they do not take becomes an empty optional. The forms that also accept text handle
 * strings themselves and pass the rest to their stricter counterpart, so range rules sit in the
 * small helpers at the top. Key lookups go through `bul` and `deger`, and the settings functions
 * apply the same readers to the system settings.
 */
#include "qevalan.h"

#include "qevdatetime.h"
#include "static.h"

#include <cmath>
#include <limits>

namespace QevAlan {

namespace {

// 2^63: the first real that no longer fits qint64.
constexpr double kSinir = 9223372036854775808.0;

// Expects an integer value. Unsigned values are compared while still unsigned: 9223372036854775808
// would turn negative if fetched straight as qint64, so it gives no value.
std::optional<qint64> tamSayiSigarsa(const Json &v)
{
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    return v.get<qint64>();
}

// Cuts toward zero before the range test: 12.7 gives 12 and -12.7 gives -12. The bounds are uneven
// because -2^63 fits qint64 while 2^63 does not, and casting a real outside the range is
// undefined.
std::optional<qint64> realinTamKismi(double d)
{
    if (!std::isfinite(d))
        return std::nullopt;
    d = std::trunc(d);
    if (d >= kSinir || d < -kSinir)
        return std::nullopt;
    return qint64(d);
}

std::optional<qint64> metindenTamSayi(const Json &v)
{
    bool ok = false;
    const qint64 n = toQString(v.get_ref<const std::string &>()).toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

std::optional<qint64> tamSayi(const Json &v)
{
    if (v.is_number_integer())
        return tamSayiSigarsa(v);
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && std::trunc(d) == d)
            return realinTamKismi(d);
    }
    return std::nullopt;
}

std::optional<qint64> tamSayiMetinDahil(const Json &v)
{
    if (v.is_string())
        return metindenTamSayi(v);
    return tamSayi(v);
}

std::optional<qint64> tamKismi(const Json &v)
{
    if (v.is_number_integer())
        return tamSayiSigarsa(v);
    if (v.is_number_float())
        return realinTamKismi(v.get<double>());
    return std::nullopt;
}

std::optional<qint64> tamKismiMetinDahil(const Json &v)
{
    if (v.is_string())
        return metindenTamSayi(v);
    return tamKismi(v);
}

std::optional<double> ondalik(const Json &v)
{
    // Integers are converted too, so one beyond 2^53 may be rounded to the nearest double.
    if (v.is_number())
        return v.get<double>();
    return std::nullopt;
}

std::optional<double> ondalikMetinDahil(const Json &v)
{
    if (v.is_string()) {
        bool ok = false;
        const double d = toQString(v.get_ref<const std::string &>()).toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    return ondalik(v);
}

std::optional<std::string> metin(const Json &v)
{
    if (v.is_string())
        return v.get<std::string>();
    return std::nullopt;
}

std::optional<bool> bayrak(const Json &v)
{
    if (v.is_boolean())
        return v.get<bool>();
    return std::nullopt;
}

std::optional<bool> bayrakSayiDahil(const Json &v)
{
    if (v.is_number())
        return v.get<double>() != 0;
    return bayrak(v);
}

std::optional<bool> bayrakMetinDahil(const Json &v)
{
    if (v.is_string()) {
        const QString t = toQString(v.get_ref<const std::string &>()).trimmed().toLower();
        if (t == u"true" || t == u"1")
            return true;
        // Texts outside the four accepted words give no value, so the text "2" is refused while
        // the number 2 reads as true.
        if (t == u"false" || t == u"0")
            return false;
        return std::nullopt;
    }
    return bayrakSayiDahil(v);
}

QString jsonMetni(const Json &v)
{
    if (v.is_null())
        return {};
    if (v.is_string())
        return toQString(v.get_ref<const std::string &>());
    return toQString(v.dump());
}

QString duzMetin(const Json &v)
{
    if (v.is_null())
        return {};
    if (v.is_string())
        return toQString(v.get_ref<const std::string &>());
    // Must come before the integer test, which also holds for unsigned values; fetching a large
    // one as qint64 would change it.
    if (v.is_number_unsigned())
        return QString::number(v.get<quint64>());
    if (v.is_number_integer())
        return QString::number(v.get<qint64>());
    // `QString::number` keeps six significant digits by default, so 1234567.5 becomes
    // "1.23457e+06"; `jsonMetni` does not shorten it this way.
    if (v.is_number_float())
        return QString::number(v.get<double>());
    if (v.is_boolean())
        return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return toQString(v.dump());
}

// The pointer leads into `map` itself, so it holds only while the map lives and the entry is not
// moved or removed.
const Json *bul(const Json &map, std::string_view key)
{
    if (!map.is_object())
        return nullptr;
    auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

const Json &deger(const Json &map, std::string_view key)
{
    // One shared null that lasts for the whole process, so a reference can be returned even when
    // nothing was found.
    static const Json yok;
    const Json *v = bul(map, key);
    return v ? *v : yok;
}

const Json &sistemAyari(std::string_view key) { return deger(Static::ayarlarJsonSistem(), key); }

bool sistemAyariAcik(std::string_view key) { return bayrak(sistemAyari(key)).value_or(false); }

qint64 sistemAyariTamSayi(std::string_view key, qint64 varsayilan)
{
    return tamSayiMetinDahil(sistemAyari(key)).value_or(varsayilan);
}

// A value that is not a text is treated like a missing one, and whenever `fromIso` yields nothing
// the local current date is used.
QDate gunYoksaBugun(const Json &map, std::string_view key)
{
    const auto t = QevDateTime::fromIso(metin(map, key).value_or(std::string()));
    return t ? t->date() : QDate::currentDate();
}

} // namespace QevAlan
