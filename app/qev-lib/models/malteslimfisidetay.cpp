/*
 * Holds one line of a delivery slip and works out its sums from its own parts. The caller fills in
 * Cins and the partial quantities, then calls toplamlariHesapla; setting a part later leaves the
 * sums as they were until the next call.
 */
#include "malteslimfisidetay.h"

const RecordSchema &MalTeslimFisiDetay::schema()
{
    static const RecordSchema s("MalTeslimFisiDetay", {
        RecordColumn::field("TupStokAdi",    FieldKind::Text, ""),
        RecordColumn::field("TupStokKodu",   FieldKind::Text, ""),
        RecordColumn::field("GazStokAdi",    FieldKind::Text, ""),
        RecordColumn::field("TEGazBirimAdi", FieldKind::Text, ""),
        RecordColumn::field("TAGazBirimAdi", FieldKind::Text, ""),
        RecordColumn::field("BirimAdi",      FieldKind::Text, ""),
        RecordColumn::field("Cins",          FieldKind::Text, ""),
        RecordColumn::field("TESeriNoArray", FieldKind::List, Json::array()),
        RecordColumn::field("TASeriNoArray", FieldKind::List, Json::array()),
        RecordColumn::field("Miktar",        FieldKind::Real, 0.0),
        RecordColumn::field("GazMiktar",     FieldKind::Real, 0.0),
        RecordColumn::field("TEGazMiktar",   FieldKind::Real, 0.0),
        RecordColumn::field("TAGazMiktar",   FieldKind::Real, 0.0),
        RecordColumn::field("TATupMiktar",   FieldKind::Real, 0.0),
        RecordColumn::field("TADTupMiktar",  FieldKind::Real, 0.0),
        RecordColumn::field("TABTupMiktar",  FieldKind::Real, 0.0),
        RecordColumn::field("TETupMiktar",   FieldKind::Real, 0.0),
        RecordColumn::field("TEDTupMiktar",  FieldKind::Real, 0.0),
        RecordColumn::field("TEBTupMiktar",  FieldKind::Real, 0.0),
    }, {.hasTable = false});
    return s;
}

void MalTeslimFisiDetay::toplamlariHesapla()
{
    // A part without a value counts as 0, so a sum always comes out as a number.
    auto real = [this](const char *name) { return getReal(name).value_or(0.0); };
    set("GazMiktar", real("TEGazMiktar") + real("TAGazMiktar"));
    // Other kinds, or a detail without Cins, keep the Miktar and cylinder totals the caller set.
    // For TUP the order counts, because Miktar reads back the two totals set just before it: with
    // TABTupMiktar 2, TADTupMiktar 1 and TEDTupMiktar 4, they become 3 and 4, and Miktar 7.
    if (getText("Cins").value_or(std::string()) != "TUP")
        return;
    set("TATupMiktar", real("TABTupMiktar") + real("TADTupMiktar"));
    set("TETupMiktar", real("TEBTupMiktar") + real("TEDTupMiktar"));
    set("Miktar", real("TETupMiktar") + real("TATupMiktar"));
}
