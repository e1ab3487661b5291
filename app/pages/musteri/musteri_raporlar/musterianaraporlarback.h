#pragma once
// The companion of the customer analysis: the customer's monthly debit and credit from
// the ERP and the rows the chart and the monthly table show.
#include "classes/qevjson.h"
#include "models/m_clcard.h"

#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QevHttp;

class MusteriAnaRaporlarBack
{
public:
    MusteriAnaRaporlarBack();
    ~MusteriAnaRaporlarBack();

    // POST "/Musteri/CariYillikRapor" {cari_id, specode2 ""}: {"DATA": the monthly rows,
    // "SERIES": []}; none when the reply carries no list of rows.
    QCoro::Task<std::optional<Json>> cariYillikRaporlar(M_CLCARD kart);

    // The monthly rows in reply order, each with `DONEM` ("2024/3") and `NET` (the month's
    // CREDIT − DEBIT, not a running total).
    static std::vector<Json> aylikSatirlar(const Json &data);

private:
    std::shared_ptr<QevHttp> m_http;
};
