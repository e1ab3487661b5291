#include "appdelegate.h"
