#pragma once
// The company, mirroring the ERP firm card; the process-wide company is the first row.
#include "classes/qevrecord.h"

class M_FIRMA : public QevRecord<M_FIRMA>
{
public:
    static constexpr bool hasReader = true;
    static const RecordSchema &schema();
};
