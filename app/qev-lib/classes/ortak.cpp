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

Price Ortak::fiyatHesapla(double birimFiyat, double miktar, double kdvOrani,
                          double iskonto1, double iskonto2, double iskonto3,
                          double iskonto4, double iskonto5, double iskonto6,
                          int64_t kdvDahil, int64_t trCode,
                          std::optional<double> birimEkVergi,
                          std::optional<double> ekVergiOrani,
                          std::optional<double> ekVergiKdv)
{
    Price sonuc;

    const double kdvCarpani = 1 + (kdvOrani / 100);
    // A factor of zero or less (VAT -100 %, or below) or NaN leaves the price as it is:
    // no division by zero.
    const double birimKdvsiz = (kdvDahil == 1 && kdvCarpani > 0) ? birimFiyat / kdvCarpani : birimFiyat;

    const double brut = birimKdvsiz * miktar;

    // Each discount is taken from what the earlier ones left.
    const double oranlar[6] = {iskonto1, iskonto2, iskonto3, iskonto4, iskonto5, iskonto6};
    double kalan = brut;
    double iskonto = 0;
    for (double oran : oranlar) {
        const double x = kalan * (oran / 100);
        kalan = kalan - x;
        iskonto = iskonto + x;
    }

    const double net = brut - iskonto;

    // The factor applies to the net amount as it stands (0.1 adds a tenth), not as a percent.
    double ekVergi = 0;
    if (birimEkVergi)
        ekVergi = ekVergi + miktar * *birimEkVergi;
    if (ekVergiOrani)
        ekVergi = ekVergi + net * *ekVergiOrani;

    double kdv;
    if (ekVergiKdv && *ekVergiKdv == 0)
        kdv = (ekVergi * kdvOrani) / 100 + (net * kdvOrani) / 100;
    else
        kdv = (net * kdvOrani) / 100;

    sonuc.toplam = brut;
    sonuc.araToplam = net;
    sonuc.genelToplam = (net + kdv) + ekVergi;
    sonuc.toplamKdv = kdv;
    sonuc.toplamIskonto = trCode == 7 ? iskonto * kdvCarpani : iskonto;
    sonuc.kdvOrani = kdvOrani;
    sonuc.toplamEkVergi = ekVergi;
    return sonuc;
}
