#include "bllbankahesap.h"

BllBankaHesap::BllBankaHesap() : BaseRepository("M_BANK_ACC") {}
