#pragma once
// The synchronisation object: here, the preparation of the database once it has been
// opened or refilled.
#include <qcorotask.h>

class Sync
{
public:
    Sync() = default;

    // Creates the five views (VW_ITEMS, VW_ORDER_FICHE, VW_ITEMS_HS, VW_COLLECTION,
    // VW_ORDER_LINE, in that order), then loads the settings maps, the company and the
    // page list from their tables. With `dropViews` (after a data reset or the demo
    // set-up) every view is made afresh; without it only VW_ITEMS_HS and VW_ORDER_LINE
    // are. False when a step failed; the steps after it still run.
    QCoro::Task<bool> veritabaniHazirla(bool dropViews);
};
