#pragma once
// The intermediate sales of `M_ARASATIS`; read and written through the repository's own
// operations.
#include "classes/baserepository.h"

class BllAraSatis : public BaseRepository
{
public:
    BllAraSatis();
};
