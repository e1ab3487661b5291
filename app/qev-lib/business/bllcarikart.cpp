#include "bllcarikart.h"

BllCariKart::BllCariKart() : BaseRepository("M_CLCARD") {}
