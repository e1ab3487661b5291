/*
 * Fetches a customer's monthly totals and shapes them for display. One method posts the card's
 * reference and wraps the list in the reply as DATA; the other, which needs no network, turns that
 * list into rows with a period label and a net figure.
 */
#include "musterianaraporlarback.h"

#include "classes/qevalan.h"
#include "classes/qevhttp.h"

#include <string>

MusteriAnaRaporlarBack::MusteriAnaRaporlarBack() : m_http(std::make_shared<QevHttp>()) {}

MusteriAnaRaporlarBack::~MusteriAnaRaporlarBack() = default;

QCoro::Task<std::optional<Json>> MusteriAnaRaporlarBack::cariYillikRaporlar(M_CLCARD kart)
{
    // A share of its own keeps the client alive across the await, even if this object is destroyed
    // meanwhile.
    std::shared_ptr<QevHttp> http = m_http;
    Json form = Json::object();
    form["cari_id"] = std::to_string(kart.getInt("LOGICALREF").value_or(-1));
    form["specode2"] = "";
    const IslemSonucu cevap = co_await http->httpPost(QStringLiteral("/Musteri/CariYillikRapor"), std::move(form));
    if (!cevap.SonucJSON.is_array() || (cevap.Sonuc && *cevap.Sonuc == 99))
        co_return std::nullopt;
    Json sonuc = Json::object();
    sonuc["DATA"] = cevap.SonucJSON;
    sonuc["SERIES"] = Json::array();
    co_return sonuc;
}

std::vector<Json> MusteriAnaRaporlarBack::aylikSatirlar(const Json &data)
{
    std::vector<Json> l;
    if (!data.is_array())
        return l;
    l.reserve(data.size());
    for (const Json &r : data) {
        if (!r.is_object())
            continue;
        Json s = r;
        s["DONEM"] = toStd(QevAlan::duzMetin(r, "YEAR_") + QLatin1Char('/') + QevAlan::duzMetin(r, "MONTH_"));
        // Credit 500 and debit 200 give 300; a side without a readable number counts as 0. The
        // sign is the reverse of the statement's BAKIYE.
        s["NET"] = QevAlan::ondalikMetinDahil(r, "CREDIT").value_or(0.0) - QevAlan::ondalikMetinDahil(r, "DEBIT").value_or(0.0);
        l.push_back(std::move(s));
    }
    return l;
}
