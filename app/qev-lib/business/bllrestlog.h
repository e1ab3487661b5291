#pragma once
// The failed server replies kept in `M_REST_LOG`; read and written through the
// repository's own operations.
#include "classes/baserepository.h"

class BllRestLog : public BaseRepository
{
public:
    BllRestLog();
};
