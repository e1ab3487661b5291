#include "qevsatirsiralama.h"

#include <algorithm>
#include <numeric>

namespace {

struct Anahtar
{
    bool metin = false;
    double sayi = 0;
    std::string yazi;
};

Anahtar anahtar(const Json &row, const std::string &field)
{
    if (!row.is_object())
        return {};
    const auto it = row.find(field);
    if (it == row.end() || it->is_null())
        return {};
    if (it->is_number())
        return {false, it->get<double>(), {}};
    if (it->is_string())
        return {true, 0, it->get<std::string>()};
    return {true, 0, it->dump()};
}

bool once(const Anahtar &a, const Anahtar &b)
{
    if (a.metin != b.metin)
        return !a.metin;
    if (!a.metin)
        return a.sayi < b.sayi;
    return a.yazi < b.yazi; // UTF-8 bytes follow the order of the character codes
}

} // namespace

void QevSatirSiralama::sirala(std::vector<Json> &rows, const std::string &field, bool artan)
{
    std::vector<Anahtar> a;
    a.reserve(rows.size());
    for (const Json &r : rows)
        a.push_back(anahtar(r, field));
    std::vector<size_t> sira(rows.size());
    std::iota(sira.begin(), sira.end(), size_t(0));
    std::stable_sort(sira.begin(), sira.end(),
                     [&](size_t x, size_t y) { return artan ? once(a[x], a[y]) : once(a[y], a[x]); });
    std::vector<Json> yeni;
    yeni.reserve(rows.size());
    for (size_t i : sira)
        yeni.push_back(std::move(rows[i]));
    rows = std::move(yeni);
}
