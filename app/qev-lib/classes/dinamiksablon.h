#pragma once
// The message-template filler: turns a notification or SMS template into the text that
// goes out, filled from a local document, collection or payment and its customer.
//
// A template is plain text with placeholders, each a name between two "#" signs. It is
// split at "*-*": the first part is the message; the second, when there is one, is the
// block repeated for each document line; further parts are ignored. Placeholders that
// the filler does not know stay in the text, so callers may fill their own afterwards.
//
// What is filled here:
//   - the record placeholders (firm, date and time, amounts, balances, slip number, kind
//     names, the record's customer fields, the signed-in user, the due date) when the
//     record exists;
//   - the customer card placeholders when a customer card is found.
// The document-line block, the line totals and the VAT groups ("#kalemler#",
// "#Toplam#", "#KdvToplam18#", ...) and "#OncekiBakiye#", which needs the document's
// priced total, are not filled yet: they stay in the text as written.
//
// The result is {"mesaj": the filled message, "telefon": the customer's TELNRS1 without
// one leading "0", "mail": the customer's EMAILADDR}; both are empty without a customer.
#include "business/bllcarikart.h"
#include "business/view/bllviewsiparisbaslik.h"
#include "business/view/bllviewtahsilat.h"
#include "qevjson.h"
#include "qevlocalstorage.h"
#include "ortak.h"

#include <QString>
#include <optional>
#include <qcorotask.h>

struct DinamikSablonArgs
{
    qint64 belgeID = -1; // PK_ID of the document header, or of the collection row
    qint64 cariID = -1;  // the customer when the record names none
    qint64 modul = -1;   // 4 collection, 5 payment: the record is a collection row
};

class DinamikSablon
{
public:
    DinamikSablon();

    using Args = DinamikSablonArgs;
    // Nothing (the reason in the debug log) when the record can not be read, has
    // neither `FICHENO` nor `FICHE_NO`, or its due date is not a date.
    QCoro::Task<std::optional<Json>> sablonHazirla(QString sablon, Args args = {});

    // The Turkish letters in their Latin look-alikes when the device setting
    // `PRINTER_TYPE` is 0 (printers without the Turkish code page); otherwise the text
    // unchanged.
    static QString harfKatla(const QString &text);

private:
    BllViewSiparisBaslik m_belgeler;
    BllCariKart m_cariKart;
    BllViewTahsilat m_tahsilatlar;
    QevLocalStorage m_localStorage;
    Ortak m_ortak;
};
