#pragma once
// The print designs of `M_PRINT_DESIGN`.
#include "classes/baserepository.h"

class BllYaziciTasarimi : public BaseRepository
{
public:
    BllYaziciTasarimi();
};
