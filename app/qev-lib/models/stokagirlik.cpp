#include "stokagirlik.h"

namespace {
template <class T>
T sayi(const Json &map, const char *key, T yoksa)
{
    if (!map.is_object())
        return yoksa;
    auto it = map.find(key);
    return it != map.end() && it->is_number() ? it->get<T>() : yoksa;
}
} // namespace

StokAgirlik StokAgirlik::fromJson(const Json &map)
{
    return StokAgirlik(sayi<int>(map, "stokId", -1), sayi<int>(map, "stokBirimId", -1),
                       sayi<double>(map, "miktar", -1.0));
}

Json StokAgirlik::toJson() const
{
    return Json{{"stokId", stokId}, {"stokBirimId", stokBirimId}, {"miktar", miktar}};
}
