#pragma once
// The stored system settings: the one row of `M_SETTINGS_SISTEM`, whose `JSON_VALUE` is
// the company's settings as the server last sent them.
#include "classes/baserepository.h"

class BllSistemAyarlari : public BaseRepository
{
public:
    BllSistemAyarlari();
};
