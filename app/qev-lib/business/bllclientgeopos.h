#pragma once
// The location stamps of `M_CLIENT_GEOPOS`.
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"

class BllClientGeoPos : public BaseRepository
{
public:
    BllClientGeoPos();

private:
    QevLocalStorage m_localStorage;
    Ortak m_ortak;
};
