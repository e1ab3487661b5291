#include "bllsiparisbaslik.h"

BllSiparisBaslik::BllSiparisBaslik() : BaseRepository("M_ORDER_FICHE") {}
