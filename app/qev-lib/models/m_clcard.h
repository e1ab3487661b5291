#pragma once
// The customer card: the ERP's client card with the debt and balance columns that come
// with the server's customer rows (`ENESKIBORC`, `PAYTOTAL`, `DOVIZLI_BAKIYE`). Every
// document, collection, position stamp, route and visit refers to it by `LOGICALREF`.
//
// The table has one column the record lacks: `CLCARD_LOCATION`, the customer's position
// ("latitude#longitude"), read and set on the row map. Writing a card back after a local
// change (a balance, say) goes through BaseRepository::updateOwnColumns keyed on
// `LOGICALREF`, so the stored position stays; a whole-row "replace into" would empty it.
//
// The record neither enciphers nor deciphers: with the system setting `SIFRELEME_KULLAN`
// the text columns of names, numbers and addresses (and the position) hold cipher text
// as the server sent them.
#include "classes/qevrecord.h"

class M_CLCARD : public QevRecord<M_CLCARD>
{
public:
    static constexpr bool hasReader = true;
    static const RecordSchema &schema();

    // A card from a table row or a decoded JSON object. `LOGICALREF` must be an integer:
    // a map without it (or with null or another kind) is refused like any other wrong kind.
    static RecordRead<M_CLCARD> fromJson(const Json &map);
};
