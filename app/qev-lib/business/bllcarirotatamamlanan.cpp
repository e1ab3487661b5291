/*
 * Binds the inherited repository operations to the table of completed visits.
 */
#include "bllcarirotatamamlanan.h"

BllCariRotaTamamlanan::BllCariRotaTamamlanan() : BaseRepository("M_CLCARD_ROUTE_COMPLETE") {}
