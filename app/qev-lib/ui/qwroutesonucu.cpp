#include "qwroutesonucu.h"
