#pragma once
// The machine of the personnel screens: the screen fixture (real database, REST double,
// translations, a shown navigator), a signed-in manager with a token, the sample cash
// boxes, depots and users on the double, the recording dialog service, and screens opened
// in a real modal or pushed, whose result is kept.
#include "../itemlist/itemlistfixture.h"
#include "classes/ortak.h"
#include "ui/qwdialogs.h"
#include "ui/qwsayfatablosu.h"

#include <QLabel>
#include <QWidget>

namespace personeltest {

using namespace ekran;
using stokliste::Acilan;
using stokliste::SahteSayfa;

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

struct PersonelOrtami
{
    Ortam o;
    QWidget *ilk = nullptr;
    std::unique_ptr<QevTestDialogService> dialog;
    std::vector<std::unique_ptr<Acilan>> acilanlar;
    std::map<QString, QwSayfaTablosu::SayfaKurucu> oncekiSayfalar;

    bool ac(const Json &kullanici = Json{{"ID", 1}, {"AUTH_ID", 1}})
    {
        if (!o.ac())
            return false;
        ilk = new QWidget;
        o.goster(ilk);
        oncekiSayfalar = QwSayfaTablosu::kurucular();
        o.sv->setDefault(yol("/Tanimlamalar/Kasalar"), zarf(1, kasalar()));
        o.sv->setDefault(yol("/Kullanici/PersonelListesi"), zarf(1, personeller()));
        o.sv->setDefault(yol("/NoAuth/Personeller"), zarf(1, Json::array()));
        return o.servisSec() && calistir(QevLocalStorage().setLocalStorageString("token", QStringLiteral("t")))
               && Ortam::kullaniciGir(kullanici)
               && satirEkle("M_WAREHOUSE", Json{{"LOGICALREF", 10}, {"NR", 0}, {"NAME", "Merkez Depo"}})
               && satirEkle("M_WAREHOUSE", Json{{"LOGICALREF", 11}, {"NR", 1}, {"NAME", "Araç Deposu"}});
    }
    void kapat()
    {
        o.kapat();
        for (int i = 0; i < 100 && std::any_of(acilanlar.begin(), acilanlar.end(), [](auto &a) { return !a->deger; }); ++i)
            QTest::qWait(5);
        acilanlar.clear();
        dialog.reset();
        QwSayfaTablosu::kurucular() = oncekiSayfalar;
    }
    void kayitliDialog() { dialog = std::make_unique<QevTestDialogService>(); }
    std::vector<QevTestDialogService::Cagri> cagrilar(const char *tur) const
    {
        return dialog ? dialog->cagrilar(QString::fromLatin1(tur)) : std::vector<QevTestDialogService::Cagri>{};
    }
    // The page in a real modal over the window, whatever dialog service is registered.
    Acilan *modaldaAc(QWidget *sayfa)
    {
        QwDialogs d;
        acilanlar.push_back(std::make_unique<Acilan>(d.showPageInModal(ilk, sayfa)));
        return acilanlar.back().get();
    }
    Acilan *sayfaAc(QWidget *sayfa)
    {
        acilanlar.push_back(std::make_unique<Acilan>(Ortak::navPush(ilk, sayfa)));
        return acilanlar.back().get();
    }
    // Stand-ins for pages of other screens, keeping their arguments.
    void sahteSayfa(const char *sinif)
    {
        const QString s = QString::fromLatin1(sinif);
        QwSayfaTablosu::kurucular()[s] = [s](const Json &a) -> QWidget * { return new SahteSayfa(s, a); };
    }
};

inline bool bekle(const std::function<bool()> &kosul, int ms = 5000) { return QTest::qWaitFor(kosul, ms); }

inline QString etiket(QWidget *w, const char *ad)
{
    auto *l = w ? w->findChild<QLabel *>(QString::fromLatin1(ad)) : nullptr;
    return l ? l->text() : QStringLiteral("<yok>");
}

} // namespace personeltest
