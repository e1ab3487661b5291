#include "musteridetayback.h"

#include "business/bllcaririsklimiti.h"

#include "classes/qevalan.h"
#include "classes/qevhttp.h"
#include "platform/maplauncher.h"
#include "platform/platform.h"

#include <QStringList>
#include <cmath>

MusteriDetayBack::MusteriDetayBack() : m_risk(std::make_unique<BllCariRiskLimiti>()) {}

MusteriDetayBack::~MusteriDetayBack() = default;

QCoro::Task<Json> MusteriDetayBack::riskBilgileriGetir(qint64 cariId)
{
    co_return co_await m_risk->riskRaporuGetir(cariId);
}

std::vector<double> MusteriDetayBack::cariKoordinatGetir(const Json &cari)
{
    const QString metin = toQString(QevAlan::metin(cari, "CLCARD_LOCATION").value_or(""));
    if (metin.trimmed().isEmpty())
        return {};
    const QStringList parcalar = metin.split(QLatin1Char('#'));
    if (parcalar.size() != 2)
        return {};
    bool tamam1 = false, tamam2 = false;
    const double enlem = parcalar[0].trimmed().toDouble(&tamam1);
    const double boylam = parcalar[1].trimmed().toDouble(&tamam2);
    if (!tamam1 || !tamam2 || !std::isfinite(enlem) || !std::isfinite(boylam) || std::fabs(enlem) > 90.0
        || std::fabs(boylam) > 180.0)
        return {};
    return {enlem, boylam};
}

QString MusteriDetayBack::adresAramaMetni(const Json &cari)
{
    const auto parca = [&cari](const char *alan) { return toQString(QevAlan::metin(cari, alan).value_or("")); };
    return parca("ADDR1") + QLatin1Char(' ') + parca("ADDR2") + QLatin1Char(' ') + parca("TOWN") + QLatin1Char(' ')
           + parca("CITY");
}

void MusteriDetayBack::konumaGit(const std::vector<double> &koordinatlar, const Json &cari)
{
    MapLauncher &harita = Platform::get<MapLauncher>();
    if (koordinatlar.size() == 2) {
        harita.showCoordinates(koordinatlar[0], koordinatlar[1], QevAlan::duzMetin(cari, "DEFINITION_"));
        return;
    }
    if (toQString(QevAlan::metin(cari, "ADDR1").value_or("")).isEmpty())
        return;
    harita.showQuery(adresAramaMetni(cari));
}
