/*
 * Fetches a customer's risk report and brings the customer up on a map. The report comes through
 * the m_risk object, while the map functions are static and work on the customer row alone.
 * cariKoordinatGetir supplies the coordinates for konumaGit, and its empty result is what sends
 * konumaGit to the address search.
 */
#include "musteridetayback.h"

#include "business/bllcaririsklimiti.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "classes/qevhttp.h"
#include "platform/maplauncher.h"
#include "platform/platform.h"

#include <QDebug>
#include <QStringList>
#include <cmath>

MusteriDetayBack::MusteriDetayBack() : m_risk(std::make_unique<BllCariRiskLimiti>()) {}

// Defined here, where BllCariRiskLimiti is a complete type; the unique_ptr could not delete it
// from the header's forward declaration.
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
    // A missing part still leaves its space, so the text can hold two spaces in a row.
    return parca("ADDR1") + QLatin1Char(' ') + parca("ADDR2") + QLatin1Char(' ') + parca("TOWN") + QLatin1Char(' ')
           + parca("CITY");
}

QString MusteriDetayBack::konumaGit(const std::vector<double> &koordinatlar, const Json &cari)
{
    MapLauncher &harita = Platform::get<MapLauncher>();
    QString neden;
    // Any size other than 2 counts as no position and falls through to the address.
    if (koordinatlar.size() == 2) {
        if (!harita.showCoordinates(koordinatlar[0], koordinatlar[1], QevAlan::duzMetin(cari, "DEFINITION_")))
            neden = QString::fromUtf8("Harita açılamadı: bu bilgisayarda haritayı açacak bir tarayıcı bulunamadı.");
    } else if (toQString(QevAlan::metin(cari, "ADDR1").value_or("")).isEmpty()) {
        neden = QString::fromUtf8("Müşterinin konumu da adresi de kayıtlı değil; haritada gösterilecek bir yer yok.");
    } else if (!harita.showQuery(adresAramaMetni(cari))) {
        neden = QString::fromUtf8("Harita açılamadı: bu bilgisayarda haritayı açacak bir tarayıcı bulunamadı.");
    }
    if (!neden.isEmpty()) {
        // Never nothing in silence: the user is told why the map did not open.
        qWarning().noquote() << neden;
        auto dialogs = QevDialogService::olustur();
        [[maybe_unused]] auto bildirim = dialogs->snackBar(Static::getLangData("uyari"), neden, 4000);
    }
    return neden;
}
