#include "bllcaririsklimiti.h"

BllCariRiskLimiti::BllCariRiskLimiti() {}
