#pragma once
// The banks of `M_BANK`. Every instance writes bank accounts through the one process-wide
// `BllBankaHesap`, made at its first use and kept until the process ends.
#include "bllbankahesap.h"
#include "classes/baserepository.h"

class BllBanka : public BaseRepository
{
public:
    BllBanka();

    // The process-wide bank-account repository (created on the first call).
    static BllBankaHesap &bankaHesap();
};
