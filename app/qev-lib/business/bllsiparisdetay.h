#pragma once
// The document lines of `M_ORDER_LINE`.
#include "bllstokfiyat.h"
#include "bllstokkarti.h"
#include "classes/baserepository.h"
#include "classes/qevdialogservice.h"

#include <memory>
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
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
    BllStokKarti m_stokKarti;
};
