#pragma once
// The document lines of `M_ORDER_LINE`.
#include "bllstokfiyat.h"
#include "bllstokkarti.h"
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "view/bllviewstokkarti.h"

class BllSiparisDetay : public BaseRepository
{
public:
    BllSiparisDetay();

private:
    BllStokFiyat m_stokFiyat;
    BllViewStokKarti m_viewStokKarti;
    Ortak m_ortak;
    BllStokKarti m_stokKarti;
};
