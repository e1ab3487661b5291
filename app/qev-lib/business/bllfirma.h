#pragma once
// The company table `M_FIRMA`: its first row is the process-wide company.
#include "classes/baserepository.h"

#include <qcorotask.h>

class BllFirma : public BaseRepository
{
public:
    BllFirma();

    // Sets `Static::firma` to the first row, or to a new record named
    // `varsayilanFirmaAdi` when the table has none.
    QCoro::Task<void> firmaBilgileriAyarla();

    static QString varsayilanFirmaAdi() { return QStringLiteral("Firma Bilgisi Tanımlanmamış"); }
};
