#pragma once
// The stock slips and counts, kept among the document headers of `M_ORDER_FICHE`.
#include "blldepo.h"
#include "bllsiparisbaslik.h"
#include "bllsiparisdetay.h"
#include "classes/baserepository.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"

#include <memory>
#include "classes/ortak.h"

class BllStokFis : public BaseRepository
{
public:
    BllStokFis();

private:
    QevHttp m_http;
    BllDepo m_depo;
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
    BllSiparisBaslik m_siparisBaslik;
    BllSiparisDetay m_siparisDetay;
    Ortak m_ortak;
};
