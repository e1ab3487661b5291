#pragma once
// The synchronisation object: here, the preparation of the database once it has been
// opened or refilled.
#include <qcorotask.h>

class Sync
{
public:
    Sync() = default;

    // Loads the settings maps, the company and the page list from their tables. The
    // views of the item, document and collection classes join this step with them
    // (`dropViews` then says whether they are made afresh). False when a step failed;
    // the steps after it still run.
    QCoro::Task<bool> veritabaniHazirla(bool dropViews);
};
