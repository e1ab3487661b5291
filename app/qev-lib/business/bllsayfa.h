#pragma once
// The page list of `M_PAGE`.
#include "classes/baserepository.h"

class BllSayfa : public BaseRepository
{
public:
    BllSayfa();
};
