#pragma once
// Visited route customers (rows are maps).
#include "classes/qevrecord.h"

class M_CLCARD_ROUTE_COMPLETE : public QevRecord<M_CLCARD_ROUTE_COMPLETE>
{
public:
    static constexpr bool hasWriter = false;
    static const RecordSchema &schema();
};
