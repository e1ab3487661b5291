#include "qevsatirsiralama.h"

#include "qevalan.h"
#include "qevalanokuyucu.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <string_view>
#include <numeric>

namespace {

// A row's sort key and its place, in 32 bytes. A text keeps its first 16 bytes packed high
// byte first, so most comparisons end there without reading the text, which lies in the
// row elsewhere in memory (two texts of at most 16 bytes are told apart by their lengths
// alone); the text itself (the row's own, or the written form of another kind of value)
// decides the rest. A number (a missing value is 0) has no text and its value in `on1`.
struct Anahtar
{
    uint64_t on1 = 0, on2 = 0;
    const char *yazi = nullptr;
    uint32_t uzunluk = 0;
    uint32_t yer = 0;

    bool metin() const { return yazi != nullptr; }
    double sayi() const { return std::bit_cast<double>(on1); }
};
static_assert(sizeof(Anahtar) == 32);

uint64_t paketle(std::string_view t, size_t bas)
{
    uint64_t v = 0;
    for (size_t k = 0; k < 8; ++k)
        v = (v << 8) | (bas + k < t.size() ? static_cast<unsigned char>(t[bas + k]) : 0u);
    return v;
}

Anahtar metinAnahtari(std::string_view t, uint32_t yer)
{
    static const char bos = 0;
    Anahtar a;
    a.on1 = paketle(t, 0);
    a.on2 = paketle(t, 8);
    a.yazi = t.data() ? t.data() : &bos;
    a.uzunluk = uint32_t(std::min<size_t>(t.size(), UINT32_MAX));
    a.yer = yer;
    return a;
}

// `dokumler` keeps the written forms the keys point into (a deque does not move them).
Anahtar anahtar(const Json &v, uint32_t yer, std::deque<std::string> &dokumler)
{
    Anahtar a;
    a.yer = yer;
    a.on1 = std::bit_cast<uint64_t>(0.0);
    if (v.is_null())
        return a;
    if (const auto d = QevAlan::ondalik(v)) {
        a.on1 = std::bit_cast<uint64_t>(*d);
        return a;
    }
    if (v.is_string())
        return metinAnahtari(v.get_ref<const std::string &>(), yer);
    return metinAnahtari(dokumler.emplace_back(v.dump()), yer);
}

bool once(const Anahtar &a, const Anahtar &b)
{
    if (a.metin() != b.metin())
        return !a.metin();
    if (!a.metin())
        return a.sayi() < b.sayi();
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
    std::vector<Anahtar> a;
    a.reserve(order.size());
    std::deque<std::string> dokumler;
    QevAlanOkuyucu okuyucu(field);
    bool hepsiSayi = true;
    okuyucu.hepsi(rows, order, [&](uint32_t i, const Json &v) {
        a.push_back(anahtar(v, i, dokumler));
        hepsiSayi = hepsiSayi && !a.back().metin() && !std::isnan(a.back().sayi());
    });
    if (hepsiSayi) {
        // A column of numbers alone (amounts, quantities) is sorted as values and places,
        // half the bytes to move, equal values by their places, which keeps their order.
        std::vector<std::pair<double, uint32_t>> d;
        d.reserve(a.size());
        for (size_t k = 0; k < a.size(); ++k)
            d.emplace_back(a[k].sayi(), uint32_t(k));
        std::sort(d.begin(), d.end(), [artan](const auto &x, const auto &y) {
            if (x.first != y.first)
                return artan ? x.first < y.first : y.first < x.first;
            return x.second < y.second;
        });
        for (size_t k = 0; k < d.size(); ++k)
            order[k] = a[d[k].second].yer;
        return;
    }
    std::stable_sort(a.begin(), a.end(),
                     [artan](const Anahtar &x, const Anahtar &y) { return artan ? once(x, y) : once(y, x); });
    for (size_t k = 0; k < a.size(); ++k)
        order[k] = a[k].yer;
}

void QevSatirSiralama::sirala(std::vector<Json> &rows, const std::string &field, bool artan)
{
    std::vector<uint32_t> sira(rows.size());
    std::iota(sira.begin(), sira.end(), uint32_t(0));
    sirala(rows, sira, field, artan);
    // The rows are put in their new places along the cycles of the order (the k-th row
    // becomes the row at sira[k]), without a second list.
    for (uint32_t bas = 0; bas < sira.size(); ++bas) {
        if (sira[bas] == bas)
            continue;
        Json ilk = std::move(rows[bas]);
        uint32_t j = bas;
        for (;;) {
            const uint32_t k = sira[j];
            sira[j] = j;
            if (k == bas) {
                rows[j] = std::move(ilk);
                break;
            }
            rows[j] = std::move(rows[k]);
            j = k;
        }
    }
}
