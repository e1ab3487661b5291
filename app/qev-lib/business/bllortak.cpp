/*
 * Defines the empty constructor; there is no state to set up.
 */
#include "bllortak.h"

BllOrtak::BllOrtak() {}
