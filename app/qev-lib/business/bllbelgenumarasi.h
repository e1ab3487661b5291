#pragma once
// The document number series of `M_DOC_NUMBER`.
#include "bllsiparisbaslik.h"
#include "classes/baserepository.h"
#include "classes/qevhttp.h"
#include "classes/ortak.h"

class BllBelgeNumarasi : public BaseRepository
{
public:
    BllBelgeNumarasi();

private:
    Ortak m_ortak;
    QevHttp m_http;
    BllSiparisBaslik m_siparisBaslik;
};
