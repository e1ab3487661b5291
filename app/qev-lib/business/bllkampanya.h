#pragma once
// The campaign engine; it works on document lines and has no table.
#include "bllsiparisdetay.h"
#include "bllstokfiyat.h"
#include "classes/ortak.h"
#include "classes/qevhttp.h"
#include "classes/qevjson.h"
#include "html/qevjs.h"
#include "view/bllviewstokkarti.h"
#include <QStringList>

class BllKampanya
{
public:
    BllKampanya();

    // The lines the engine works on and the item codes it has seen; empty until a
    // campaign run fills them.
    const Json &calismaListesi() const { return m_calismaListesi; }
    const QStringList &stokKodlari() const { return m_stokKodlari; }

private:
    QevJs m_js;
    QevHttp m_http;
    BllSiparisDetay m_siparisDetay;
    Ortak m_ortak;
    BllViewStokKarti m_viewStokKarti;
    BllStokFiyat m_stokFiyat;
    Json m_calismaListesi;
    QStringList m_stokKodlari;
};
