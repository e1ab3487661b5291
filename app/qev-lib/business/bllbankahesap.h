#pragma once
// The bank accounts of `M_BANK_ACC`.
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"

class BllBankaHesap : public BaseRepository
{
public:
    BllBankaHesap();

private:
    QevLocalStorage m_localStorage;
    Ortak m_ortak;
};
