#pragma once
// The cylinder and gas pairs of `M_TUP_GAZ_KULLANIM`: which gas item and quantity belong
// to which cylinder item and unit.
#include "artimliindirme.h"
#include "classes/baserepository.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"

#include <memory>
#include "classes/ortak.h"

class BllTupGazKullanim : public BaseRepository
{
public:
    BllTupGazKullanim();

    // The incremental download of the pairs (GET /TupKimlikKarti/TupGazKullanim, keyed
    // by `ID`): only a reply of code 1 is stored; a not-integrated pair that is stored
    // already is replaced; the acknowledgement (POST
    // /TupKimlikKarti/TupGazKullanimJvrOperations, `jvr_add_Tgk` and `jvr_update_Tgk` as
    // comma-joined ids) is sent also when both lists are empty. With `showLoading` the
    // overlay stands over the page of `context` and is closed whatever happens.
    QCoro::Task<DbStatus> syncTupGazKullanim(ArtimliIndirmeSecenekleri secenekler = {});
    static ArtimliIndirmeIstegi tupGazKullanimIstegi();

private:
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
    QevHttp m_http;
    Ortak m_ortak;
};
