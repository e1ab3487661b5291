#pragma once
// The server side of a customer's recent items: POST "/Musteri/MusteriBazliSonIslemler",
// which answers, by its list kind, the items of the recent movements (5, also the yearly
// movement listing), of the monthly purchase summary (6) or of the recent orders (7), and
// the work on the rows that the recent-transactions screen does apart from its widgets.
//
// Item rows are the server's maps; the screen adds TRACKTYPE 0, CANCONFIGURE (VARIANTREF
// above 0) and EKLENEN_MIKTAR (the quantity to add, 0.0 at first) and passes every other
// column through to the document editor. DETAILS holds the item's past lines (AMOUNT,
// PRICE, DOVIZ, DISCOUNT, DATE_, SELECTED, CURRENCY, INCVAT).
#include "classes/qevjson.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QevHttp;
class QevSatirDeposu;

class MusteriSonIslemlerBack
{
public:
    MusteriSonIslemlerBack();
    ~MusteriSonIslemlerBack();

    static QString yol() { return QStringLiteral("/Musteri/MusteriBazliSonIslemler"); }

    // A moment as the call sends it: "yyyy-MM-dd HH:mm:ss.zzz".
    static QString tarihMetni(const QDateTime &an);

    // The recent movements (5) or orders (7) of the customer in the range, as many as the
    // device setting LIST_AMOUNT. The reply's list; none when it carries no list.
    QCoro::Task<std::optional<Json>> sonIslemleriGetir(int tur, qint64 cari, QString aranan, QDateTime tarih1,
                                                       QDateTime tarih2);
    // The yearly movement listing (5) or monthly summary (6): every row and every line,
    // read into a row store in the reply's decode (on its worker; an item's DETAILS into
    // the store's nested rows, `QevSatirDeposu::icSatirlar`). None when the reply carries no list, or one that holds an
    // element that is no map.
    QCoro::Task<std::shared_ptr<const QevSatirDeposu>> malzemeHareketDokumuGetir(int tur, qint64 cari,
                                                                                QString aranan, QDateTime tarih1,
                                                                                QDateTime tarih2);

    // The rows of a load as the screen keeps them: sorted by NAME (character codes, equal
    // names in the server's order), each with TRACKTYPE 0, CANCONFIGURE and EKLENEN_MIKTAR
    // 0.0. Entries that are no maps are dropped.
    static Json satirlariHazirla(Json satirlar);
    // Sorts the row's DETAILS in place, newest DATE_ first (a missing or unreadable date
    // counts as `simdi`; equal dates keep their order).
    static void detaylariSirala(Json &satir, const QDateTime &simdi);
    // A tap on the row's i-th past line: its SELECTED turns over; once selected on a row
    // whose quantity is 0 or less (or none), the quantity becomes 1.0.
    static void detaySec(Json &satir, size_t i);
    // A typed quantity as the row keeps it (what is no number is 0).
    static double miktarOku(const QString &metin);
    // What the screen returns: the rows whose EKLENEN_MIKTAR is above 0, as they stand.
    static Json secilenler(const Json &satirlar);

private:
    QCoro::Task<std::optional<Json>> getir(Json form);
    std::shared_ptr<QevHttp> m_http;
};
