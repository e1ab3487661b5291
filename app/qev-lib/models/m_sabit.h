#pragma once
// The ERP constant lists, one row per list kind TYPE (1 to 8) holding the list as JSON
// text in JSON_OBJECT. A table only, rows are plain maps; no PK_ID. M_SABIT_MODEL decodes it.
#include "classes/qevrecord.h"

class M_SABIT : public QevRecord<M_SABIT>
{
public:
    static constexpr bool hasWriter = false;
    static const RecordSchema &schema();
};
