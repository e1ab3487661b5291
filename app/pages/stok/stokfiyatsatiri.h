#pragma once
// What the item screens that list price-list rows (`M_ITEM_PRICE_LIST`) share: the block
// of one row, the unit-set lines its units are named from, the rows the user's price
// rights let him see, and the dates as they are shown.
//
// A block has three lines:
//   - the currency symbol, the price, "/" and the unit's name in bold blue; then in grey
//     " (Satış)" for a sales price (PTYPE 2) or " (Alış)", a blank and " (KDV Dahil)" or
//     " (KDV Hariç)"; then " (" CYPHCODE ")" when the row has an authority code;
//   - BEGDATE " - " ENDDATE "  FDT : " CAPIBLOCK_MODIFIEDDATE, each as day.month.year;
//   - "CK : " CLIENTCODE "  ÖK : " CLSPECODE "  ÖDP : " ODEME_PLANI " AÇK : " DEFINITION_.
#include "classes/qevjson.h"
#include "classes/qevsqlite.h"

#include <QString>
#include <functional>

class QWidget;

namespace StokFiyatSatiri {

// The item's price-list rows (CARDREF the item), in table order; none when they cannot be read.
Json stokFiyatlari(qint64 stokRef);
// A date of a row as day.month.year; a missing or unreadable one reads as 1 January 1010.
QString tarihMetni(const Json &deger);
// The currency symbol of a row's CURRENCY (by currency type; the local one's when the
// type is not in the list).
QString sembol(const Json &satir);
// The unit-set lines (`M_UNITSETL`) named by the rows' UOMREF; none for no rows.
Rows birimSatirlari(const Json &satirlar);
// The name of the row's unit among those lines; empty when none has its UOMREF.
QString birimAdi(const Rows &birimler, const Json &satir);
// The rows the stored price rights allow, in their order: a sales price (PTYPE 2) with
// SATIS_FIYATLARI, a purchase price (PTYPE 1) with SATIN_ALMA_FIYATLARI; others never.
Json yetkiliSatirlar(const Json &satirlar);

// The three lines as plain text; `onEk` goes before the price (the symbol, with or
// without a blank).
QString fiyatMetni(const Json &satir, const QString &onEk, const QString &birimAdi);
QString gecerlilikMetni(const Json &satir);
// The grey notes after the price: " (Satış)" or " (Alış)", a blank, " (KDV Dahil)" or
// " (KDV Hariç)", then " (" CYPHCODE ")" when the row has an authority code.
QString notlar(const Json &satir);
QString kosulMetni(const Json &satir);

// The block of a row, followed by a dark grey line; a tap runs `tiklandi` when given.
QWidget *blok(const Json &satir, const QString &onEk, const QString &birimAdi, std::function<void()> tiklandi = {});

} // namespace StokFiyatSatiri
