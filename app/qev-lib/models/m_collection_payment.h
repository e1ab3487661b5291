#pragma once
// One collection from, or payment to, a customer, kept until it is sent. Rows are read
// as maps; the record only writes.
#include "classes/qevrecord.h"

class M_COLLECTION_PAYMENT : public QevRecord<M_COLLECTION_PAYMENT>
{
public:
    static const RecordSchema &schema();
};
