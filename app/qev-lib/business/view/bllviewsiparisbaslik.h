#pragma once
// The document header view `VW_ORDER_FICHE`: headers with their customer's fields and a
// readable kind name.
#include "classes/baserepository.h"

#include <qcorotask.h>

class BllViewSiparisBaslik : public BaseRepository
{
public:
    BllViewSiparisBaslik();

    // Creates the view when it is missing; with `dropFirst` it is dropped and made anew.
    QCoro::Task<bool> createOrderFicheView(bool dropFirst);

    static std::string viewSql();
};
