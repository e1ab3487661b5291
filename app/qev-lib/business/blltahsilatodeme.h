#pragma once
// The collections and payments of `M_COLLECTION_PAYMENT`.
#include "bllbildirim.h"
#include "bllclientgeopos.h"
#include "blldovizcins.h"
#include "classes/baserepository.h"
#include "bllcarikart.h"
#include "classes/ortak.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"

class BllTahsilatOdeme : public BaseRepository
{
public:
    BllTahsilatOdeme();

    // What a new collection starts from: local currency at rate 1, the card and
    // document fields empty.
    const Json &varsayilanKayit() const { return m_varsayilanKayit; }

private:
    BllCariKart m_cariKart;
    Ortak m_ortak;
    QevLocalStorage m_localStorage;
    BllDovizCins m_dovizCins;
    BllBildirim m_bildirim;
    BllClientGeoPos m_clientGeoPos;
    Json m_varsayilanKayit;
};
