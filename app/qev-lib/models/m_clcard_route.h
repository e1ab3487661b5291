#pragma once
// The user's route entries as the server's route list gives them (rows are maps). The
// columns Subject, JsonData and ResourceID keep the server's mixed case.
#include "classes/qevrecord.h"

class M_CLCARD_ROUTE : public QevRecord<M_CLCARD_ROUTE>
{
public:
    static constexpr bool hasWriter = false;
    static const RecordSchema &schema();
};
