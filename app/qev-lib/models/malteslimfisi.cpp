/*
 * Collects the details of one delivery in a slip and derives the header totals from them. Details
 * are appended first through detayEkle, which leaves the totals alone; toplamlariHesapla then has
 * to run to bring the header in line. Both work on the Detaylar list held in the record, and the
 * slip has neither a table nor a catalog entry.
 */
#include "malteslimfisi.h"

#include "classes/qevrecordcatalog.h"

namespace {
// A new empty customer card, found by its table name.
Json bosCariKart()
{
    // The lookup can answer null; the slip then starts with an empty map, so CariKart is a map in
    // either case.
    const RecordSchema *card = RecordCatalog::find("M_CLCARD");
    return card ? Record(*card).writeJson() : Json::object();
}
} // namespace

const RecordSchema &MalTeslimFisi::schema()
{
    static const RecordSchema s("MalTeslimFisi", {
        RecordColumn::field("Tarih",         FieldKind::DateTime),
        RecordColumn::field("FisNo",         FieldKind::Text, ""),
        RecordColumn::field("CariKart",      FieldKind::Map,  Default::make(bosCariKart)),
        RecordColumn::field("TEGazMiktar",   FieldKind::Real, 0.0),
        RecordColumn::field("TAGazMiktar",   FieldKind::Real, 0.0),
        RecordColumn::field("TASeriNoArray", FieldKind::List, Json::array()),
        RecordColumn::field("TATupMiktar",   FieldKind::Real, 0.0),
        RecordColumn::field("TADTupMiktar",  FieldKind::Real, 0.0),
        RecordColumn::field("TABTupMiktar",  FieldKind::Real, 0.0),
        RecordColumn::field("TESeriNoArray", FieldKind::List, Json::array()),
        RecordColumn::field("TETupMiktar",   FieldKind::Real, 0.0),
        RecordColumn::field("TEDTupMiktar",  FieldKind::Real, 0.0),
        RecordColumn::field("TEBTupMiktar",  FieldKind::Real, 0.0),
        RecordColumn::field("CikisAmbari",   FieldKind::Text, ""),
        RecordColumn::field("GirisAmbari",   FieldKind::Text, ""),
        RecordColumn::field("Detaylar",      FieldKind::List, Json::array()),
    }, {.hasTable = false});
    return s;
}

// Stores the card as it is written at this moment; later changes to the card do not reach the
// slip.
void MalTeslimFisi::setCariKart(const Record &card) { set("CariKart", card.writeJson()); }

void MalTeslimFisi::detayEkle(const MalTeslimFisiDetay &detay)
{
    // Appends to a copy and sets the whole list back. A value that is not a list is dropped for a
    // new one, since push_back fails on text or numbers.
    Json detaylar = get("Detaylar").is_array() ? get("Detaylar") : Json::array();
    detaylar.push_back(detay.toJson());
    set("Detaylar", detaylar);
}

void MalTeslimFisi::toplamlariHesapla()
{
    // The positions matter: the two cylinder totals below add up entries 2 and 3, and 4 and 5, so
    // reordering these names would mix up the sums.
    static const char *const kToplamlar[] = {"TEGazMiktar", "TAGazMiktar", "TADTupMiktar",
                                             "TABTupMiktar", "TEDTupMiktar", "TEBTupMiktar"};
    double toplam[6] = {};
    Json te = Json::array(), ta = Json::array();
    const Json &detaylar = get("Detaylar");
    if (detaylar.is_array()) {
        for (const Json &d : detaylar) {
            if (!d.is_object())
                continue;
            for (int i = 0; i < 6; ++i) {
                // A missing or non-numeric part counts as 0. Only the parts are read, not the
                // detail's own TATupMiktar or TETupMiktar, so the header does not depend on those
                // being up to date.
                auto it = d.find(kToplamlar[i]);
                if (it != d.end() && it->is_number())
                    toplam[i] += it->get<double>();
            }
            // Serial numbers are joined as they come; one that stands in two details appears
            // twice.
            for (auto [key, into] : {std::pair{"TESeriNoArray", &te}, std::pair{"TASeriNoArray", &ta}}) {
                auto it = d.find(key);
                if (it != d.end() && it->is_array())
                    into->insert(into->end(), it->begin(), it->end());
            }
        }
    }
    // Totals are replaced, not added to, so a second run gives the same result and an empty list
    // gives zeros. With TABTupMiktar 2 and 3 and TADTupMiktar 1 and 0 in two details, the sums are
    // 5 and 1 and TATupMiktar becomes 6.
    for (int i = 0; i < 6; ++i)
        set(kToplamlar[i], toplam[i]);
    set("TATupMiktar", toplam[3] + toplam[2]);
    set("TETupMiktar", toplam[5] + toplam[4]);
    set("TESeriNoArray", te);
    set("TASeriNoArray", ta);
}
