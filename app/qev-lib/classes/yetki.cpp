#include "yetki.h"

namespace {
Json &sayfaListesi()
{
    static Json l = Json::array();
    return l;
}
} // namespace

Json &Yetki::sayfalar() { return sayfaListesi(); }

void Yetki::unut() { sayfaListesi() = Json::array(); }
