#pragma once
// The salespeople of `M_SLSMAN`.
#include "classes/baserepository.h"
#include "classes/ortaknative.h"
#include "classes/ortak.h"

class BllSlsman : public BaseRepository
{
public:
    BllSlsman();

private:
    OrtakNative m_ortakNative;
    Ortak m_ortak;
};
