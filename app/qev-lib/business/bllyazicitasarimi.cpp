#include "bllyazicitasarimi.h"

BllYaziciTasarimi::BllYaziciTasarimi() : BaseRepository("M_PRINT_DESIGN") {}
