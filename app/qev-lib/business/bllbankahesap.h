#pragma once
// The bank accounts of `M_BANK_ACC`.
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"

#include <optional>

class BllBankaHesap : public BaseRepository
{
public:
    BllBankaHesap();

    // The stored accounts that equal every entry of `entity` (all when none), at most the
    // row limit; when the signed-in user's permission tree lists account references
    // (`YETKI_ROOT` → `BELGE_YETKI` → `YETKILI_BANKA_HESAPLARI`), only those accounts.
    Rows yetkiliBankaHesaplari(const std::optional<Json> &entity = std::nullopt) const;

private:
    QevLocalStorage m_localStorage;
    Ortak m_ortak;
};
