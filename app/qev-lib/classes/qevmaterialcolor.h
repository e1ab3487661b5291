#pragma once
// A colour swatch: a primary ARGB colour with its shades 50, 100, 200, ..., 900.
#include <QtGlobal>
#include <array>
#include <utility>

struct QevMaterialColor
{
    quint32 value = 0;
    // (shade, ARGB) pairs in ascending shade order.
    std::array<std::pair<int, quint32>, 10> shades{};

    quint32 shade(int s) const
    {
        for (const auto &p : shades)
            if (p.first == s)
                return p.second;
        return value;
    }
};
