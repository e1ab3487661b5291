#pragma once
// The unit lines of `M_UNITSETL`. Every instance downloads through the one process-wide
// client of this source file, made at its first use and kept until the process ends.
#include "classes/baserepository.h"

#include <qcorotask.h>

class QevHttp;

class BllMiktarBirimDetay : public BaseRepository
{
public:
    BllMiktarBirimDetay();

    // The process-wide client of this class (created on the first call).
    static QevHttp &http();

    // GET /Tanimlamalar/MiktarBirimDetaylari: on any code but 99 the reply's list
    // replaces `M_UNITSETL`. An error when the data is no list or cannot be stored.
    QCoro::Task<DbStatus> miktarBirimDetaylariSunucudanGetir(bool showLoading = false);
};
