#pragma once
// One document line: the lines of stored documents (ORDFICHEREF = the header's PK_ID) and
// the working lists under fixed negative numbers (-1 the document being edited, per
// customer and parked sale; -99 warehouse transfer, controlled stock slip and request
// fulfilment; -98 stock slips; -75 cylinder inspection; -70 cylinder counting).
//
// The nine computed totals (GENEL_TOPLAM, ISKONTO_SATIRI, TOPLAM_ISKONTO, ARA_TOPLAM and
// the SATIR_* amounts) are fields only: a line read from the table has them empty until
// the line totals fill them. FACTORYNR is a column that the record does not carry, and
// EFFECTKDV is an integer column held as a real. The item name is read by name
// (get("STOCK_NAME")) wherever a line is held without its type.
#include "classes/qevrecord.h"

class M_ORDER_LINE : public QevRecord<M_ORDER_LINE>
{
public:
    static constexpr bool hasReader = true;
    static const RecordSchema &schema();
};
