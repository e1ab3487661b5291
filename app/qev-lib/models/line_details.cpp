/*
 * Holds a document's totals as schema fields and its lines and header as record members, and
 * writes both as one map. Amounts are summed with ekle, and basligaYaz then copies the finished
 * totals into a slip's header. The two writers, toJson and jsonMetni, put the member records at
 * the places the schema keeps for them, so a new record-valued key needs handling in both.
 */
#include "line_details.h"

#include "classes/qevkayityazici.h"

const RecordSchema &LINE_DETAILS::schema()
{
    // The record-valued keys stand here for their place in the map; toJson writes the
    // records held in the members there.
    static const RecordSchema s("LINE_DETAILS", {
        RecordColumn::field("DETAYLAR",                   FieldKind::List, Json::array()),
        RecordColumn::field("TOPLAM",                     FieldKind::Real, 0.0),
        RecordColumn::field("ARA_TOPLAM",                 FieldKind::Real, 0.0),
        RecordColumn::field("GENEL_TOPLAM",               FieldKind::Real, 0.0),
        RecordColumn::field("TOPLAM_KDV",                 FieldKind::Real, 0.0),
        RecordColumn::field("TOPLAM_ISKONTO",             FieldKind::Real, 0.0),
        RecordColumn::field("KAMPANYASIZ_TOPLAM_ISKONTO", FieldKind::Real, 0.0),
        RecordColumn::field("TOPLAM_EK_VERGI",            FieldKind::Real, 0.0),
        RecordColumn::field("DOVIZ_GENEL_TOPLAM",         FieldKind::Real, 0.0),
        RecordColumn::field("TOPLAM_KDV_GROUP",           FieldKind::List, Json::array()),
        RecordColumn::field("ORDER_FICHE",                FieldKind::Any),
        RecordColumn::field("GIREN_DETAYLAR",             FieldKind::List, Json::array()),
        RecordColumn::field("TOPLAM_ALIS",                FieldKind::Real, 0.0),
        RecordColumn::field("ARA_TOPLAM_ALIS",            FieldKind::Real, 0.0),
        RecordColumn::field("GENEL_TOPLAM_ALIS",          FieldKind::Real, 0.0),
        RecordColumn::field("TOPLAM_KDV_ALIS",            FieldKind::Real, 0.0),
        RecordColumn::field("TOPLAM_ISKONTO_ALIS",        FieldKind::Real, 0.0),
        RecordColumn::field("TOPLAM_EK_VERGI_ALIS",       FieldKind::Real, 0.0),
        RecordColumn::field("DOVIZ_GENEL_TOPLAM_ALIS",    FieldKind::Real, 0.0),
        RecordColumn::field("TOPLAM_KDV_GROUP_ALIS",      FieldKind::List, Json::array()),
        RecordColumn::field("CIKAN_DETAYLAR",             FieldKind::List, Json::array()),
        RecordColumn::field("TOPLAM_SATIS",               FieldKind::Real, 0.0),
        RecordColumn::field("ARA_TOPLAM_SATIS",           FieldKind::Real, 0.0),
        RecordColumn::field("GENEL_TOPLAM_SATIS",         FieldKind::Real, 0.0),
        RecordColumn::field("TOPLAM_KDV_SATIS",           FieldKind::Real, 0.0),
        RecordColumn::field("TOPLAM_ISKONTO_SATIS",       FieldKind::Real, 0.0),
        RecordColumn::field("TOPLAM_EK_VERGI_SATIS",      FieldKind::Real, 0.0),
        RecordColumn::field("DOVIZ_GENEL_TOPLAM_SATIS",   FieldKind::Real, 0.0),
        RecordColumn::field("TOPLAM_KDV_GROUP_SATIS",     FieldKind::List, Json::array()),
    }, {.hasTable = false});
    return s;
}

// An unset total counts as 0, so the first amount starts the sum: with TOPLAM at 100, adding 20
// stores 120. Nothing is rounded here.
void LINE_DETAILS::ekle(std::string_view alan, double tutar)
{
    set(alan, getReal(alan).value_or(0) + tutar);
}

// Overwrites the header's values instead of adding to them, so a second call with the same totals
// changes nothing, but amounts added with ekle afterwards need another call. The totals ending in
// _ALIS and _SATIS are not copied. A GENEL_TOPLAM of 108 lands in both NETTOTAL and TRNET.
void LINE_DETAILS::basligaYaz(M_ORDER_FICHE &b) const
{
    b.set("TOTALDISCOUNTS", tutar("TOPLAM_ISKONTO"));
    b.set("TOTALDISCOUNTED", tutar("ARA_TOPLAM"));
    b.set("TOTALVAT", tutar("TOPLAM_KDV"));
    b.set("GROSSTOTAL", tutar("TOPLAM"));
    b.set("TOTALADDTAX", tutar("TOPLAM_EK_VERGI"));
    b.set("NETTOTAL", tutar("GENEL_TOPLAM"));
    b.set("TRNET", tutar("GENEL_TOPLAM"));
}

Json LINE_DETAILS::satirlarJson(std::span<const M_ORDER_LINE> lines)
{
    Json list = Json::array();
    // The array inside the Json value is taken by reference because reserve belongs to the array
    // type; list must already be an array or get_ref throws. With no lines the result is [].
    auto &arr = list.get_ref<Json::array_t &>();
    arr.reserve(lines.size());
    for (const M_ORDER_LINE &l : lines)
        arr.push_back(l.toJson());
    return list;
}

// The schema fields are written first, then the four record-valued keys are replaced from the
// members. A value set under one of those keys through the record's fields therefore does not
// reach the output.
Json LINE_DETAILS::toJson() const
{
    Json out = writeJson();
    out["DETAYLAR"] = satirlarJson(DETAYLAR);
    out["ORDER_FICHE"] = ORDER_FICHE ? ORDER_FICHE->toJson() : Json();
    out["GIREN_DETAYLAR"] = satirlarJson(GIREN_DETAYLAR);
    out["CIKAN_DETAYLAR"] = satirlarJson(CIKAN_DETAYLAR);
    return out;
}

std::string LINE_DETAILS::jsonMetni() const
{
    std::string out;
    // The comma goes before each line but the first, so no lines give [] and two give [a,b].
    const auto satirlar = [&out](const std::vector<M_ORDER_LINE> &lines) {
        out += '[';
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i)
                out += ',';
            QevKayitYazici::yaz(lines[i], out);
        }
        out += ']';
    };
    // The callback answers true when it has appended the value of that key itself, and false to
    // leave the field to the writer. Each true branch must append exactly one JSON value, or the
    // text stops being valid JSON.
    QevKayitYazici::yaz(*this, out, [&](std::string_view alan, std::string &) {
        if (alan == "DETAYLAR")
            satirlar(DETAYLAR);
        else if (alan == "GIREN_DETAYLAR")
            satirlar(GIREN_DETAYLAR);
        else if (alan == "CIKAN_DETAYLAR")
            satirlar(CIKAN_DETAYLAR);
        else if (alan == "ORDER_FICHE" && ORDER_FICHE)
            QevKayitYazici::yaz(*ORDER_FICHE, out);
        else if (alan == "ORDER_FICHE")
            out += "null";
        else
            return false;
        return true;
    });
    return out;
}
