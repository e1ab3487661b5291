#include "bllrememberacc.h"

BllRememberAcc::BllRememberAcc() : BaseRepository("M_REMEMBER_ACC") {}
