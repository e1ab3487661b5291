/*
 * Describes the incremental download of the cylinder and gas pairs as a request object and hands
 * it to the shared downloader, which does the transfer and storing.
 */
#include "blltupgazkullanim.h"

BllTupGazKullanim::BllTupGazKullanim() : BaseRepository("M_TUP_GAZ_KULLANIM") {}

ArtimliIndirmeIstegi BllTupGazKullanim::tupGazKullanimIstegi()
{
    ArtimliIndirmeIstegi istek;
    istek.yol = QStringLiteral("/TupKimlikKarti/TupGazKullanim");
    istek.onayYolu = QStringLiteral("/TupKimlikKarti/TupGazKullanimJvrOperations");
    // Keyed by the acknowledged id; stored pairs replaced; a missing list is empty.
    istek.varliklar.push_back({"M_TUP_GAZ_KULLANIM", "SP_TGK_LIST_UPDATED", "SP_TGK_LIST_NON_INTEGRATION", "jvr_add_Tgk",
                               "jvr_update_Tgk", "ID", "", false, true, true});
    istek.onayBicimi = OnayBicimi::Virgullu;
    istek.sadeceKod1 = true;
    return istek;
}

QCoro::Task<DbStatus> BllTupGazKullanim::syncTupGazKullanim(ArtimliIndirmeSecenekleri secenekler)
{
    // The dialog service is lent as a raw pointer, so this object must outlive the returned task.
    return ArtimliIndirme::indir(tupGazKullanimIstegi(), secenekler, m_dialogs.get());
}
