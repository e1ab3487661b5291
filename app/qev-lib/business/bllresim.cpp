#include "bllresim.h"

BllResim::BllResim() : BaseRepository("M_IMAGE") {}
