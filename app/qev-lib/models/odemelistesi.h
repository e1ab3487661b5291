#pragma once
// One payment part of a retail sale at the point of sale: cash into a cash box (kind 1)
// or a card payment to a bank account (kind 4). The list of parts goes to the cash
// register with the print message, and a sale that waits for the register keeps its
// parts on its held-sale row until it is stored. No table.
//
// A new part is cash (ISLEM_TIPI 1), holds a new bank-account record and no cash box;
// BANKA_HESAP may also be emptied (std::nullopt), which is written as null.
#include "classes/qevrecord.h"
#include "m_bank_acc.h"

#include <optional>

class OdemeListesi : public QevRecord<OdemeListesi>
{
public:
    static constexpr bool hasReader = true;
    static const RecordSchema &schema();

    std::optional<M_BANK_ACC> BANKA_HESAP = M_BANK_ACC();

    Json toJson() const;
    // A part as `toJson` wrote it, its bank account (null: none) read into the member.
    static RecordRead<OdemeListesi> fromJson(const Json &map);
};
