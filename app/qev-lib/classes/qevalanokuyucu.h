#pragma once
// Reads one field from many rows of a report.
#include "qevjson.h"

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

// Reads one field from many rows that mostly share their key order: the place where the
// field was last found is tried first, before the search from the start.
class QevAlanOkuyucu
{
public:
    explicit QevAlanOkuyucu(std::string alan) : m_ad(std::move(alan)) {}
    explicit QevAlanOkuyucu(const QString &alan) : m_ad(toStd(alan)) {}
    const Json &oku(const Json &row)
    {
        static const Json yok;
        if (!row.is_object())
            return yok;
        const auto &o = row.get_ref<const Json::object_t &>();
        if (m_yer < o.size() && (o.begin() + std::ptrdiff_t(m_yer))->first == m_ad)
            return (o.begin() + std::ptrdiff_t(m_yer))->second;
        for (size_t k = 0; k < o.size(); ++k)
            if ((o.begin() + std::ptrdiff_t(k))->first == m_ad) {
                m_yer = k;
                return (o.begin() + std::ptrdiff_t(k))->second;
            }
        return yok;
    }

    // Reads the field of the rows at the places, in order, for f(place, value).
    //
    // Each row lies apart in memory (its key list, each text a piece of its own), so a
    // plain pass waits on memory several times per row. The rows a few places ahead are
    // asked for early, one step deeper the nearer they come: the key list, then the entry
    // where the field was last found, then the text's own piece, then its letters. Only
    // addresses are touched ahead; what is read is read by `oku` as above.
    template<class Yer, class F>
    void hepsi(const std::vector<Json> &tum, const std::vector<Yer> &yerler, F &&f)
    {
        constexpr size_t A = 16, B = 8, C = 4, D = 2;
        const size_t n = yerler.size();
        const auto satir = [&](size_t k) -> const Json & { return tum[size_t(yerler[k])]; };
        for (size_t k = 0; k < n; ++k) {
            if (k + A < n) {
                const Json &r = satir(k + A);
                if (r.is_object())
                    __builtin_prefetch(&r.template get_ref<const Json::object_t &>());
            }
            if (k + B < n)
                if (const auto *e = tahmin(satir(k + B))) {
                    __builtin_prefetch(e);
                    __builtin_prefetch(reinterpret_cast<const char *>(e + 1) - 1);
                }
            if (k + C < n)
                if (const auto *e = tahmin(satir(k + C)); e && e->second.is_string())
                    __builtin_prefetch(&e->second.template get_ref<const std::string &>());
            if (k + D < n)
                if (const auto *e = tahmin(satir(k + D)); e && e->second.is_string())
                    __builtin_prefetch(e->second.template get_ref<const std::string &>().data());
            f(yerler[k], oku(satir(k)));
        }
    }

private:
    // The entry at the place where the field was last found (its key not yet compared).
    const Json::object_t::value_type *tahmin(const Json &row) const
    {
        if (!row.is_object())
            return nullptr;
        const auto &o = row.get_ref<const Json::object_t &>();
        return m_yer < o.size() ? &*(o.begin() + std::ptrdiff_t(m_yer)) : nullptr;
    }

    std::string m_ad;
    size_t m_yer = 0;
};
