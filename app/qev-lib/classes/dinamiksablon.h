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
//     names, the record's customer fields, the signed-in user, the due date, the balance
//     before the document) when the record exists;
//   - for a document with lines: the line block once per line ("#kalemler#"), the VAT
//     groups ("#KdvToplam18#", "#KdvMatrah18#"), the totals, the weight, the number of
//     lines and the quantity total, and "0" for the usual VAT placeholders no group
//     filled; a collection or payment (modules 4 and 5) has no lines;
//   - the customer card placeholders when a customer card is found.
// A record without a slip number fills it as the empty text, and a due date that is no
// date counts as missing (so "01.01.2000" without any): the message still goes out.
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
    // Nothing (the reason in the debug log) when the record or its lines can not be read.
    QCoro::Task<std::optional<Json>> sablonHazirla(QString sablon, Args args = {});

private:
    BllViewSiparisBaslik m_belgeler;
    BllCariKart m_cariKart;
    BllViewTahsilat m_tahsilatlar;
    QevLocalStorage m_localStorage;
    Ortak m_ortak;
};
