#include "blldepo.h"

BllDepo::BllDepo() : BaseRepository("M_WAREHOUSE") {}
