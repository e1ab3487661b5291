#pragma once
// One price-list row of an item: price, unit, currency, validity, customer and condition.
// A new record dates its validity from now to now and has ODEME_PLANI ""; none of these
// defaults survives a read.
#include "classes/qevrecord.h"

class M_ITEM_PRICE_LIST : public QevRecord<M_ITEM_PRICE_LIST>
{
public:
    static constexpr bool hasReader = true;
    static const RecordSchema &schema();
};
