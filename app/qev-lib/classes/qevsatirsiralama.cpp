#include "qevsatirsiralama.h"

#include "qevalan.h"
#include "qevalanokuyucu.h"

#include <algorithm>
#include <deque>
#include <string_view>
#include <numeric>

namespace {

// A row's sort key. A text keeps its first 16 bytes packed high byte first, so most
// comparisons end there without reading the text, which lies in the row elsewhere in
// memory (two texts of at most 16 bytes are told apart by their lengths alone); the text
// itself (the row's own, or the written form of another kind of value) decides the rest.
struct Anahtar
{
    uint64_t on1 = 0, on2 = 0; // a number's value is in `sayi`
    double sayi = 0;
    const char *yazi = nullptr;
    uint32_t uzunluk = 0;
    bool metin = false;
};

uint64_t paketle(std::string_view t, size_t bas)
{
    uint64_t v = 0;
    for (size_t k = 0; k < 8; ++k)
        v = (v << 8) | (bas + k < t.size() ? static_cast<unsigned char>(t[bas + k]) : 0u);
    return v;
}

Anahtar metinAnahtari(std::string_view t)
{
    Anahtar a;
    a.metin = true;
    a.on1 = paketle(t, 0);
    a.on2 = paketle(t, 8);
    a.yazi = t.data();
    a.uzunluk = uint32_t(std::min<size_t>(t.size(), UINT32_MAX));
    return a;
}

// `dokumler` keeps the written forms the keys point into (a deque does not move them).
Anahtar anahtar(const Json &v, std::deque<std::string> &dokumler)
{
    Anahtar a;
    if (v.is_null())
        return a;
    if (const auto d = QevAlan::ondalik(v)) {
        a.sayi = *d;
        return a;
    }
    if (v.is_string())
        return metinAnahtari(v.get_ref<const std::string &>());
    return metinAnahtari(dokumler.emplace_back(v.dump()));
}

bool once(const Anahtar &a, const Anahtar &b)
{
    if (a.metin != b.metin)
        return !a.metin;
    if (!a.metin)
        return a.sayi < b.sayi;
    if (a.on1 != b.on1)
        return a.on1 < b.on1;
    if (a.on2 != b.on2)
        return a.on2 < b.on2;
    if (a.uzunluk <= 16 && b.uzunluk <= 16)
        return a.uzunluk < b.uzunluk;
    // UTF-8 bytes follow the order of the character codes.
    return std::string_view(a.yazi, a.uzunluk) < std::string_view(b.yazi, b.uzunluk);
}

} // namespace

void QevSatirSiralama::sirala(const std::vector<Json> &rows, std::vector<uint32_t> &order, const std::string &field,
                              bool artan)
{
    std::vector<std::pair<Anahtar, uint32_t>> a;
    a.reserve(order.size());
    std::deque<std::string> dokumler;
    QevAlanOkuyucu okuyucu(field);
    okuyucu.hepsi(rows, order, [&](uint32_t i, const Json &v) { a.emplace_back(anahtar(v, dokumler), i); });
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
