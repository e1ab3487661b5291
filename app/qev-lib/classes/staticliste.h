#pragma once
// The catalogue of the named lookup lists: the coded choices that pickers, filters,
// settings and rights offer, and the texts shown for stored codes. A picker stores an
// entry's `ID` (or `TRCODE` where the list has no `ID`), never its text.
//
// The lists live in `Static::staticListe`, made from this catalogue at its first read;
// the names that are translation keys are looked up then, in the language loaded at
// start-up.
#include "qevjson.h"

class StaticListe
{
public:
    StaticListe() = delete;

    // Every list, by name, in catalogue order; translated names from `Static::getLangData`.
    static Json olustur();
};
