#include "bllsistemayarlari.h"

BllSistemAyarlari::BllSistemAyarlari() : BaseRepository("M_SETTINGS_SISTEM") {}
