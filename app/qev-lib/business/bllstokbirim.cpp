/*
 * Ties the general repository operations to one table, adding nothing else.
 */
#include "bllstokbirim.h"

BllStokBirim::BllStokBirim() : BaseRepository("M_ITEM_UNIT") {}
