#pragma once
// The banks of `M_BANK`. Every instance writes bank accounts through the one process-wide
// `BllBankaHesap`, and downloads through the one process-wide client, both of this
// source file, made at their first use and kept until the process ends.
#include "bllbankahesap.h"
#include "classes/baserepository.h"

#include <qcorotask.h>

class QevHttp;

class BllBanka : public BaseRepository
{
public:
    BllBanka();

    // The process-wide bank-account repository (created on the first call).
    static BllBankaHesap &bankaHesap();
    // The process-wide client of this class (created on the first call).
    static QevHttp &http();

    // GET /Tanimlamalar/Bankalar: on any code but 99 the reply's map with the lists
    // `BankaListesi` and `BankaHesapListesi` replaces `M_BANK` (first) and `M_BANK_ACC`
    // (then, only the accounts whose `SPECODE` is exactly "POS"), in one transaction.
    // An error when either list is missing or the rows cannot be stored.
    QCoro::Task<DbStatus> syncBanka(bool showLoading = false);
};
