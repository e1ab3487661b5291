#pragma once
// A position stamp of the device: a recorded position (KONUM_TURU 1), or the newest
// position copied for a confirmed document or a saved collection or payment.
// Written as a new row from toJson(); read back, copied and uploaded as row maps.
#include "classes/qevrecord.h"

class M_CLIENT_GEOPOS : public QevRecord<M_CLIENT_GEOPOS>
{
public:
    static const RecordSchema &schema();

    // KONUM_TURU of a position recorded from the device.
    static constexpr int cihazKonumTuru = 1;
    // KONUM_TURU of a document stamp: module type M_TYPE (1 order, 2 invoice, 3 dispatch
    // note) and the ERP transaction code; 1 for any other pair.
    static int belgeKonumTuru(qint64 mType, qint64 trCode);
    // KONUM_TURU of a collection (CP_TYPE 1) or payment (CP_TYPE 2) stamp by its kind of
    // means M_TYPE (1 cash, 2 cheque, 3 promissory note, 4 credit card); 1 for any other.
    static int tahsilatKonumTuru(qint64 cpType, qint64 mType);
};
