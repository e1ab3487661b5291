#pragma once
// The gas-cylinder identity cards of `M_TUP_KIMLIK_KARTI`.
#include "bllsbttuphareket.h"
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"
#include "view/bllviewstokkarti.h"

class BllTupKimlikKarti : public BaseRepository
{
public:
    BllTupKimlikKarti();

private:
    QevLocalStorage m_localStorage;
    Ortak m_ortak;
    BllSbtTupHareket m_sbtTupHareket;
    BllViewStokKarti m_viewStokKarti;
};
