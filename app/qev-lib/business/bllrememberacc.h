#pragma once
// The remembered logins of `M_REMEMBER_ACC`.
#include "classes/baserepository.h"

class BllRememberAcc : public BaseRepository
{
public:
    BllRememberAcc();
};
