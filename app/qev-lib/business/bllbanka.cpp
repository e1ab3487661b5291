#include "bllbanka.h"

BllBanka::BllBanka() : BaseRepository("M_BANK") {}

BllBankaHesap &BllBanka::bankaHesap()
{
    static BllBankaHesap hesap;
    return hesap;
}
