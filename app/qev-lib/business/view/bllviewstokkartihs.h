#pragma once
// The quick-sale item view `VW_ITEMS_HS`: the rows of `VW_ITEMS` with the item unit's
// generic sales price valid at the moment the view was made.
#include "classes/baserepository.h"

#include <qcorotask.h>

class BllViewStokKartiHs : public BaseRepository
{
public:
    BllViewStokKartiHs();

    // Creates the view when it is missing; with `dropFirst` an existing one is dropped and
    // made anew, so it takes the present moment as its price date.
    QCoro::Task<bool> createStokKartiViewHizliSatis(bool dropFirst);

    // The definition with the price window at the present moment: the clock is read once
    // for each of the two comparisons.
    static std::string viewSql();
};
