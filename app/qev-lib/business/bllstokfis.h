#pragma once
// The stock slips and counts, kept among the document headers of `M_ORDER_FICHE`.
#include "blldepo.h"
#include "bllsiparisbaslik.h"
#include "bllsiparisdetay.h"
#include "classes/baserepository.h"
#include "classes/ortak.h"

class BllStokFis : public BaseRepository
{
public:
    BllStokFis();

private:
    BllDepo m_depo;
    BllSiparisBaslik m_siparisBaslik;
    BllSiparisDetay m_siparisDetay;
    Ortak m_ortak;
};
