#pragma once
// One unit of one item: its unit line, conversion factors, barcode and measures.
// Rows are read back as maps; the record only writes.
#include "classes/qevrecord.h"

class M_ITEM_UNIT : public QevRecord<M_ITEM_UNIT>
{
public:
    static const RecordSchema &schema();
};
