#pragma once
// The server-side companion of the customer detail: the calls that only the server
// answers. Each screen (or panel) that needs it makes its own, with its own REST client.
#include "classes/qevjson.h"

#include <memory>
#include <qcorotask.h>

class QevHttp;

class MusteriDetayBack
{
public:
    MusteriDetayBack();
    ~MusteriDetayBack();
    MusteriDetayBack(const MusteriDetayBack &) = delete;
    MusteriDetayBack &operator=(const MusteriDetayBack &) = delete;

    // The customer's ERP risk report (POST /Raporlar/MusteriRiskRaporu, `cari_id`): the
    // first row of the reply's list (`BAKIYE`, `BEKLEYENSIPARIS`, `CEKSENET`, ...). An
    // empty map when the list is empty, the reply holds no list or the call failed: it
    // never fails towards its caller.
    QCoro::Task<Json> riskBilgileriGetir(qint64 cariId);

private:
    std::unique_ptr<QevHttp> m_http;
};
