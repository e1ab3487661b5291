#pragma once
// The items of `M_ITEMS`.
#include "bllstokbirim.h"
#include "bllstokfiyat.h"
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"

class BllStokKarti : public BaseRepository
{
public:
    BllStokKarti();

private:
    BllStokFiyat m_stokFiyat;
    BllStokBirim m_stokBirim;
    Ortak m_ortak;
    QevLocalStorage m_localStorage;
};
