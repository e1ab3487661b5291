#pragma once
// One unit line of a unit set. The writer puts VOLUMEREF before AREAREF, the table the
// other way round. Rows are read back as maps; the record only writes.
#include "classes/qevrecord.h"

class M_UNITSETL : public QevRecord<M_UNITSETL>
{
public:
    static const RecordSchema &schema();
};
