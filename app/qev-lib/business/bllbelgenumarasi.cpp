#include "bllbelgenumarasi.h"

BllBelgeNumarasi::BllBelgeNumarasi() : BaseRepository("M_DOC_NUMBER") {}
