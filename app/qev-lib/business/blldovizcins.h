#pragma once
// The currencies of `M_CURRENCY_TYPE` and the process-wide currency list.
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevhttp.h"
#include "models/dovizislem.h"

#include <optional>
#include <qcorotask.h>

class BllDovizCins : public BaseRepository
{
public:
    BllDovizCins();

    // Rebuilds `Static::dovizListesi` from every stored row: the local-currency entry
    // first, the rows in table order, the reporting-currency entry last; the local
    // entry is also `Static::yerelParaBirimiDovizObje`. The firm's `LOCALCTYP` and
    // `FIRMREPCURR` (160 and 1 when empty) name the rows the two entries take their
    // abbreviation, code and symbol from.
    QCoro::Task<bool> dovizListesiDoldurStatic();

    // Replaces the stored currencies by the server's list (GET /tanimlamalar/DovizCinsleri,
    // with the loading overlay when asked) and rebuilds the process-wide list. Each map
    // is normalised first: `Aktif` and `VarsayilanDovizTipi` become 1 when true or
    // missing, 0 when false; a rate (`DovizAlisForex`, `DovizSatisForex`, `EfektifAlis`,
    // `EfektifSatis`) that is missing, or 0 or below, becomes 1.0 (a rate of 0 would give
    // infinite amounts). A refused reply (99), a reply without a list or a value of the
    // wrong kind changes nothing and shows nothing: the table and the list stay as they
    // were; the table is emptied and filled in one transaction. True when stored.
    QCoro::Task<bool> syncDovizCinsi(bool showLoading = false);

    // Converts an amount with the currency of type `tip` in `Static::dovizListesi`:
    // `yon` true turns a local amount into that currency (divides by its `EfektifSatis`),
    // false turns an amount in that currency into the local one (multiplies). Type -1
    // is the reporting currency: the firm's `FIRMREPCURR` is looked up and the exchange
    // type is 1; another foreign type gives 2; type 0 (local) leaves the amount as it is.
    // `dovizKuru`, when above 0, replaces the rate for this call only. A type that is not
    // in the list leaves the amount as it is, with the local currency. A missing rate, or
    // one of 0 or below, counts as 1.
    static DovizIslem dovizHesapla(qint64 tip, double tutar, bool yon, std::optional<double> dovizKuru = std::nullopt);
    // The first currency of the list with that type; the local currency when none.
    static M_CURRENCY_TYPE dovizBilgiGetirDovizCins(qint64 tip);
    // " / " + the currency's symbol (else its code, else "₺") + the local amount converted
    // into that currency and written as money; the empty text when the converted amount
    // is not above 0.
    static QString dovizFiyatHesaplaStr(const Json &doviz, double tutar);

private:
    QevHttp m_http;
    Ortak m_ortak;
};
