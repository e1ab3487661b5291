#pragma once
// The warehouses of the ERP (and the gas tanks of the cylinder module): a table only,
// rows are plain maps.
#include "classes/qevrecord.h"

class M_WAREHOUSE : public QevRecord<M_WAREHOUSE>
{
public:
    static constexpr bool hasWriter = false;
    static const RecordSchema &schema();
};
