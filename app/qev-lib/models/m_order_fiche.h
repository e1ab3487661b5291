#pragma once
// The header of every document: orders, invoices, dispatch notes, quotes, stock slips and
// warehouse transfers, told apart by `M_TYPE` and the ERP transaction code `TRCODE`.
// Its lines are the M_ORDER_LINE rows whose ORDFICHEREF is the header's PK_ID.
//
// A new header is waiting to be sent (IS_SYNC 0), dated now and has a fresh GUID, by which
// the server knows the document. `GENEL_TOPLAM` is carried in the JSON form only: the
// table has no such column, so storing a header drops it.
#include "classes/qevrecord.h"

class M_ORDER_FICHE : public QevRecord<M_ORDER_FICHE>
{
public:
    static constexpr bool hasReader = true;
    static const RecordSchema &schema();

    // One document as it goes to the server: the header map under ORDER_FICHE and the
    // list of its line maps under ORDER_DETAILS. The document upload passes the stored
    // rows as they are; the warehouse transfer and the campaign engine the records' maps.
    static Json gonderimBelgesi(Json fiche, Json satirlar);
    // The same as JSON text, from the lines' JSON text (a list of tens of thousands of
    // lines is written straight from the database).
    static std::string gonderimBelgesiMetni(const Json &fiche, std::string_view satirlarJson);

    // A new random document identity: lower-case RFC 4122 text, 36 characters.
    static std::string yeniGuid();
};
