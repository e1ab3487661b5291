#include "bllservisbilgisi.h"

BllServisBilgisi::BllServisBilgisi() : BaseRepository("M_SERVICE_INFO") {}
