#include "qevsatirsiralama.h"

#include "qevalan.h"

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
    const Json &v = QevAlan::deger(row, field);
    if (v.is_null())
        return {};
    if (const auto d = QevAlan::ondalik(v))
        return {false, *d, {}};
    if (const auto t = QevAlan::metin(v))
        return {true, 0, *t};
    return {true, 0, v.dump()};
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

void QevSatirSiralama::sirala(const std::vector<Json> &rows, std::vector<uint32_t> &order, const std::string &field,
                              bool artan)
{
    std::vector<std::pair<Anahtar, uint32_t>> a;
    a.reserve(order.size());
    for (uint32_t i : order)
        a.emplace_back(anahtar(rows[i], field), i);
    std::stable_sort(a.begin(), a.end(), [artan](const auto &x, const auto &y) {
        return artan ? once(x.first, y.first) : once(y.first, x.first);
    });
    for (size_t k = 0; k < a.size(); ++k)
        order[k] = a[k].second;
}

void QevSatirSiralama::sirala(std::vector<Json> &rows, const std::string &field, bool artan)
{
    std::vector<uint32_t> sira(rows.size());
    std::iota(sira.begin(), sira.end(), uint32_t(0));
    sirala(rows, sira, field, artan);
    std::vector<Json> yeni;
    yeni.reserve(rows.size());
    for (uint32_t i : sira)
        yeni.push_back(std::move(rows[i]));
    rows = std::move(yeni);
}
