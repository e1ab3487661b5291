#pragma once
// The device settings, one JSON text in one row (callers encode and decode it).
#include "classes/qevrecord.h"

class M_SETTINGS : public QevRecord<M_SETTINGS>
{
public:
    static const RecordSchema &schema();
};
