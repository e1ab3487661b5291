#pragma once
// The server addresses of `M_SERVICE_INFO`.
#include "classes/baserepository.h"

class BllServisBilgisi : public BaseRepository
{
public:
    BllServisBilgisi();
};
