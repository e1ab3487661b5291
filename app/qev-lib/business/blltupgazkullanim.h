#pragma once
// The cylinder and gas pairs of `M_TUP_GAZ_KULLANIM`.
#include "classes/baserepository.h"
#include "classes/ortak.h"

class BllTupGazKullanim : public BaseRepository
{
public:
    BllTupGazKullanim();

private:
    Ortak m_ortak;
};
