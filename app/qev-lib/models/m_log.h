#pragma once
// The action log: a deleted document line (LOG_TURU 0) or a completed route visit (LOG_TURU 2).
#include "classes/qevrecord.h"

class M_LOG : public QevRecord<M_LOG>
{
public:
    static const RecordSchema &schema();
};
