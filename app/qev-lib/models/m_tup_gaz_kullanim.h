#pragma once
// Which gas, in which unit and quantity, fills a cylinder item (TUP_ the cylinder item and
// unit, GAZ_ the gas item and unit). A table only; rows are plain maps.
#include "classes/qevrecord.h"

class M_TUP_GAZ_KULLANIM : public QevRecord<M_TUP_GAZ_KULLANIM>
{
public:
    static constexpr bool hasWriter = false;
    static const RecordSchema &schema();
};
