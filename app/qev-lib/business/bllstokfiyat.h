#pragma once
// The price-list rows of `M_ITEM_PRICE_LIST` and the price choice.
//
// Every place that prices a document line asks `stokFiyatGetir` for the unit price of an
// item for a customer, a unit and a quantity; the item's price history window asks the
// server for the last sale and purchase prices.
#include "classes/baserepository.h"
#include "classes/qevhttp.h"
#include "classes/ortak.h"
#include "models/m_clcard.h"
#include "models/m_item_price_list.h"
#include "view/bllviewstokkarti.h"

#include <QString>
#include <optional>
#include <qcorotask.h>
#include <vector>

class BllStokFiyat : public BaseRepository
{
public:
    BllStokFiyat();

    // The price of an item for the customer, unit and quantity:
    //  - with the device setting SON_SATIS_FIYATI_GETIR the customer's last sale price
    //    from the server, when it is above 0;
    //  - else the active rows of the price type for the item whose dates cover today
    //    (days only), by PRIORITY (smallest first, equal ones in table order); a row
    //    with a CONDITION counts only when a quantity is given and the condition (its
    //    "P2" standing for the quantity) holds — a condition that cannot be evaluated is
    //    shown in an alert ("Uyarı", not waited for) and counts as false;
    //  - among them the rows of the customer's own code, else of a code pattern with "*"
    //    the customer's code starts with, else of the customer's special code, else the
    //    rows for everyone; of that group the rows of the unit (by payment plan), or
    //    a row converted to the unit when the group's first row allows conversion.
    // Nothing found: PRICE 0.0, CURRENCY 160 (the local currency), INCVAT 0 and no
    // LOGICALREF — or, when no row was in date, the first record of `yedekListe` of the
    // price type. `odemePlani` none counts as -1.
    QCoro::Task<M_ITEM_PRICE_LIST> stokFiyatGetir(M_CLCARD cari, qint64 stokRef, qint64 fiyatTipi, qint64 birimRef,
                                                  std::optional<double> miktar = std::nullopt,
                                                  std::optional<std::vector<M_ITEM_PRICE_LIST>> yedekListe = std::nullopt,
                                                  std::optional<qint64> odemePlani = std::nullopt);

    // The customer's last sale price of the item in the unit, from the server
    // (POST /Malzeme/UrunFiyatGetirSonSatis). A failed call, or a reply whose data is not
    // a price row, gives a new record without PRICE.
    QCoro::Task<M_ITEM_PRICE_LIST> stokSonSatisFiyatiGetir(qint64 stokRef, qint64 birimRef, QString cariKodu);

    // The row of the payment plan, else the row without a plan (PAYPLANREF 0), else the
    // first row, as a record. An empty list gives the empty price.
    M_ITEM_PRICE_LIST odemePlanParametreliFiyatGetir(qint64 odemePlani, const std::vector<Json> &satirlar) const;

    // The row's price converted into the item's unit `birimRef`: PRICE × (the unit's
    // CONVFACT2 / CONVFACT1) / (the same of the row's unit, else of the item's main unit),
    // with the row's INCVAT and CURRENCY and nothing else (no LOGICALREF). The empty
    // price when the row has no PRICE above 0, or the units or their factors cannot be
    // found in the item view.
    QCoro::Task<M_ITEM_PRICE_LIST> stokFiyatGetirDonusumAktifHesaplanan(qint64 stokRef, qint64 birimRef, Json satir);

    // The last sale and purchase prices of the item for the price history window
    // (POST /Malzeme/StokSonAlisSatisFiyatGetir): the reply's data as it came, with the
    // lists "StokSonSatisFiyatlari" and "StokSonAlisFiyatlari"; null when the call failed.
    // `saticiRef` -1: every salesman's prices.
    QCoro::Task<Json> onlineSatisAlisFiyatlariGetir(qint64 cariRef, qint64 stokRef, qint64 saticiRef);

    // The rows of one price-list group (GRPCODE) for the items, as the bulk line edit
    // reads them: CARDREF, UOMREF, PRICE and CURRENCY of every matching row, no row
    // limit, in the table's order within each part. The code and the references go in
    // as bound values, the references `parcaBoyu` at a time (the statement's limit on
    // bound values); an empty item list reads nothing.
    DbResult<Rows> grupFiyatlariGetir(const std::string &grupKodu, const std::vector<qint64> &stokRefler) const;
    static constexpr size_t parcaBoyu = 500;

    // The empty price: a new record with PRICE 0.0, CURRENCY 160 and INCVAT 0.
    static M_ITEM_PRICE_LIST bosFiyat();
    // A row condition as it is evaluated: "P2" becomes the quantity (with at least one
    // digit after the point), "AND" "&&", "OR" "||", "," ".", and the blanks go.
    static QString kosulMetni(const QString &kosul, double miktar);
    // The alert text of a row condition that cannot be evaluated.
    static QString hataliKosulMesaji(const Json &satir);

private:
    BllViewStokKarti m_viewStokKarti;
    QevHttp m_http;
    Ortak m_ortak;
};
