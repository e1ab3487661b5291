#include "bllcarirota.h"

BllCariRota::BllCariRota() : BaseRepository("M_CLCARD_ROUTE") {}
