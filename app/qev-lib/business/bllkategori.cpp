#include "bllkategori.h"

BllKategori::BllKategori() : BaseRepository("M_KATEGORI") {}
