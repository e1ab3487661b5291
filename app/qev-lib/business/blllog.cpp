#include "blllog.h"

BllLog::BllLog() : BaseRepository("M_LOG") {}
