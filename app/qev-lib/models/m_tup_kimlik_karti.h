#pragma once
// The identity card of one gas cylinder: serial numbers, test data, owner, item and its
// present state (the movement type of its last movement and where that left it).
// EKLENEMEME_NEDEN_ID and SECILME_DURUMU are screen fields with no column; the table's
// DETAYLARI_GOSTER has no field. IS_SYNC: 0 made here and not yet sent, 1 known to the server.
#include "classes/qevrecord.h"

class M_TUP_KIMLIK_KARTI : public QevRecord<M_TUP_KIMLIK_KARTI>
{
public:
    static constexpr bool hasReader = true;
    static const RecordSchema &schema();
};
