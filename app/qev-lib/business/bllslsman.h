#pragma once
// The salespeople of `M_SLSMAN`.
#include "classes/baserepository.h"
#include "classes/ortak.h"

class BllSlsman : public BaseRepository
{
public:
    BllSlsman();

private:
    Ortak m_ortak;
};
