#pragma once
// The print designs of `M_PRINT_DESIGN`. Every instance downloads through the one
// process-wide client of this source file, made at its first use and kept until the
// process ends.
#include "classes/baserepository.h"

#include <qcorotask.h>

class QevHttp;

class BllYaziciTasarimi : public BaseRepository
{
public:
    BllYaziciTasarimi();

    // The process-wide client of this class (created on the first call).
    static QevHttp &http();

    // GET /Firma/YaziciTasarimlari: on any code but 99 the reply's whole data becomes
    // the one row of `M_PRINT_DESIGN` (`DESIGN_JSON` = its JSON text). An error when the
    // reply has no data or it cannot be stored.
    QCoro::Task<DbStatus> syncYaziciTasarimi();
};
