#pragma once
// The completed route visits of `M_CLCARD_ROUTE_COMPLETE`; read and written through the
// repository's own operations.
#include "classes/baserepository.h"

class BllCariRotaTamamlanan : public BaseRepository
{
public:
    BllCariRotaTamamlanan();
};
