#include "qevboolnotifier.h"
