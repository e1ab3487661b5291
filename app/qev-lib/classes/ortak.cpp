#include "ortak.h"

#include <array>
#include <string_view>

namespace {

enum class Kind { Null, Boolean, Text, Number, List, Map, Other };

Kind kindOf(const Json &v)
{
    if (v.is_null())
        return Kind::Null;
    if (v.is_boolean())
        return Kind::Boolean;
    if (v.is_string())
        return Kind::Text;
    if (v.is_number())
        return Kind::Number;
    if (v.is_array())
        return Kind::List;
    if (v.is_object())
        return Kind::Map;
    return Kind::Other;
}

void merge(Json &defaults, const Json &stored, bool integersOnly)
{
    if (!defaults.is_object() || !stored.is_object())
        return;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const Json &s = it.value();
        if (s.is_null())
            continue;
        auto d = defaults.find(it.key());
        if (d == defaults.end() || d->is_null())
            continue;
        const Kind dk = kindOf(*d);
        const Kind sk = kindOf(s);
        if (dk != sk)
            continue;
        switch (dk) {
        case Kind::Number:
            if (integersOnly && s.is_number_float())
                continue;
            *d = s;
            break;
        case Kind::Boolean:
        case Kind::Text:
        case Kind::List:
            *d = s;
            break;
        case Kind::Map:
            merge(*d, s, Ortak::integerOnlyMap(it.key()));
            break;
        default:
            break;
        }
    }
}

} // namespace

bool Ortak::integerOnlyMap(const std::string &name)
{
    static constexpr std::array<std::string_view, 4> names = {
        "NUMARA_SABLONU", "MALZEME_YETKI", "TAHSILAT_ODEME_GONDERIM_SEKLI", "URETIM_AYAR"};
    for (auto n : names)
        if (n == name)
            return true;
    return false;
}

Json &Ortak::propertyAta(Json &defaults, const Json &stored)
{
    merge(defaults, stored, false);
    return defaults;
}
