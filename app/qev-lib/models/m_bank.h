#pragma once
// A bank of the ERP. The class has no fields and no JSON form: only its table.
#include "classes/qevrecord.h"

class M_BANK : public QevRecord<M_BANK>
{
public:
    static constexpr bool hasWriter = false;
    static const RecordSchema &schema();
};
