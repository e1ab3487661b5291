#pragma once
// The sort of the report tables' rows by one field, in place: a missing value counts as
// the number 0, numbers compare by value and come before texts, texts compare by their
// character codes, and rows with equal values keep their order.
#include "qevjson.h"

#include <cstdint>
#include <string>
#include <vector>

class QevSatirDeposu;

class QevSatirSiralama
{
public:
    QevSatirSiralama() = delete;
    static void sirala(std::vector<Json> &rows, const std::string &field, bool artan);
    // The same order over a list of row numbers into rows, the rows left in place.
    static void sirala(const std::vector<Json> &rows, std::vector<uint32_t> &order, const std::string &field,
                       bool artan);
    // The same order over rows of a row store.
    static void sirala(const QevSatirDeposu &depo, std::vector<uint32_t> &order, const std::string &field,
                       bool artan);
};
