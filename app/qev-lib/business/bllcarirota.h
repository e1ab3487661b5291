#pragma once
// The customer routes of `M_CLCARD_ROUTE`.
#include "classes/baserepository.h"

class BllCariRota : public BaseRepository
{
public:
    BllCariRota();
};
