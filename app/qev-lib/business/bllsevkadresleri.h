#pragma once
// The shipping addresses of `M_SHIPINFO`.
#include "classes/baserepository.h"
#include "models/m_shipinfo.h"

#include <QString>
#include <memory>
#include <qcorotask.h>

class QevHttp;

class BllSevkAdresleri : public BaseRepository
{
public:
    BllSevkAdresleri();
    ~BllSevkAdresleri() override;
    BllSevkAdresleri(BllSevkAdresleri &&) noexcept;
    BllSevkAdresleri &operator=(BllSevkAdresleri &&) noexcept;

    // GET /DigerIslemler/SevkAdresleri: on code 1 the reply's list replaces `M_SHIPINFO`.
    // An error when the data is no list or cannot be stored.
    QCoro::Task<DbStatus> sevkAdresleriSync(bool showLoading = false);
    // POST /Musteri/SevkadresiEkleGuncelle with `adresJson` = the record's JSON, with the
    // client's waiting indicator; on code 1 the addresses are downloaded again. The
    // reply's code (99 when it has none).
    QCoro::Task<int> sevkAdresiEkleGuncelle(M_SHIPINFO adres);
    // The customer's active addresses (`ACTIVE` 0, `CLIENTREF` the reference); with a
    // search text only those whose `NAME` contains it (bound, never part of the
    // statement). At most the row limit.
    Rows getSevkAdresleri(qint64 clientRef, const QString &aranan = QString()) const;
    // The same read with its failure kept, for a screen that tells an empty list from an
    // unreadable table.
    DbResult<Rows> sevkAdresleriOku(qint64 clientRef, const QString &aranan = QString()) const;

private:
    std::unique_ptr<QevHttp> m_http;
};
