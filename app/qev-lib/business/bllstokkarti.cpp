#include "bllstokkarti.h"

BllStokKarti::BllStokKarti() : BaseRepository("M_ITEMS") {}
