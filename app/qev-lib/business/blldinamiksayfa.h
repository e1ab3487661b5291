#pragma once
// The dynamic pages of `M_DYN_PAGE`.
#include "classes/baserepository.h"

class BllDinamikSayfa : public BaseRepository
{
public:
    BllDinamikSayfa();
};
