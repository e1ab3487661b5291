#include "blldinamiksayfa.h"

BllDinamikSayfa::BllDinamikSayfa() : BaseRepository("M_DYN_PAGE") {}
