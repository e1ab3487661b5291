#pragma once
// The visit records (visits, opportunities and support requests) and their activities,
// kept only on the server: the calls that read, save and delete them, and the drawn rows
// of a visit list. The customer detail (one customer's visits) and the visit list (all
// customers, one tab per kind) use it; other screens send their own records and
// activities through the two save calls.
//
// A visit record is the server's map: ID, TUR_ID (1 visit, 2 opportunity, 3 support),
// SON_DURUM (1 open, 2 waiting, 3 closed), BASLIK, ICERIK, CARI_ID, CARI_KODU,
// CARI_UNVAN, TARIH, CLIENT_NAME, GORUSULEN_YETKILI, GORUSULEN_YETKILI_GSM.
//
// Each owner makes its own; a call keeps what it needs alive.
#include "classes/qevdatetime.h"
#include "classes/qevjson.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QevHttp;
class QObject;
class QWidget;

// The named arguments of `crmKayitlariGetir`.
struct CrmGetirArgs
{
    QString aranan;                     // the search text
    std::optional<qint64> kullaniciID;  // none: the signed-in user's own rule
};

// What a drawn visit list is made of.
struct CrmListeArgs
{
    std::vector<qint64> turler;   // kinds kept, in the server's order
    qint64 cariId = -1;           // -1: every customer
    QString aranan;
    QevDateTime tarih1;
    QevDateTime tarih2;
    std::vector<qint64> durumlar; // statuses kept
    std::optional<qint64> kullaniciID;
    bool unvan = true;            // the customer line under the subject
    // Runs after a row's detail was left or a row was deleted.
    std::function<void()> degisti;
};

class CrmBack
{
public:
    CrmBack();
    ~CrmBack();
    CrmBack(const CrmBack &) = delete;
    CrmBack &operator=(const CrmBack &) = delete;

    // A moment as the visit calls send it: "yyyy-MM-dd HH:mm:ss.zzz", three more digits
    // when the microseconds below the millisecond are not zero.
    static QString tarihMetni(const QevDateTime &an);
    // The "kullaniciID" of a request without a user: "-1" (all users) for a manager
    // (`AUTH_ID` 1), else the signed-in user's `CLIENT_SLSMAN_REF`.
    static QString varsayilanKullanici();

    // POST /Musteri/ZiyaretGetir {tarih1, tarih2, cariID, kullaniciID, aranan, sonDurum
    // "-1"}: the reply's records whose SON_DURUM is in `durumlar`, in the server's order;
    // empty when the reply holds no list (every failure).
    QCoro::Task<std::vector<Json>> crmKayitlariGetir(QevDateTime tarih1, QevDateTime tarih2,
                                                     std::vector<qint64> durumlar, qint64 cariId,
                                                     CrmGetirArgs args = {});
    // The same, with nothing when the reply holds no list: for callers that must tell a
    // failure from no records.
    QCoro::Task<std::optional<std::vector<Json>>> crmKayitlariOku(QevDateTime tarih1, QevDateTime tarih2,
                                                                  std::vector<qint64> durumlar, qint64 cariId,
                                                                  CrmGetirArgs args = {});
    // The records of the kinds, kept in order.
    static std::vector<Json> turSuz(const std::vector<Json> &kayitlar, const std::vector<qint64> &turler);

    // Fetches and draws: one row per record of the kinds, each followed by a divider, in
    // one column (the caller owns it). `context` is the page the rows open pages over;
    // `cizilen`, when given, receives the records drawn. Null when the context went
    // while the request ran.
    QCoro::Task<QWidget *> crmKayitlari(QObject *context, CrmListeArgs args, std::vector<Json> *cizilen = nullptr);
    // One drawn row of a record (also what the list is made of).
    static QWidget *ziyaretSatiri(QObject *context, const Json &kayit, const CrmListeArgs &args);

    // POST /Musteri/ZiyaretSil {ziyaretID}: the reply's result code, 99 when it has none.
    QCoro::Task<qint64> ziyaretSil(qint64 ziyaretId);
    // Asks, deletes and, on 1, shows the notice and calls `degisti`.
    QCoro::Task<void> ziyaretSilSor(QObject *context, qint64 ziyaretId, std::function<void()> degisti);
    // Pushes the customer detail (first tab) for the local customer with this
    // LOGICALREF; nothing when there is none.
    QCoro::Task<void> cariDetayMetod(qint64 cariId, QObject *context);

    // POST /Musteri/ZiyaretEkle {ziyaret: the record's JSON}; the result code (99 without
    // one). Only a saved record (1) sends the visit notifications (module 8), not awaited.
    QCoro::Task<qint64> ziyaretEkleGuncelle(Json ziyaret);
    // POST /Musteri/ZiyaretDetayEkle {ziyaretDetay: the activity's JSON}; as above.
    QCoro::Task<qint64> ziyaretDetayEkleGuncelle(Json detay);
    // POST /Musteri/ZiyaretDetayGetir {ziyaretID}: the activities; none when the reply
    // holds no list.
    QCoro::Task<std::optional<Json>> ziyaretDetayGetir(qint64 ziyaretId);
    // POST /Musteri/ZiyaretSablonGetir: the activity templates ({ID, ADI}); an empty list
    // when the reply holds none.
    QCoro::Task<Json> ziyaretDetaySablonGetir();

    // The colour (ARGB) of a status of "ZIYARET_DURUM_TURLERI"; grey when unknown.
    static quint32 durumRengi(const Json &durumId);
    // A record's TARIH in the given pattern; the text itself when it is no date-time.
    static QString tarihGoster(const Json &kayit, const QString &desen);

private:
    QCoro::Task<qint64> kaydet(QString yol, const char *alan, Json kayit);

    std::unique_ptr<QevHttp> m_http;
};
