/*
 * Forwards one collection or payment entry to the business object it owns, packing the less common
 * values into an argument struct on the way.
 */
#include "musteritahsilatodemeback.h"

#include "models/m_clcard.h"

DbResult<qint64> MusteriTahsilatOdemeBack::tahsilatOdemeKaydet(int tur, int odemeTuru, double tutar, M_CLCARD &cari,
                                                               const QString &aciklama, int dovizTipi,
                                                               const std::optional<Json> &bankaHesap,
                                                               const Json &cekSenetBilgi,
                                                               std::optional<double> dovizKuru, const Json &ekBilgi,
                                                               const QString &fisNo, const QDateTime &islemTarihi,
                                                               qint64 kasaRef)
{
    // Cheque details, extra information, date and rate travel in the struct, the rest as plain
    // arguments. The card goes by reference, so a balance change made by the save shows in the
    // caller's own object.
    BllTahsilatOdeme::KaydetArgs a;
    a.cekSenetBilgisi = cekSenetBilgi;
    a.ekBilgi = ekBilgi;
    a.islemTarihi = islemTarihi;
    a.dovizKuru = dovizKuru;
    return m_tahsilatOdeme.tahsilatOdemeKaydet(tur, odemeTuru, tutar, cari, aciklama, dovizTipi, bankaHesap, fisNo,
                                               kasaRef, a);
}
