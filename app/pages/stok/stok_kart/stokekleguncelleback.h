#pragma once
// The server side of the stock card: the unit sets, reading one item card, saving it, and
// the unit rows of a card built from the local unit-set lines (`M_UNITSETL`).
//
// The card record is the unit of exchange with the server:
//   {STOK_KARTI: the ERP item fields, STOK_KARTI_BIRIMLERI: unit rows,
//    STOK_KARTI_BARKOD_LISTESI: barcode rows, STOK_KARTI_FIYATLARI: price rows,
//    KAYNAK_REF: -1 for a new card, EK_BILGI: {ITEM_DESCR: the HTML description}}.
// Nothing here writes a local table.
#include "business/bllmiktarbirimdetay.h"
#include "classes/qevjson.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QevHttp;

class StokEkleGuncelleBack
{
public:
    StokEkleGuncelleBack();
    ~StokEkleGuncelleBack();

    // GET /Malzeme/BirimSetleri: the unit sets ({LOGICALREF, NAME}); none when the call
    // failed or its reply held no list.
    QCoro::Task<std::optional<Json>> birimSetleriGetir();
    // POST /Malzeme/StokGetirByID {stok_id}: the card record, its missing (or null) lists
    // made empty and a missing description made {ITEM_DESCR: ""}; none when the call
    // failed or the reply held no card (no `STOK_KARTI` map), so nothing empty is ever
    // taken for the stored card.
    QCoro::Task<std::optional<Json>> stokGetir(qint64 stokRef);
    // POST /Malzeme/StokEkleGuncelle {stokliste: [the record]}: the reply's result code,
    // 99 when it has none.
    QCoro::Task<qint64> stokEkleGuncelle(Json kart);

    // The unit rows of the card. With `degistir`, or when the card has no units yet, they
    // are the lines of the card's unit set (`UNITSETREF`), each with LOGICALREF -1 and
    // LINENR -1; otherwise the card's own units, each with LINENR its place in the list
    // (counting from 1, rows that are not found counted as well). Every row found gets
    // UNITLINEREF and MIKTAR_BIRIM_DETAY_ADI from its unit-set line. A stored unit whose
    // line is not in the local table stays as the server sent it: dropping it would
    // delete the unit in the ERP at the next save. The given list is not changed.
    Json stokBirimleriAyarla(const Json &stokKarti, const Json &birimler, bool degistir) const;

    // The record of a new card: the item fields with their defaults (VAT 20, unit set 5,
    // active 0, B2BCODE 0), empty lists, KAYNAK_REF -1 and an empty description.
    static Json yeniKart();
    // A barcode row for the unit of the card.
    static Json yeniBarkod(const Json &birim, const Json &stokKarti, const QString &barkod);
    // The barcodes listed under a unit: a stored unit (LOGICALREF 0 or more) lists the
    // rows whose ITMUNITAREF is its reference; a unit not stored yet lists the rows not
    // stored under a unit that carry its UNITLINEREF. Indices into the list, in order.
    static std::vector<size_t> birimBarkodlari(const Json &barkodlar, const Json &birim);
    // A new price row at the moment given: valid from one day before to 730 days after.
    static Json yeniFiyat(const QDateTime &simdi);

    // What the prices tab shows of a row: the amount with its currency symbol, the grey
    // remarks after it (sales or purchase, VAT included or not, the authority code), the
    // validity and last change ("  FDT : "), and the customer and plan codes.
    struct FiyatOzeti
    {
        QString tutar;
        QString notlar;
        QString tarihler;
        QString kodlar;
    };
    static FiyatOzeti fiyatOzeti(const Json &fiyat);

private:
    std::shared_ptr<QevHttp> m_http;
    BllMiktarBirimDetay m_birimDetay;
};
