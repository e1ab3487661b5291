#pragma once
// The totals of a document's lines, as the line totals compute them from the line amount
// formula; the editor, the point of sale, the document details and the print output show
// them, and the point of sale sends the whole map, as JSON text, to the customer display.
// Written only (no reader, no table).
//
// The real totals and the VAT groups (lists of {KDV_ORANI, TOPLAM_KDV}) are fields of the
// record; the lines and the header are records held here and written in their own JSON
// form at their place in the map.
#include "classes/qevrecord.h"
#include "m_order_fiche.h"
#include "m_order_line.h"

#include <optional>
#include <span>
#include <vector>

class LINE_DETAILS : public QevRecord<LINE_DETAILS>
{
public:
    static const RecordSchema &schema();

    std::vector<M_ORDER_LINE> DETAYLAR;       // the lines, each with its amounts filled in
    std::vector<M_ORDER_LINE> GIREN_DETAYLAR; // cylinder slips: incoming lines
    std::vector<M_ORDER_LINE> CIKAN_DETAYLAR; // cylinder slips: outgoing lines
    std::optional<M_ORDER_FICHE> ORDER_FICHE; // no operation fills it

    // Adds an amount to one of the real totals.
    void ekle(std::string_view alan, double tutar);
    double tutar(std::string_view alan) const { return getReal(alan).value_or(0); }
    // Writes the totals into a slip's header: TOTALDISCOUNTS, TOTALDISCOUNTED, TOTALVAT,
    // GROSSTOTAL, TOTALADDTAX from TOPLAM_ISKONTO, ARA_TOPLAM, TOPLAM_KDV, TOPLAM,
    // TOPLAM_EK_VERGI, and NETTOTAL and TRNET from GENEL_TOPLAM.
    void basligaYaz(M_ORDER_FICHE &baslik) const;

    Json toJson() const;
    // Lines as the list of their JSON forms (the form `toJson` gives them).
    static Json satirlarJson(std::span<const M_ORDER_LINE> lines);
    // The text of `toJson().dump()`, written straight from the records (the point of sale
    // sends it to the customer display on every change).
    std::string jsonMetni() const;
};
