#pragma once
// The remembered sign-in (at most one row).
#include "classes/qevrecord.h"

class M_REMEMBER_ACC : public QevRecord<M_REMEMBER_ACC>
{
public:
    static const RecordSchema &schema();
};
