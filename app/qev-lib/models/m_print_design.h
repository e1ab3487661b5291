#pragma once
// All print designs, one JSON text in one row.
#include "classes/qevrecord.h"

class M_PRINT_DESIGN : public QevRecord<M_PRINT_DESIGN>
{
public:
    static const RecordSchema &schema();
};
