#pragma once
// The cylinder and gas pairs of `M_TUP_GAZ_KULLANIM`.
#include "classes/baserepository.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"

#include <memory>
#include "classes/ortak.h"

class BllTupGazKullanim : public BaseRepository
{
public:
    BllTupGazKullanim();

private:
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
    QevHttp m_http;
    Ortak m_ortak;
};
