#pragma once
// The page list of `M_PAGE`. Every instance downloads through the one process-wide
// client of this source file, made at its first use and kept until the process ends.
#include "classes/baserepository.h"

#include <qcorotask.h>

class QevHttp;

class BllSayfa : public BaseRepository
{
public:
    BllSayfa();

    // The process-wide client of this class (created on the first call).
    static QevHttp &http();

    // GET /kullanici/Yetkiler: on any code but 99 the list `YetkiliSayfalar` of the
    // reply's data becomes the one row of `M_PAGE` (`PAGES_JSON` = the list as JSON
    // text). An error when the data holds no such list or cannot be stored.
    QCoro::Task<DbStatus> syncYetki(bool showLoading = false);
};
