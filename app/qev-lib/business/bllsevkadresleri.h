#pragma once
// The shipping addresses of `M_SHIPINFO`.
#include "classes/baserepository.h"

class BllSevkAdresleri : public BaseRepository
{
public:
    BllSevkAdresleri();
};
