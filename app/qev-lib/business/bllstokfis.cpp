#include "bllstokfis.h"

BllStokFis::BllStokFis() : BaseRepository("M_ORDER_FICHE") {}
