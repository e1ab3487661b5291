#pragma once
// One picture of an item, a customer or a category (IMAGE_TYPE 1, 2, 3). The writer also
// gives DETAYLAR_JSON, which has no column: a stored map drops it.
#include "classes/qevrecord.h"

class M_IMAGE : public QevRecord<M_IMAGE>
{
public:
    static const RecordSchema &schema();
};
