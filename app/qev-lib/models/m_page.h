#pragma once
// The pages the user may open with their rights, one JSON text in one row.
#include "classes/qevrecord.h"

class M_PAGE : public QevRecord<M_PAGE>
{
public:
    static const RecordSchema &schema();
};
