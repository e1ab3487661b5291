#pragma once
// The system settings, one JSON text in one row (the same ten keys as M_SETTINGS).
#include "classes/qevrecord.h"

class M_SETTINGS_SISTEM : public QevRecord<M_SETTINGS_SISTEM>
{
public:
    static const RecordSchema &schema();
};
