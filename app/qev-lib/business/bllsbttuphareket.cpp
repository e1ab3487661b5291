#include "bllsbttuphareket.h"

BllSbtTupHareket::BllSbtTupHareket() : BaseRepository("M_SBT_TUP_HAREKET") {}
