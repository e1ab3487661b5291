#pragma once
// The pictures of `M_IMAGE` and the product catalogue.
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"

class BllResim : public BaseRepository
{
public:
    BllResim();

private:
    Ortak m_ortak;
    QevLocalStorage m_localStorage;
};
