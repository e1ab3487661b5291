#pragma once
// The server-side companion of the customer detail: the calls that only the server
// answers. Each screen (or panel) that needs it makes its own, with its own REST client.
#include "classes/qevjson.h"

#include <memory>
#include <qcorotask.h>
#include <vector>

class BllCariRiskLimiti;

class MusteriDetayBack
{
public:
    MusteriDetayBack();
    ~MusteriDetayBack();
    MusteriDetayBack(const MusteriDetayBack &) = delete;
    MusteriDetayBack &operator=(const MusteriDetayBack &) = delete;

    // The customer's ERP risk report: BllCariRiskLimiti::riskRaporuGetir.
    QCoro::Task<Json> riskBilgileriGetir(qint64 cariId);

    // The stored position of a customer row (`CLCARD_LOCATION`, "latitude#longitude"
    // with decimal points): the latitude and the longitude, or no numbers when the text
    // is missing or empty, or is not two finite numbers that a position can hold
    // (latitude within ±90, longitude within ±180).
    static std::vector<double> cariKoordinatGetir(const Json &cari);
    // Opens the map application for the customer: at the two coordinates when given;
    // else, when `ADDR1` is not empty, with a search for "ADDR1 ADDR2 TOWN CITY" (a
    // missing part as the empty text); else nothing. Returns at once.
    // Opens the map at the customer; when it cannot, says why (the reason is returned,
    // empty when the map opened).
    static QString konumaGit(const std::vector<double> &koordinatlar, const Json &cari);
    // The search text of the customer's address for the map.
    static QString adresAramaMetni(const Json &cari);

private:
    std::unique_ptr<BllCariRiskLimiti> m_risk;
};
