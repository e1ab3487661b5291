#include "bllsevkadresleri.h"

BllSevkAdresleri::BllSevkAdresleri() : BaseRepository("M_SHIPINFO") {}
