#pragma once
// The customers of `M_CLCARD`. Its filtered read is the repository's: with no filter it
// answers at most the row limit (`LIST_AMOUNT`), in the table's natural order.
#include "classes/baserepository.h"

class BllCariKart : public BaseRepository
{
public:
    BllCariKart();
};
