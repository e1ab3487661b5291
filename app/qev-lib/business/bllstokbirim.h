#pragma once
// The item units of `M_ITEM_UNIT`; read and written through the repository's own
// operations.
#include "classes/baserepository.h"

class BllStokBirim : public BaseRepository
{
public:
    BllStokBirim();
};
