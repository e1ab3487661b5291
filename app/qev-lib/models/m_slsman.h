#pragma once
// The salesmen of the ERP: a table only, rows are plain maps. DEFINITION_ is cipher text
// when the setting SIFRELEME_KULLAN is on.
#include "classes/qevrecord.h"

class M_SLSMAN : public QevRecord<M_SLSMAN>
{
public:
    static constexpr bool hasWriter = false;
    static const RecordSchema &schema();
};
