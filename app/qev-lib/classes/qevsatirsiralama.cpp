#include "qevsatirsiralama.h"

#include "qevalan.h"
#include "qevalanokuyucu.h"
#include "qevsatirdeposu.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <string_view>
#include <numeric>
#include <utility>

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

// A number's key whose unsigned order is the order of the values (no NaN): the sign bit
// turned over for the positive ones, every bit for the negative ones; -0 counts as 0.
uint64_t sayiAnahtari(double d)
{
    const uint64_t b = std::bit_cast<uint64_t>(d == 0 ? 0.0 : d);
    return (b >> 63) ? ~b : b | (uint64_t(1) << 63);
}

// A number's place and value while a column reads as numbers alone.
struct Sayi
{
    uint64_t anahtar; // the value's bits, then its key
    uint32_t yer;
};

// The numbers sorted stably: a short list by comparisons, a long one digit by digit from
// the lowest (11 bits a step, six steps, a step whose digit is the same in every key
// skipped), which keeps equal values in their order on its own.
void sayilariSirala(std::vector<Sayi> &d, std::vector<uint32_t> &order, bool artan)
{
    const size_t n = d.size();
    for (Sayi &s : d) {
        const uint64_t v = sayiAnahtari(std::bit_cast<double>(s.anahtar));
        s.anahtar = artan ? v : ~v;
    }
    constexpr size_t kKisa = 2048;
    if (n < kKisa) {
        std::stable_sort(d.begin(), d.end(), [](const Sayi &x, const Sayi &y) { return x.anahtar < y.anahtar; });
    } else {
        constexpr int kBit = 11, kAdim = 6;
        constexpr size_t kKova = size_t(1) << kBit;
        std::vector<uint32_t> sayac(kKova * kAdim, 0);
        for (const Sayi &s : d)
            for (int j = 0; j < kAdim; ++j)
                ++sayac[size_t(j) * kKova + ((s.anahtar >> (j * kBit)) & (kKova - 1))];
        std::vector<Sayi> ara(n);
        for (int j = 0; j < kAdim; ++j) {
            uint32_t *c = sayac.data() + size_t(j) * kKova;
            if (c[(d[0].anahtar >> (j * kBit)) & (kKova - 1)] == n)
                continue;
            uint32_t toplam = 0;
            for (size_t b = 0; b < kKova; ++b)
                toplam += std::exchange(c[b], toplam);
            for (const Sayi &s : d)
                ara[c[(s.anahtar >> (j * kBit)) & (kKova - 1)]++] = s;
            d.swap(ara);
        }
    }
    for (size_t k = 0; k < n; ++k)
        order[k] = d[k].yer;
}

// The column stops reading as numbers alone: the numbers read so far become full keys.
void tamAnahtaraGec(std::vector<Sayi> &d, std::vector<Anahtar> &a, size_t n)
{
    a.reserve(n);
    for (const Sayi &s : d) {
        Anahtar k;
        k.on1 = s.anahtar;
        k.yer = s.yer;
        a.push_back(k);
    }
    std::vector<Sayi>().swap(d);
}

// The order of the keys read: by the numbers alone, or by the full keys; equal values
// keep their order.
void anahtarlarlaSirala(std::vector<Sayi> &d, std::vector<Anahtar> &a, bool hepsiSayi,
                        std::vector<uint32_t> &order, bool artan)
{
    if (hepsiSayi) {
        sayilariSirala(d, order, artan);
        return;
    }
    std::stable_sort(a.begin(), a.end(),
                     [artan](const Anahtar &x, const Anahtar &y) { return artan ? once(x, y) : once(y, x); });
    for (size_t k = 0; k < a.size(); ++k)
        order[k] = a[k].yer;
}

} // namespace

void QevSatirSiralama::sirala(const std::vector<Json> &rows, std::vector<uint32_t> &order, const std::string &field,
                              bool artan)
{
    // The column is read as numbers alone (amounts, quantities: values and places, half
    // the bytes of the full keys) until a value of another kind turns up, from which on
    // the full keys are made, those read so far first.
    std::vector<Sayi> d;
    std::vector<Anahtar> a;
    std::deque<std::string> dokumler;
    QevAlanOkuyucu okuyucu(field);
    // A column whose first value is a text goes to the full keys at once.
    bool hepsiSayi = true;
    if (!order.empty()) {
        const Json &ilk = okuyucu.oku(rows[order.front()]);
        const auto x = QevAlan::ondalik(ilk);
        hepsiSayi = ilk.is_null() || (x && !std::isnan(*x));
    }
    if (!hepsiSayi) {
        a.reserve(order.size());
        okuyucu.hepsi(rows, order, [&](uint32_t i, const Json &v) { a.push_back(anahtar(v, i, dokumler)); });
    } else {
        d.reserve(order.size());
        okuyucu.hepsi(rows, order, [&](uint32_t i, const Json &v) {
            if (hepsiSayi) {
                if (v.is_null()) {
                    d.push_back({std::bit_cast<uint64_t>(0.0), i});
                    return;
                }
                if (const auto x = QevAlan::ondalik(v); x && !std::isnan(*x)) {
                    d.push_back({std::bit_cast<uint64_t>(*x), i});
                    return;
                }
                hepsiSayi = false;
                tamAnahtaraGec(d, a, order.size());
            }
            a.push_back(anahtar(v, i, dokumler));
        });
    }
    anahtarlarlaSirala(d, a, hepsiSayi, order, artan);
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

void QevSatirSiralama::sirala(const QevSatirDeposu &depo, std::vector<uint32_t> &order, const std::string &field,
                              bool artan)
{
    using Tur = QevSatirDeposu::Tur;
    const int sutun = depo.sutun(field);
    // The keys as the rows' maps give them: a missing value or null is 0, a boolean its
    // written form; a text (or a nested value's written form) points into the store.
    std::vector<Sayi> d;
    d.reserve(order.size());
    std::vector<Anahtar> a;
    bool hepsiSayi = true;
    for (const uint32_t i : order) {
        const QevSatirDeposu::Hucre h = depo.hucre(i, sutun);
        double sayi = 0;
        std::string_view metin;
        bool metinMi = false;
        switch (h.tur) {
        case Tur::Yok:
        case Tur::Null: break;
        case Tur::Tamsayi: sayi = double(h.tamsayi); break;
        case Tur::Gercek: sayi = h.gercek; break;
        case Tur::Mantiksal:
            metin = h.mantiksal ? std::string_view("true") : std::string_view("false");
            metinMi = true;
            break;
        case Tur::Metin:
        case Tur::Liste:
        case Tur::Harita:
            metin = h.metin;
            metinMi = true;
            break;
        }
        if (hepsiSayi && !metinMi && !std::isnan(sayi)) {
            d.push_back({std::bit_cast<uint64_t>(sayi), i});
            continue;
        }
        if (hepsiSayi) {
            hepsiSayi = false;
            tamAnahtaraGec(d, a, order.size());
        }
        if (metinMi) {
            a.push_back(metinAnahtari(metin, i));
        } else {
            Anahtar k;
            k.on1 = std::bit_cast<uint64_t>(sayi);
            k.yer = i;
            a.push_back(k);
        }
    }
    anahtarlarlaSirala(d, a, hepsiSayi, order, artan);
}
