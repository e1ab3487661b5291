#include "bllsabit.h"

BllSabit::BllSabit() : BaseRepository("M_SABIT") {}
