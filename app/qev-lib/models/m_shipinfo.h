#pragma once
// A shipping address of a customer (the ERP's ship-info card). Its JSON map is also the
// "adresJson" with which an address is added or updated on the server.
#include "classes/qevrecord.h"

class M_SHIPINFO : public QevRecord<M_SHIPINFO>
{
public:
    static constexpr bool hasReader = true;
    static const RecordSchema &schema();
};
