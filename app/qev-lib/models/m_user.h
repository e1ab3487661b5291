#pragma once
// A user of the company (salesman, staff); also the signed-in user of the key-value store.
#include "classes/qevrecord.h"

class M_USER : public QevRecord<M_USER>
{
public:
    static constexpr bool hasReader = true;
    static const RecordSchema &schema();
};
