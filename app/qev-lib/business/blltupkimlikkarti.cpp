#include "blltupkimlikkarti.h"

BllTupKimlikKarti::BllTupKimlikKarti() : BaseRepository("M_TUP_KIMLIK_KARTI") {}
