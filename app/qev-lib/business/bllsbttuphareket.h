#pragma once
// The gas-cylinder movement types of `M_SBT_TUP_HAREKET`: the states a cylinder passes
// through, each with its next stages per module (`SONRAKI_ASAMA_JSON`).
#include "classes/baserepository.h"
#include "classes/qevhttp.h"

#include <qcorotask.h>

class BllSbtTupHareket : public BaseRepository
{
public:
    BllSbtTupHareket();

    // GET /TupKimlikKarti/SbtTupHareketleri without the waiting indicator: a reply of code 1
    // whose data is a list replaces the table; any other reply leaves it as it was. An
    // error when the call failed, the data is no list or the rows cannot be stored.
    // Uses its client before its first wait only: the class may be dropped meanwhile.
    QCoro::Task<DbStatus> syncTupHareketleri();

private:
    QevHttp m_http;
};
