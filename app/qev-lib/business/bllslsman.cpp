#include "bllslsman.h"

BllSlsman::BllSlsman() : BaseRepository("M_SLSMAN") {}
