#pragma once
// The collection view `VW_COLLECTION`: collections and payments with the customer, the
// bank account and a readable kind name.
#include "classes/baserepository.h"

#include <qcorotask.h>

class BllViewTahsilat : public BaseRepository
{
public:
    BllViewTahsilat();

    // Creates the view when it is missing; with `dropFirst` it is dropped and made anew.
    QCoro::Task<bool> createTahsilatView(bool dropFirst);

    static std::string viewSql();
};
