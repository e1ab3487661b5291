#pragma once
// The categories of `M_KATEGORI`.
#include "classes/baserepository.h"
#include "classes/ortak.h"

class BllKategori : public BaseRepository
{
public:
    BllKategori();

private:
    Ortak m_ortak;
};
