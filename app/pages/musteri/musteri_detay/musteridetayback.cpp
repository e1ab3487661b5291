#include "musteridetayback.h"

#include "classes/qevhttp.h"

MusteriDetayBack::MusteriDetayBack() : m_http(std::make_unique<QevHttp>()) {}

MusteriDetayBack::~MusteriDetayBack() = default;

QCoro::Task<Json> MusteriDetayBack::riskBilgileriGetir(qint64 cariId)
{
    Json form = Json::object();
    form["cari_id"] = std::to_string(cariId);
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Raporlar/MusteriRiskRaporu"), std::move(form));
    // A failed call carries the client's error as its data: no list, so no report.
    const Json &liste = cevap.SonucJSON;
    if (!liste.is_array() || liste.empty() || !liste.front().is_object())
        co_return Json::object();
    co_return liste.front();
}
