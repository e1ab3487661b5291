#pragma once
// The movement types a gas cylinder goes through, with their next stages per module
// (SONRAKI_ASAMA_JSON). A table only; rows are plain maps.
#include "classes/qevrecord.h"

class M_SBT_TUP_HAREKET : public QevRecord<M_SBT_TUP_HAREKET>
{
public:
    static constexpr bool hasWriter = false;
    static const RecordSchema &schema();
};
