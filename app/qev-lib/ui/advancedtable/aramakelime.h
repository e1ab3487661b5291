#pragma once
// One column search word of the advanced table: the column's data field, the word as
// typed and the column's header (shown before the word). Two words are the same when
// field and word are.
#include <QString>

struct AramaKelime
{
    QString sutunAdi;
    QString kelime;
    QString header;

    bool operator==(const AramaKelime &o) const { return sutunAdi == o.sutunAdi && kelime == o.kelime; }
};
