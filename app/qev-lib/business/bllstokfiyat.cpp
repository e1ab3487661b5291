#include "bllstokfiyat.h"

BllStokFiyat::BllStokFiyat() : BaseRepository("M_ITEM_PRICE_LIST") {}
