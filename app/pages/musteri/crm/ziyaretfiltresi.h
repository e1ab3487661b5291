#pragma once
// The filter of the visit lists, shared by their tabs, and its sheet ("Filtre"): the
// start and end dates, the statuses (several), and either the kinds (several; the
// customer's visits) or the user (one; the visit list). Every change in the sheet is
// written into the filter at once.
#include "classes/qevdatetime.h"
#include "classes/qevjson.h"

#include <QString>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QObject;
class QWidget;

struct ZiyaretFiltresi
{
    QevDateTime tarih1;                                                  // now minus 365 days
    QevDateTime tarih2;                                                  // now
    std::shared_ptr<Json> turler = std::make_shared<Json>(Json::array({1, 2, 3}));
    std::shared_ptr<Json> durumlar = std::make_shared<Json>(Json::array({1, 2}));
    Json kullanici = -1;                                                 // -1: every user

    // The filter as a screen starts with it.
    static ZiyaretFiltresi varsayilan();
    static std::vector<qint64> liste(const Json &degerler);

    // The sheet's fields: the two dates and the statuses, then the kinds (`kullanicilar`
    // null) or the user among `kullanicilar` (LOGICALREF, DEFINITION_). `durumBasligi` is
    // the statuses' title.
    QWidget *icerik(const QString &durumBasligi, const Json &kullanicilar);
    // Opens the sheet over the page and completes when it closes.
    QCoro::Task<void> ac(QObject *context, QString durumBasligi, Json kullanicilar);
};
