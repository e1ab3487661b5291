/*
 * Only binds the table name; the operations come from `BaseRepository`.
 */
#include "bllarasatis.h"

BllAraSatis::BllAraSatis() : BaseRepository("M_ARASATIS") {}
