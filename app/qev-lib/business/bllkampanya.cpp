#include "bllkampanya.h"

BllKampanya::BllKampanya() : m_calismaListesi(Json::array()) {}
