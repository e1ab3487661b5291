#include "bllmiktarbirimdetay.h"

BllMiktarBirimDetay::BllMiktarBirimDetay() : BaseRepository("M_UNITSETL") {}
