#pragma once
// The dynamic pages: a table only, its rows are plain maps.
#include "classes/qevrecord.h"

class M_DYN_PAGE : public QevRecord<M_DYN_PAGE>
{
public:
    static constexpr bool hasWriter = false;
    static const RecordSchema &schema();
};
