/*
 * Converts a payment part to and from JSON, with its bank account kept in a member outside the
 * record's own fields. Both directions let the general record code run first and then handle
 * BANKA_HESAP themselves.
 */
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
    // Overwrites the placeholder value under the existing key.
    out["BANKA_HESAP"] = BANKA_HESAP ? BANKA_HESAP->toJson() : Json();
    return out;
}

RecordRead<OdemeListesi> OdemeListesi::fromJson(const Json &map)
{
    RecordRead<OdemeListesi> p = QevRecord<OdemeListesi>::fromJson(map);
    if (!p)
        return p;
    const auto banka = map.is_object() ? map.find("BANKA_HESAP") : map.end();
    // A new part already holds a bank account, so the member must be emptied here; a missing key
    // is treated like null.
    if (!map.is_object() || banka == map.end() || banka->is_null()) {
        p->BANKA_HESAP.reset();
        return p;
    }
    RecordRead<M_BANK_ACC> hesap = M_BANK_ACC::fromJson(*banka);
    // An account that cannot be read fails the whole part, with the account's own error.
    if (!hesap)
        return RecordRead<OdemeListesi>::failure(hesap.error());
    p->BANKA_HESAP = std::move(*hesap);
    return p;
}
