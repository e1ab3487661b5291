#pragma once
// The document headers of `M_ORDER_FICHE`, of every kind.
#include "bllsiparisdetay.h"
#include "classes/baserepository.h"

class BllSiparisBaslik : public BaseRepository
{
public:
    BllSiparisBaslik();

private:
    BllSiparisDetay m_siparisDetay;
};
