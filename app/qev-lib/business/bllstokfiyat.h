#pragma once
// The price-list rows of `M_ITEM_PRICE_LIST` and the price choice.
#include "classes/baserepository.h"
#include "classes/qevhttp.h"
#include "classes/ortak.h"
#include "view/bllviewstokkarti.h"

class BllStokFiyat : public BaseRepository
{
public:
    BllStokFiyat();

private:
    BllViewStokKarti m_viewStokKarti;
    QevHttp m_http;
    Ortak m_ortak;
};
