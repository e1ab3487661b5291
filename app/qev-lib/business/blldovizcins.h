#pragma once
// The currencies of `M_CURRENCY_TYPE` and the process-wide currency list.
#include "classes/baserepository.h"
#include "classes/ortak.h"

#include <qcorotask.h>

class BllDovizCins : public BaseRepository
{
public:
    BllDovizCins();

    // Rebuilds `Static::dovizListesi` from every stored row: the local-currency entry
    // first, the rows in table order, the reporting-currency entry last; the local
    // entry is also `Static::yerelParaBirimiDovizObje`. The firm's `LOCALCTYP` and
    // `FIRMREPCURR` (160 and 1 when empty) name the rows the two entries take their
    // abbreviation, code and symbol from.
    QCoro::Task<bool> dovizListesiDoldurStatic();

private:
    Ortak m_ortak;
};
