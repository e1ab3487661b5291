#include "stokagirlik.h"

#include "classes/qevalan.h"

namespace {
// An id of the map: any number, cut to its whole part; -1 otherwise.
int kimlik(const Json &map, const char *key) { return int(QevAlan::tamKismi(map, key).value_or(-1)); }
} // namespace

StokAgirlik StokAgirlik::fromJson(const Json &map)
{
    return StokAgirlik(kimlik(map, "stokId"), kimlik(map, "stokBirimId"),
                       QevAlan::ondalik(map, "miktar").value_or(-1.0));
}

Json StokAgirlik::toJson() const
{
    return Json{{"stokId", stokId}, {"stokBirimId", stokBirimId}, {"miktar", miktar}};
}
