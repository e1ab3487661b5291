#pragma once
// The work behind the collection and payment entry: the one business object that stores
// the collection, and what the entry asks of it.
#include "business/blltahsilatodeme.h"
#include "classes/dbresult.h"
#include "classes/qevjson.h"

#include <QDateTime>
#include <QString>
#include <optional>

class M_CLCARD;

class MusteriTahsilatOdemeBack
{
public:
    // Stores one collection (`tur` 1) or payment (else) of the payment kind (1 cash, 2
    // cheque, 3 note, 4 credit card) and answers the stored row's key. The values go to
    // the business class as they are; the card's balance moves with the save.
    DbResult<qint64> tahsilatOdemeKaydet(int tur, int odemeTuru, double tutar, M_CLCARD &cari, const QString &aciklama,
                                         int dovizTipi, const std::optional<Json> &bankaHesap, const Json &cekSenetBilgi,
                                         std::optional<double> dovizKuru, const Json &ekBilgi, const QString &fisNo,
                                         const QDateTime &islemTarihi, qint64 kasaRef);

private:
    BllTahsilatOdeme m_tahsilatOdeme;
};
