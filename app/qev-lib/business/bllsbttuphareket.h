#pragma once
// The gas-cylinder movement types of `M_SBT_TUP_HAREKET`.
#include "classes/baserepository.h"
#include "classes/qevhttp.h"

class BllSbtTupHareket : public BaseRepository
{
public:
    BllSbtTupHareket();

private:
    QevHttp m_http;
};
