#pragma once
// The life cycle of a cylinder (its movements, grouped per serial number) from the
// server's cylinder reports: POST /TupGazRaporlar/TupYasamDongusuRaporlar (or
// .../TupKimlikKartiDurumRaporlari for the state report) with the report's 18 fields.
#include "classes/qevhttp.h"
#include "classes/qevjson.h"

#include <QDateTime>
#include <memory>
#include <optional>
#include <qcorotask.h>

struct TupGazRaporlarSecenekleri
{
    QString seriNo;
    QString aranan;
    qint64 tkkID = -1;
    std::optional<QDateTime> tarih1; // none: 1 January 1970, 00:00 local
    std::optional<QDateTime> tarih2; // none: now
    qint64 musteriID = -1;
    QString dolumPartiNo;
    QString dolumSeriNo;
    qint64 tupStokID = -1;
    qint64 tupSahibiID = -1;
    qint64 kaynakDepo = -1;
    qint64 hedefDepo = -1;
    int raporSorguTuru = 0;
    bool showLoading = false;
};

class TupYasamDongusuRaporlarBack
{
public:
    std::shared_ptr<QevHttp> http;

    // The groups {TUP_SERI, DETAYLAR}; none when the reply holds no list.
    QCoro::Task<std::optional<Json>> tupGazRaporlar(TupGazRaporlarSecenekleri secenekler);

    static QString yol(const TupGazRaporlarSecenekleri &s);
    static Json form(const TupGazRaporlarSecenekleri &s);
};
