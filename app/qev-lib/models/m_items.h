#pragma once
// An item card of the ERP: codes, names, stock figures, VAT and unit set.
// The writer's order differs from the table's (CYPHCODE, SPECODE5 and B2CCODE move).
#include "classes/qevrecord.h"

class M_ITEMS : public QevRecord<M_ITEMS>
{
public:
    static constexpr bool hasReader = true;
    static const RecordSchema &schema();
};
