#pragma once
// The location stamps of `M_CLIENT_GEOPOS`: where the user was on each tick of the
// synchronisation timer, and where each confirmed document or saved collection or
// payment was made; and their upload.
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "models/cihazkonumu.h"

#include <optional>
#include <qcorotask.h>

class BllClientGeoPos : public BaseRepository
{
public:
    BllClientGeoPos();

    // Stores a device position as a stamp of kind 1 for the signed-in user.
    DbStatus konumEkle(const CihazKonumu &konum);

    // Stamps a document (cpType -1, `turVeyaMType` its module type, `trCode` its ERP
    // transaction code) or a collection / payment (cpType 1 / 2, `turVeyaMType` its
    // M_TYPE, trCode -1) at the last known position: the newest stamp copied as a new
    // row with the kind, customer, number and document reference of this one. Without a
    // stored position nothing is stamped.
    DbStatus konumEkleBelgeIslemi(qint64 cariRef, const QString &belgeNo, std::optional<qint64> belgePkId, int trCode,
                                  int cpType, int turVeyaMType);

    // The stamp kind (KONUM_TURU) of a document or collection; 1 for any other pair.
    static int belgeKonumturuGetir(int trCode, int turVeyaMType, int cpType);

    // Uploads up to 50 unsent stamps to /DigerIslemler/KonumKayit; the ones the server
    // names as accepted (and that went in this request) become sent. A reply of success
    // whose accepted list is no list of ids is an error, and nothing changes.
    QCoro::Task<DbStatus> sunucuyaGonder();

    // Stamps of one upload.
    static constexpr int gonderimAdedi = 50;

private:
    QevLocalStorage m_localStorage;
    QevHttp m_http;
    Ortak m_ortak;
};
