#include "bllsiparisdetay.h"

BllSiparisDetay::BllSiparisDetay() : BaseRepository("M_ORDER_LINE") {}
