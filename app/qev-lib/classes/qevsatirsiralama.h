#pragma once
// The sort of the report tables' rows by one field, in place: a missing value counts as
// the number 0, numbers compare by value and come before texts, texts compare by their
// character codes, and rows with equal values keep their order.
#include "qevjson.h"

#include <string>
#include <vector>

class QevSatirSiralama
{
public:
    QevSatirSiralama() = delete;
    static void sirala(std::vector<Json> &rows, const std::string &field, bool artan);
};
