#pragma once
// The machine of the personnel screens: that of the print-design screens (real database,
// REST double, translations, a shown navigator, a token, the recording dialog service,
// screens in a real modal or pushed) with the sample cash boxes, depots and users.
#include "../printdesigns/tasarimfixture.h"
#include "classes/ortak.h"
#include "ui/qwdialogs.h"
#include "ui/qwsayfatablosu.h"

#include <QLabel>
#include <QWidget>

namespace personeltest {

using namespace ekran;
using stokliste::Acilan;
using stokliste::SahteSayfa;
using tasarimtest::bekle;
using tasarimtest::etiket;

inline QString yol(const char *p) { return QStringLiteral("/api") + QString::fromLatin1(p); }

// The form fields of a request as "name=value", in order.
inline QStringList alanlar(const RestRequest &r)
{
    QStringList l;
    for (const auto &[ad, deger] : r.form)
        l << ad + QLatin1Char('=') + deger;
    return l;
}

inline Json kasalar()
{
    return Json::array({Json{{"LOGICALREF", 1}, {"NAME", "Merkez Kasa"}}, Json{{"LOGICALREF", 2}, {"NAME", "Araç Kasası"}}});
}

inline Json personeller()
{
    return Json::array(
        {Json{{"ID", 1}, {"CLIENT_NAME", "Elif Demir"}, {"CYPHCODE", "A1"}, {"CS_REF", 1}, {"WAREHOUSE_REF", 0},
              {"AUTH_ID", 1}, {"SPECODE", "MERKEZ"}, {"CLIENT_SLSMAN_REF", 701}, {"SLSMAN_USERNAME", "elif"},
              {"SLSMAN_PASSWORD", "gizli-1"}, {"OZELLIK_JSON", "{\"KULLANICI_OZELLIK\":{\"TELEFON\":\"05321112233\"}}"}},
         Json{{"ID", 2}, {"CLIENT_NAME", "IŞIL Kaya"}, {"CYPHCODE", ""}, {"CS_REF", 9}, {"WAREHOUSE_REF", 1},
              {"AUTH_ID", 3}, {"SPECODE", "SAHA"}, {"CLIENT_SLSMAN_REF", -1}, {"SLSMAN_USERNAME", "isil"},
              {"SLSMAN_PASSWORD", "gizli-2"}, {"OZELLIK_JSON", ""}},
         Json{{"ID", 3}, {"CLIENT_NAME", nullptr}, {"CS_REF", 2}, {"WAREHOUSE_REF", 7}, {"AUTH_ID", 2},
              {"SPECODE", ""}, {"SLSMAN_USERNAME", "demo"}, {"SLSMAN_PASSWORD", "demo"}, {"OZELLIK_JSON", "{bozuk"}}});
}

// The print-design screens' machine (screen fixture, token, recording dialogs, screens
// in a modal or pushed) with the personnel sample data and a manager of id 1 signed in.
struct PersonelOrtami : tasarimtest::TasarimOrtami
{
    std::map<QString, QwSayfaTablosu::SayfaKurucu> oncekiSayfalar;

    bool ac(const Json &kullanici = Json{{"ID", 1}, {"AUTH_ID", 1}})
    {
        if (!TasarimOrtami::ac())
            return false;
        oncekiSayfalar = QwSayfaTablosu::kurucular();
        o.sv->setDefault(yol("/Tanimlamalar/Kasalar"), zarf(1, kasalar()));
        o.sv->setDefault(yol("/Kullanici/PersonelListesi"), zarf(1, personeller()));
        o.sv->setDefault(yol("/NoAuth/Personeller"), zarf(1, Json::array()));
        return Ortam::kullaniciGir(kullanici)
               && satirEkle("M_WAREHOUSE", Json{{"LOGICALREF", 10}, {"NR", 0}, {"NAME", "Merkez Depo"}})
               && satirEkle("M_WAREHOUSE", Json{{"LOGICALREF", 11}, {"NR", 1}, {"NAME", "Araç Deposu"}});
    }
    void kapat()
    {
        TasarimOrtami::kapat();
        QwSayfaTablosu::kurucular() = oncekiSayfalar;
    }
    // Stand-ins for pages of other screens, keeping their arguments.
    void sahteSayfa(const char *sinif)
    {
        const QString s = QString::fromLatin1(sinif);
        QwSayfaTablosu::kurucular()[s] = [s](const Json &a) -> QWidget * { return new SahteSayfa(s, a); };
    }
};

} // namespace personeltest
