#pragma once
// The items of `M_ITEMS`.
#include "artimliindirme.h"
#include "bllstokbirim.h"
#include "bllstokfiyat.h"
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"

#include <memory>
#include <optional>
#include <qcorotask.h>

class BllStokKarti : public BaseRepository
{
public:
    BllStokKarti();

    // The product catalogue of the listed items, rendered to PDF by the server and
    // offered for sharing (`Ortak::pdfYazdir`). The entries are the item list's groups:
    // `LOGICALREF`, `CODE`, `NAME` and `DETAYLAR`, the item's unit rows, the first of
    // which gives `NAME3`, `KALAN` and `UNITLINE_NAME`.
    QCoro::Task<void> urunKataloguOlustur(Json kalemler);
    // The catalogue page itself: the header text `URUN_KATALOG_UST_BILGI`, then the page
    // part of the template (the system setting `KATALOG_TASARIM`, else the catalogue
    // asset) with "#kalemler#" replaced by one copy of the item block per entry. The
    // template's page is what stands before its first "*-*", the item block what stands
    // between the first and the second. Item texts are HTML-escaped.
    static QString urunKataloguSayfasi(const Json &kalemler);

    // The item's stock in every warehouse (POST /Malzeme/StokDepoDurum, `depo_no` "-1"):
    // rows with WAREHOUSE_NUMBER, AMOUNT, CONVFACT1, CONVFACT2; an empty list when the
    // reply holds no list (the callers read that as no stock).
    QCoro::Task<Json> stokDepoDurumlariGetir(qint64 stokRef);
    // The same list; none when the call failed or its reply held no list, so a caller can
    // tell "no stock" from "not known".
    QCoro::Task<std::optional<Json>> stokDepoDurumlariOku(qint64 stokRef);

    // ---- Incremental download ------------------------------------------------------

    // The changed and not yet acknowledged item cards, price-list rows and item-unit
    // links into `M_ITEMS`, `M_ITEM_PRICE_LIST` and `M_ITEM_UNIT` from one reply
    // (GET /malzeme/StokKartlari), all three updates before any insert, then one
    // acknowledgement (POST /Malzeme/StokJvrOperations with `jvr_add_items`,
    // `jvr_update_items`, `jvr_add_prclist`, `jvr_update_prclist`, `jvr_add_itemunita`,
    // `jvr_update_itemunita`); see artimliindirme.h.
    QCoro::Task<DbStatus> stoKartiSunucudanGetir(ArtimliIndirmeSecenekleri secenekler = {});
    static ArtimliIndirmeIstegi stokKartiIstegi();

private:
    BllStokFiyat m_stokFiyat;
    BllStokBirim m_stokBirim;
    Ortak m_ortak;
    QevLocalStorage m_localStorage;
    QevHttp m_http;
    std::unique_ptr<QevDialogService> m_dialogs;
};
