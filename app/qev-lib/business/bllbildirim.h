#pragma once
// The notification templates of `M_BILDIRIM` and the notices sent from them.
//
// `bildirimGonder` sends an event's notification to the users that the managers'
// templates (or the caller) name, by SMS, e-mail or push, and records every sending on
// the server. It keeps every failure to itself (the debug log), so a save that started
// it never hears of it. Callers that do not wait for it start it with `baslat`, which
// keeps its own object alive until the sending has ended.
//
// Nothing of what goes out is ever logged: not the SMS gateway's address, query or
// authorisation, not the mail envelope (it carries the sender's mail password), not the
// texts or the numbers.
#include "bllkullanici.h"
#include "classes/baserepository.h"
#include "classes/dinamiksablon.h"
#include "classes/ortak.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/yetki.h"

#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QevDialogService;

// Named arguments of `bildirimGonder`.
struct BildirimGonderArgs
{
    QString baslik;                     // title of a message typed on the spot (turID 1 or more)
    qint64 belgeID = -1;                // the document or collection that raised the event
    QString icerik;                     // text of a message typed on the spot
    std::vector<qint64> salesmanIDList; // recipients by salesman reference
    qint64 turID = -1;                  // 1 SMS, 2 e-mail, 3 push: no template is read
};

class BllBildirim : public BaseRepository
{
public:
    BllBildirim();
    ~BllBildirim() override;

    using GonderArgs = BildirimGonderArgs;

    // Module: the document kind (1 order, 2 invoice, 3 dispatch note), 4 collection,
    // 5 payment, 6 order approved, 8 visit, 10 typed message, 11 order dispatched.
    // `kullaniciIDList`: the recipient users; empty lets the templates (or the sender's
    // parent, or the managers) decide. The object must live until the task has ended.
    // Answers whether a message was handed on (false: the reason is in the debug log).
    QCoro::Task<bool> bildirimGonder(qint64 modul, std::vector<qint64> kullaniciIDList, GonderArgs args = {});
    // Starts `bildirimGonder` on an object of its own and returns at once.
    static void baslat(qint64 modul, std::vector<qint64> kullaniciIDList, GonderArgs args = {});
    static void baslat(std::shared_ptr<BllBildirim> bildirim, qint64 modul, std::vector<qint64> kullaniciIDList,
                       GonderArgs args = {});

    // The managers' user ids (every user with `AUTH_ID` 1); empty when the signed-in
    // user is a manager.
    DbResult<std::vector<qint64>> getYoneticiIDList() const;

    // An SMS through the gateway (GET <SMS_GECIDI_ADRESI>/direct with Basic
    // authorisation). The account is the system settings' `TELSAM_*`, or, with
    // `orvantaBilgileriIle`, the maker's own account of the deployment (`SMS_HESAP_*`).
    // The empty text when the gateway took it, else why it did not go.
    QCoro::Task<QString> smsGonder(QString mesaj, QString telefon, bool orvantaBilgileriIle = false);
    // The national number the gateway is given: `Ortak::phoneFormat`, then every "+90"
    // taken out.
    static QString smsNumarasi(const QString &telefon);

    // A mail through the server ("/Bildirim/BildirimMailiGonder").
    QCoro::Task<void> mailGonder(QString baslik, QString mesaj, QString alici);
    // The movement record of one sending ("/Bildirim/BildirimHareketEkleNesnel").
    QCoro::Task<void> setBildirimHareket(QString baslik, QString mesaj, qint64 aliciID, qint64 modul,
                                         std::optional<Json> pushIstegi);

    // The mail envelope and the movement record as they go to the server.
    static Json mailZarfi(const QString &baslik, const QString &mesaj, const QString &alici);
    static Json bildirimHareketi(qint64 gonderenID, qint64 aliciID, qint64 modul, const QString &baslik,
                                 const QString &mesaj, const std::optional<Json> &pushIstegi);

    // The text shown when a recipient's properties can not be read.
    static QString ozellikUyarisi();

    // GET /Bildirim/BildirimleriGetirKullaniciBazli: on code 1 the reply's list replaces
    // `M_BILDIRIM`. A reply without its list, and a failure to store, are only written to
    // the log; a failed call (99) is reported.
    QCoro::Task<DbStatus> syncBildirimSablonlari(bool showLoading = false);

private:
    // The sending itself; an error text ends it.
    QCoro::Task<std::optional<QString>> gonder(qint64 modul, std::vector<qint64> kullaniciIDList, GonderArgs args);

    QevHttp m_http;
    QevLocalStorage m_localStorage;
    BllKullanici m_kullanici;
    DinamikSablon m_dinamikSablon;
    Ortak m_ortak;
    std::shared_ptr<QevDialogService> m_dialogs;
};
