#include "bllclientgeopos.h"

BllClientGeoPos::BllClientGeoPos() : BaseRepository("M_CLIENT_GEOPOS") {}
