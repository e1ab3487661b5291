#pragma once
// A REST server address; its column names keep their mixed case.
#include "classes/qevrecord.h"

class M_SERVICE_INFO : public QevRecord<M_SERVICE_INFO>
{
public:
    static constexpr bool hasReader = true;
    static const RecordSchema &schema();
};
