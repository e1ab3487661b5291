#pragma once
// The gas-cylinder identity cards of `M_TUP_KIMLIK_KARTI`.
#include "bllsbttuphareket.h"
#include "classes/baserepository.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/ortak.h"
#include "classes/qevlocalstorage.h"
#include "view/bllviewstokkarti.h"

#include <memory>

class BllTupKimlikKarti : public BaseRepository
{
public:
    BllTupKimlikKarti();

private:
    QevLocalStorage m_localStorage;
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
    Ortak m_ortak;
    QevHttp m_http;
    BllSbtTupHareket m_sbtTupHareket;
    BllViewStokKarti m_viewStokKarti;
};
