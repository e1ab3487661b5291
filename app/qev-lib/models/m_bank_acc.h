#pragma once
// A bank account of the ERP used for card payments (the download keeps the "POS" ones).
#include "classes/qevrecord.h"

class M_BANK_ACC : public QevRecord<M_BANK_ACC>
{
public:
    static constexpr bool hasReader = true;
    static const RecordSchema &schema();
};
