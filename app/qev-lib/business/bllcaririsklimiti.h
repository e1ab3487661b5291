#pragma once
// The customer risk check; it works on the server's figures and has no table.
//
// Before a document is confirmed, `cariRiskKontrol` says whether the customer's ERP risk
// limit lets it through. The answer is {"SONUC": n, "LIMIT": x}:
//   - SONUC 0: nothing stands against the document (LIMIT 0.0);
//   - otherwise the ERP's over-limit action of the document kind, taken as the server
//     gives it (1: ask the user, any other value: refuse), and LIMIT the amount left.
// The check fails open: a failed or refused request, an empty or unexpected reply, a
// customer missing from the local cards or a risk field that is missing or no number all
// answer {0, 0.0}. Nothing is shown here; the callers show the dialogs.
#include "classes/qevhttp.h"
#include "classes/qevjson.h"

#include <qcorotask.h>

class BllCariRiskLimiti
{
public:
    BllCariRiskLimiti();

    // `cariRef` the customer's LOGICALREF; `belgeTuru` 1 order, 2 invoice, 3 dispatch
    // note (other kinds are never refused); `tutar` the document's GENEL_TOPLAM;
    // `siparisSecici` for an order 1 checks the order-suggestion risk, 4 the order risk;
    // the check runs only when `kontrolEt` is true, `atla` is below 1 and the system
    // setting RISK_KONTROL_DURUMU is exactly true.
    QCoro::Task<Json> cariRiskKontrol(qint64 cariRef, int belgeTuru, double tutar, int siparisSecici, bool kontrolEt,
                                      int atla);

    // The rule of the check over a risk row and the customer's local balance (DEBIT −
    // CREDIT; used when RISK_KONTROL_BAKIYE_UZERINDEN is true). {0, 0.0} when a field the
    // rule needs is missing or no number.
    static Json riskDegerlendir(const Json &riskSatiri, double bakiye, int belgeTuru, double tutar, int siparisSecici,
                                bool bakiyeUzerinden);

    static Json serbest(); // {"SONUC": 0, "LIMIT": 0.0}

    // The customer's ERP risk report (POST /Raporlar/MusteriRiskRaporu, `cari_id`): the
    // first row of the reply's list (`BAKIYE`, `BEKLEYENSIPARIS`, `CEKSENET`, ...). An
    // empty map when the list is empty, the reply holds no list or the call failed: it
    // never fails towards its caller.
    QCoro::Task<Json> riskRaporuGetir(qint64 cariId);

private:
    QevHttp m_http;
};
