/*
 * Binds the repository to its table; the base class does the rest.
 */
#include "bllrestlog.h"

BllRestLog::BllRestLog() : BaseRepository("M_REST_LOG") {}
