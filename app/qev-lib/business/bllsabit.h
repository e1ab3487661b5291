#pragma once
// The ERP constant lists of `M_SABIT`.
#include "classes/baserepository.h"
#include "models/m_sabit_model.h"

#include <qcorotask.h>

class QevHttp;

class BllSabit : public BaseRepository
{
public:
    BllSabit();

    // The eight lists of the stored rows (read with the row limit), as M_SABIT_MODEL::doldur
    // makes them. When a list cannot be read the alert "Uyarı" with the reason opens on the
    // root navigator and the lists filled so far come back; the callers show the others
    // as empty choices. Never fails to the caller.
    QCoro::Task<M_SABIT_MODEL> sabitleriGetir();

    // ---- Master-data download ------------------------------------------------------

    // Every instance downloads through the one process-wide client of this source file,
    // made at its first use and kept until the process ends.
    static QevHttp &http();

    // GET /belge/sabitler: on any code but 99 the reply's list of rows (`TYPE`, `CODE`,
    // `JSON_OBJECT`) replaces `M_SABIT`. An error when the data is no list or cannot be
    // stored.
    QCoro::Task<DbStatus> syncSabitler(bool showLoading = false);
};
