#pragma once
// The ERP constant lists of `M_SABIT`.
#include "classes/baserepository.h"

class BllSabit : public BaseRepository
{
public:
    BllSabit();
};
