#include "bllsayfa.h"

BllSayfa::BllSayfa() : BaseRepository("M_PAGE") {}
