#pragma once
// Frees rows of maps (a statement's rows, a server list) in a fraction of their
// destructor's time. The JSON library frees every map through a list of its values made
// on the heap, to be safe for values nested without end; a row's values are plain (a
// number, a text, null), so each map is emptied first and its values are freed at once.
// Nested values are freed as ever; nothing else changes.
#include "qevjson.h"

#include <vector>

class QevSatirBirakma
{
public:
    QevSatirBirakma() = delete;
    // Frees the rows; `rows` is left empty.
    static void birak(std::vector<Json> &rows);
};
