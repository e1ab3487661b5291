#pragma once
// The unit lines of `M_UNITSETL`.
#include "classes/baserepository.h"

class BllMiktarBirimDetay : public BaseRepository
{
public:
    BllMiktarBirimDetay();
};
