#pragma once
// The database backup: a consistent copy of the open database file written where the
// user chose, readable by its owner only.
//
// The copy is made with SQLite's backup interface from a read-only connection of its
// own, on a worker thread, a few thousand pages per step. That connection holds one
// read transaction for the whole copy, so the copy is the database as it stood when the
// backup began, while the window goes on reading and writing the live file (the database
// runs in WAL mode: a reader does not hold up a writer). The copy is first written to a
// hidden file beside the target and renamed onto the target only when it is complete:
// a failed backup leaves no half-written file and does not touch an older copy.
#include "dbresult.h"

#include <QString>
#include <qcorotask.h>

class QevVeritabaniYedegi
{
public:
    // Pages copied per step (4 KB pages: 16 MB a step).
    static constexpr int adimSayfasi = 4096;

    // Copies the open database to `hedef` on a worker thread. An error when no database
    // is open, the target is the database itself (or one of its companion files), its
    // folder does not exist or cannot be written, or the copy fails.
    static QCoro::Task<DbStatus> yedekle(QString hedef);

    // The same copy from the database file `kaynak`, on the calling thread.
    static DbStatus kopyala(const QString &kaynak, const QString &hedef, int sayfa = adimSayfasi);

    // The file of the open database; empty when none is open.
    static QString acikVeritabaniDosyasi();
};
