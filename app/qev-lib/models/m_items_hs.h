#pragma once
// The quick-sale item list: the table M_VW_ITEMS_HS_TEMP, a copy of the quick-sale view
// with one row per item and unit (its key is PK_ID_TEMP; PK_ID is a plain column).
// No fields and no JSON form: rows are maps.
#include "classes/qevrecord.h"

class M_ITEMS_HS : public QevRecord<M_ITEMS_HS>
{
public:
    static constexpr bool hasWriter = false;
    static const RecordSchema &schema();
};
