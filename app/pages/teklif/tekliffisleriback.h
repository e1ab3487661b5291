#pragma once
// The quote board's stages and what is done to a server quote: its stage changed, its
// deletion, the actions dialog of a quote card and the stage dialog it opens. Quotes
// live only on the server; the board (TeklifFisleriAnasayfaPage) reads them and turns a
// quote into working lines of its customer when it is edited or converted.
//
// A quote row carries the ERP columns LOGICALREF, CLIENTREF, TRCODE (1 a purchase
// quote, anything else a sales quote), STATUS (1 open, 2 rejected, 4 converted),
// WFSTATUS (the stage; -101, -102, -103 once converted into an order, invoice or
// dispatch note), CLCARD_DEFINITION, DATE_ and NETTOTAL.
#include "classes/qevjson.h"
#include "classes/qevsatirgorunumu.h"
#include "models/islemsonucu.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QevDialogService;
class QevHttp;
class QwModalRoute;

class TeklifFisleriBack : public QObject
{
    Q_OBJECT
public:
    explicit TeklifFisleriBack(QObject *parent = nullptr);
    ~TeklifFisleriBack() override;

    // The five stages in board order, each {id, status, sayfaAdi, icon, renk}: -2 the
    // quotes of this computer not yet sent, -1 given, 1 revised, 2 approved (all of
    // status 1) and 3 every rejected quote (status 2).
    static const Json &asamalar();
    static QColor renk(const Json &asama);
    // The server quotes of a stage's column (the stages of id -1 and above), as places in
    // the server's list: the status-2 rows for the stage of status 2, else the status-1
    // rows whose WFSTATUS is the stage's id. The pending quotes (-2) are the board's own.
    static QevSatirGorunumu kolonSatirlari(const Json &asama, const QevSatirGorunumu &durum1,
                                           const QevSatirGorunumu &durum2);

    // ---- Editing and converting --------------------------------------------------------
    // 2 (purchase) for a purchase quote, else 1 (sales).
    static int yon(const Json &teklif);
    // The transaction code of the document a quote becomes (kind 1 order, 2 invoice,
    // 3 dispatch note); none for kind 4, whose lines keep their own.
    static std::optional<qint64> hedefTrCode(int belgeTuru, const Json &teklif);
    // One of the quote's line rows as a working line of the editor: under the pseudo
    // header -1, outside any parked sale, with the counting columns of a plain line and
    // the target's transaction code. The server's own PK_ID is left out, so the line is
    // stored as a new row and never replaces a local line of that number.
    static Json calismaSatiri(Json satir, int belgeTuru, const Json &teklif);

    // ---- Server calls ------------------------------------------------------------------
    // Posts the quote's new status and stage; the envelope of the reply.
    QCoro::Task<IslemSonucu> asamaGuncelle(qint64 status, Json teklif, qint64 wfStatus);
    // Deletes the quote on the server; a refusal shows its warning (not awaited). True
    // when the server deleted it.
    QCoro::Task<bool> teklifSil(Json logicalref);

    // ---- Dialogs -------------------------------------------------------------------------
    // The actions of one quote: stage change, the three conversions (each closes the
    // dialog and hands the document kind to `donustur`), delete after a question.
    // Completes when the dialog has closed.
    QCoro::Task<void> teklifFisleriIslemlerModal(QObject *context, Json teklif, std::function<void(int)> donustur);
    // The stages a quote can be moved to (those of id above 0); the chosen one goes to
    // `secildi`. Completes when the dialog has closed.
    QCoro::Task<void> teklifAsamaIslemleriModal(QObject *context, std::function<void(const Json &)> secildi);

private:
    // The entries of the actions dialog that wait on a further answer; each closes the
    // actions dialog when done.
    QCoro::Task<void> asamaSec(QPointer<QwModalRoute> islemler, Json teklif);
    QCoro::Task<void> silSor(QPointer<QwModalRoute> islemler, Json teklif);

    std::shared_ptr<QevHttp> m_http;
    std::unique_ptr<QevDialogService> m_dialogs;
};
