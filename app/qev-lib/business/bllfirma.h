#pragma once
// The company table `M_FIRMA`: its first row is the process-wide company.
#include "classes/baserepository.h"

#include <memory>
#include <qcorotask.h>

class QevHttp;

class BllFirma : public BaseRepository
{
public:
    BllFirma();
    ~BllFirma() override;
    BllFirma(BllFirma &&) noexcept;
    BllFirma &operator=(BllFirma &&) noexcept;

    // Sets `Static::firma` to the first row, or to a new record named
    // `varsayilanFirmaAdi` when the table has none.
    QCoro::Task<void> firmaBilgileriAyarla();

    static QString varsayilanFirmaAdi() { return QStringLiteral("Firma Bilgisi Tanımlanmamış"); }

    // GET /firma/FirmaBilgisi: on any code but 99 the reply's one record (a map) becomes
    // the one row of `M_FIRMA` (its columns that the table has and whose value is not
    // null). An error when the data is no map or cannot be stored.
    QCoro::Task<DbStatus> syncFirma(bool showLoading = false);

private:
    std::unique_ptr<QevHttp> m_http;
};
