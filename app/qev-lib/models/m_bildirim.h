#pragma once
// The notification templates of the current user: a table only, rows are plain maps.
// It has no PK_ID: rows are told apart by the implicit row id.
#include "classes/qevrecord.h"

class M_BILDIRIM : public QevRecord<M_BILDIRIM>
{
public:
    static constexpr bool hasWriter = false;
    static const RecordSchema &schema();
};
