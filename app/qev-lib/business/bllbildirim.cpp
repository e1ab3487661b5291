#include "bllbildirim.h"

BllBildirim::BllBildirim() : BaseRepository("M_BILDIRIM") {}
