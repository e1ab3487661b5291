#pragma once
// The warehouses of `M_WAREHOUSE` and the transfers between them.
#include "bllsiparisdetay.h"
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"

class BllDepo : public BaseRepository
{
public:
    BllDepo();

private:
    Ortak m_ortak;
    BllSiparisDetay m_siparisDetay;
    QevLocalStorage m_localStorage;
};
