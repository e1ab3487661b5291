#pragma once
// The collections and payments of `M_COLLECTION_PAYMENT`: saving one (with the
// customer's balance, a location stamp and a notification), the overdue-debt check
// before a sale, and the upload of the rows that wait.
//
// The card number of a card collection goes into `EK_BILGI_JSON` and up to the server as
// the server expects it; it is never written to a log, and neither are the rows.
#include "bllbildirim.h"
#include "bllclientgeopos.h"
#include "blldovizcins.h"
#include "classes/baserepository.h"
#include "bllcarikart.h"
#include "classes/ortak.h"
#include "classes/qevhttp.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"

#include <QDateTime>
#include <memory>
#include <optional>
#include <qcorotask.h>

class M_CLCARD;
class QevDialogService;

// Named arguments of `tahsilatOdemeKaydet`.
struct TahsilatOdemeKaydetArgs
{
    std::optional<Json> cekSenetBilgisi; // cheque or note details ({vadeTarihi, ...})
    std::optional<double> dovizKuru;     // the rate typed for the operation
    std::optional<Json> ekBilgi;         // card details (CREDITCNO, BATCHNUM, APPROVENUM, ...)
    std::optional<QDateTime> islemTarihi;
    std::optional<qint64> slsmanRef;
    bool tersIslem = false;              // direction of the currency conversion
    // The caller starts the notice itself, once its own transaction holding the row has
    // committed (a notice never names a row that was rolled back).
    bool bildirimBaslatilmasin = false;
};

class BllTahsilatOdeme : public BaseRepository
{
public:
    BllTahsilatOdeme();
    ~BllTahsilatOdeme() override;

    using KaydetArgs = TahsilatOdemeKaydetArgs;

    // What a new collection starts from: local currency at rate 1, the card and
    // document fields empty.
    const Json &varsayilanKayit() const { return m_varsayilanKayit; }

    // Saves a collection (`cpType` 1) or payment (2) by cash (`mType` 1), cheque (2),
    // promissory note (3) or credit card (4) and answers the new row's PK_ID. The
    // customer's balance moves by the amount, in `cari` and in its `M_CLCARD` row (by
    // what the row holds, the rest of the row untouched). Every save
    // starts its extra information (`EK_BILGI_JSON`) from `varsayilanKayit`, so the card
    // details of one row never reach the next. The location stamp and the notification
    // are started, not waited for.
    DbResult<qint64> tahsilatOdemeKaydet(int cpType, int mType, double tutar, M_CLCARD &cari, const QString &aciklama,
                                         int dovizTipi, const std::optional<Json> &bankaHesap, const QString &fisNo,
                                         qint64 kasaRef, const KaydetArgs &args = {});

    // Whether a document of the kind (module type, or -1) may be started for the
    // customer in the direction (1 sales, 2 purchase), by the overdue debt: asks or
    // refuses with an alert when the debt is over the customer's limits.
    // `cari` is the customer's card as a row map; the stored row is read anew by its
    // LOGICALREF and decides when there is one.
    QCoro::Task<bool> cariVadeKontrol(Json cari, int belgeTuru, int yon);
    QCoro::Task<bool> cariVadeKontrol(const M_CLCARD &cari, int belgeTuru, int yon);

    // Sends the waiting rows (at most the row limit) and sets their send state from the
    // reply. A reply without its three lists is an error, and nothing changes.
    QCoro::Task<DbStatus> tahsilatOdemeGonder();
    // How many collections wait to be sent (`IS_SYNC` 0), at most the row limit as the
    // repository's filtered read of this table gives them; counted from the index.
    DbResult<int> gonderilmeyenSayisi() const;

    // The send mode (1 real, 0 proposal) of a kind, from `TAHSILAT_ODEME_GONDERIM_SEKLI`.
    static qint64 gonderimSekli(int cpType, int mType);
    // The title of a customer as a collection stores it.
    static QString baslikKisalt(const QString &definition);

    static QString vadeSorusu(const QString &tutar);
    static QString vadeUyarisi(const QString &tutar);

private:
    Ortak m_ortak;
    QevLocalStorage m_localStorage;
    QevHttp m_http;
    BllDovizCins m_dovizCins;
    std::shared_ptr<BllBildirim> m_bildirim;
    BllClientGeoPos m_clientGeoPos;
    std::unique_ptr<QevDialogService> m_dialogs;
    BllCariKart m_cariKart;
    Json m_varsayilanKayit;
};
