#include "blltupgazkullanim.h"

BllTupGazKullanim::BllTupGazKullanim() : BaseRepository("M_TUP_GAZ_KULLANIM") {}
