#pragma once
// The notification templates of `M_BILDIRIM` and the notices sent from them.
#include "bllkullanici.h"
#include "classes/baserepository.h"
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"
#include "classes/yetki.h"

class BllBildirim : public BaseRepository
{
public:
    BllBildirim();

private:
    QevLocalStorage m_localStorage;
    BllKullanici m_kullanici;
    Yetki m_yetki;
    Ortak m_ortak;
};
