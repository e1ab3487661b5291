#pragma once
// The route work of the customer area that needs no screen of its own. Here: the ERP
// route of a day, for companies that plan visits in the ERP customer cards (visit
// weekdays `ORDDAY` as a bit mask, Monday 1 to Sunday 64, and the visit frequency
// `CLORDFREQ` in days) rather than in the server's route module. The user's completed
// routes of the last four weeks, as the server logs them, count as visits.
#include "business/bllcarikart.h"
#include "business/blllog.h"
#include "classes/ortak.h"
#include "classes/qevjson.h"

#include <QDateTime>
#include <qcorotask.h>

class RotaBack
{
public:
    RotaBack();
    ~RotaBack();
    RotaBack(const RotaBack &) = delete;
    RotaBack &operator=(const RotaBack &) = delete;

    // The customers to visit on the day of `tarih` (its time of day counts), in table
    // order: asks the server for the visits of the four weeks before and reads every
    // card in use with visit weekdays, without the row limit. A failed log request counts
    // as no visits; an unreadable table gives no customers.
    QCoro::Task<Rows> logoRotaListesi(QDateTime tarih);

    // The candidates' condition: cards in use with visit weekdays, of which the day's
    // (its bit, bound to the mark) is one; a mask above all seven days holds none.
    static std::string adayKosulu() { return "ORDDAY > 0 and ORDDAY <= 127 and (ORDDAY & ?) <> 0 and ACTIVE = 0"; }
    // The candidates of the weekday (1 Monday to 7 Sunday), without the row limit.
    DbResult<Rows> adaylar(int gun) const;
    // The route of `tarih` among the candidates, given the log records (maps with
    // "CARI_ID" and "TARIH"); the records are gathered by customer once.
    //  - a customer whose weekdays do not hold the weekday of `tarih` is left out;
    //  - with no visit on that weekday it is listed; else L is the start of the day of
    //    the latest such visit, and with a frequency above 7 days it is left out when L
    //    is at or after `tarih` less the frequency, with 7 or less (a missing frequency
    //    is 1) when L is at or after `tarih` or at most one day before it.
    static Rows rotaHesapla(Rows adaylar, const Json &loglar, const QDateTime &tarih);

private:
    BllCariKart m_cariKart;
    Ortak m_ortak;
    BllLog m_log;
};
