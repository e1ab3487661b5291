#include "odemelistesi.h"

const RecordSchema &OdemeListesi::schema()
{
    // BANKA_HESAP stands here for its place in the map; toJson writes the record held in
    // the member there.
    static const RecordSchema s("OdemeListesi", {
        RecordColumn::field("ISLEM_TIPI",         FieldKind::Integer, 1),
        RecordColumn::field("TAHSILAT_ODEME_TIP", FieldKind::Integer, 1),
        RecordColumn::field("BANKA_HESAP",        FieldKind::Any),
        RecordColumn::field("VERILEN_TUTAR",      FieldKind::Real, 0.0),
        RecordColumn::field("KASA_ID",            FieldKind::Integer),
    }, {.hasTable = false});
    return s;
}

Json OdemeListesi::toJson() const
{
    Json out = writeJson();
    out["BANKA_HESAP"] = BANKA_HESAP ? BANKA_HESAP->toJson() : Json();
    return out;
}
