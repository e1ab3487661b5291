#pragma once
// The server side of the controlled-dispatch screens: the ERP's sales slips of one day
// for the stock-slip lists, and the request that finishes a slip's controlled handling
// by moving it to its next stage (or, for a dispatch note to be invoiced, converting it).
//
// Stage codes of a slip (its SPECODE in the ERP): "" and "WEB" not yet prepared, "HAZIR"
// prepared, "OK" finished. The request sends the next stage of the code it is given:
// "" becomes "HAZIR", "HAZIR" becomes "OK", every other code goes unchanged.
//
// Each screen makes its own; requests under way keep the REST client alive.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QObject;
class QevDialogService;
class QevHttp;

class SevkIslemleriBack
{
public:
    SevkIslemleriBack();
    ~SevkIslemleriBack();
    SevkIslemleriBack(const SevkIslemleriBack &) = delete;
    SevkIslemleriBack &operator=(const SevkIslemleriBack &) = delete;

    // The stage that follows `kod`.
    static QString sonrakiAsama(const QString &kod);
    // A date-time as the server's list filters take it: "2024-05-06 14:23:11.123", local
    // time without zone.
    static QString tarihMetni(const QDateTime &tarih);

    // The stage request's form, in the order the server reads it: stok_fis_id, logicalref
    // (the same reference), islemTuru (the mode), specode (the next stage), docode (the
    // signed-in user's SLSMAN_USERNAME, "" without one), aciklama "",
    // kalemAktarimiYapilacak "1".
    static Json stokFisOnayFormu(int mod, qint64 ref, const QString &kod);
    // Mode 1 (dispatch note to invoice) posts to /Belge/LogoIrsaliyedenFaturayaDonustur,
    // every other mode to /Belge/StokFisKontrol; true only when the server answers 1.
    QCoro::Task<bool> setLogoStokFisOnay(int mod, qint64 ref, QString kod);
    // The approval of a slip row on a screen: the question "islem_tamamlanacaktir", then,
    // on yes, the stage request for the row's LOGICALREF and SPECODE (a slip without a code
    // counts as not yet prepared). None when the user said no or the screen went away.
    QCoro::Task<std::optional<bool>> stokFisiOnayla(QObject *sayfa, int mod, Json fis);

    // The ERP's retail and wholesale sales slips (codes 7 and 8) of the day of `tarih`
    // (both ends the same moment), the first LIST_AMOUNT of them; `belgeTuru` 1 asks for
    // invoices, 0 for dispatch notes. None when the reply carries no list.
    QCoro::Task<std::optional<Json>> getLogoFisleri(QDateTime tarih, QString aranan, int belgeTuru);

private:
    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<QevDialogService> m_dialogs;
};
