#pragma once
// The document headers of `M_ORDER_FICHE`, of every kind: the upload of the waiting
// documents with their lines, and the deletion of a stored document.
//
// Send state `IS_SYNC` of a header: 0 waiting, 1 added to the ERP, 2 a document with the
// same key exists there, 3 the ERP refused it. Only the upload moves a header out of 0.
#include "bllsiparisdetay.h"
#include "classes/baserepository.h"
#include "classes/qevhttp.h"

#include <qcorotask.h>

class BllSiparisBaslik : public BaseRepository
{
public:
    BllSiparisBaslik();

    // Uploads every waiting header (IS_SYNC 0; with `kontrol` every header that is not 0)
    // with all its lines to /Belge/SiparisKaydet and sets the send states from the reply.
    // Stock slips (M_TYPE 98) are left out: their own upload books them.
    //   - a reply with code 99 (no answer, or the client failed) changes nothing and is
    //     no error: the documents go again next time;
    //   - a reply without the three id lists is an error, and nothing changes;
    //   - only headers that this request carried change state, and only while they are
    //     still the row that was sent (same PK_ID and GUID): a header made or replaced
    //     while the request was under way stays waiting;
    //   - the ERP's failure texts of the order, invoice and dispatch-note bookings go to
    //     M_REST_LOG.
    QCoro::Task<DbStatus> siparisGonder(bool kontrol = false);

    // Deletes the header and all its lines in one transaction; no action-log row is
    // written for the lines (they go by their document, not one by one).
    DbStatus siparisVeDetaylariSil(qint64 pkId);

    // The headers waiting to be sent (`IS_SYNC` 0) counted by kind: each `M_TYPE` value
    // as stored with its count. And the failed ones: `IS_SYNC` neither 0 nor 1 (no state
    // counts as failed). Counted by the database from the headers' state index.
    DbResult<std::vector<std::pair<Json, int>>> gonderilmeyenSayilari() const;
    DbResult<int> hataliSayisi() const;

    // What a reply of /Belge/SiparisKaydet says of the document sent under `pkId`: 1 the
    // ERP booked it now, 2 it has a document with the same key already (booked by an
    // earlier send), 3 refused. None when the reply does not say: no answer (code 99),
    // or a reply without the three id lists, or one that does not name the document. A
    // document is only booked once under its GUID, so a send whose answer never came goes
    // again under the same GUID until the reply says.
    static std::optional<int> gonderimDurumu(const IslemSonucu &cevap, qint64 pkId);
    // The ERP's failure texts of the order, invoice and dispatch-note bookings of a
    // reply's SonucEx, into M_REST_LOG with the time.
    static void hataKayitlariniYaz(const Json &sonucEx);
    // What the server said of a refused save: its message, else the first message of a
    // result in `SonucEx` that is no success; empty when it said nothing.
    static QString retMesaji(const IslemSonucu &cevap);

    // The keys of the reply's id lists (the second is spelt with the dotless ı).
    static const char *const eklenenKayitlar;
    static const char *const varOlanKayitlar;
    static const char *const eklenemeyenKayitlar;

private:
    BllSiparisDetay m_siparisDetay;
    QevHttp m_http;
};
