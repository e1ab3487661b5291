#pragma once
// The machine of the approval tests: the screen fixture (real database with its views,
// the REST double as the server, translations, a shown navigator), the test dialog
// service and a signed-in user whose stored rights a test chooses.
#include "classes/qevalan.h"
#include "classes/qevlocalstorage.h"
#include "qevtestdialogservice.h"
#include "screens/screensfixture.h"
#include "ui/qwgirdikutusu.h"

#include <QLineEdit>
#include <QTest>


namespace onay {

using namespace ekran;

// A rights tree with the given entries under YETKI_ROOT / BELGE_YETKI.
inline Json belgeYetkisi(const Json &haklar) { return Json{{"YETKI_ROOT", {{"BELGE_YETKI", haklar}}}}; }

struct Makine
{
    Ortam o;
    std::unique_ptr<QevTestDialogService> dialogs;
    QWidget *kok = nullptr;

    // A user of the rights type `yetkiTuru`; with a tree, that tree stored under "yetki".
    bool ac(int yetkiTuru = 3, const std::optional<Json> &agac = std::nullopt)
    {
        if (!o.ac())
            return false;
        kok = new QWidget;
        o.goster(kok);
        dialogs = std::make_unique<QevTestDialogService>();
        return o.servisSec()
               && Ortam::kullaniciGir(Json{{"ID", 4}, {"AUTH_ID", yetkiTuru}, {"SLSMAN_REF", 9},
                                           {"CLIENT_SLSMAN_REF", 12}, {"PARENT_ID", 1}, {"WAREHOUSE_REF", 0}})
               && (!agac || yetkiYaz(*agac));
    }
    void kapat()
    {
        dialogs.reset();
        o.kapat();
    }
    static bool yetkiYaz(const Json &agac)
    {
        return calistir(QevLocalStorage().setLocalStorageString(QStringLiteral("yetki"), toQString(agac.dump())));
    }
    int istekler(const QString &yol) const { return int(o.sv->requestsTo(QStringLiteral("/api") + yol).size()); }
    RestRequest son(const QString &yol) const { return o.sv->requestsTo(QStringLiteral("/api") + yol).last(); }
    std::vector<QevTestDialogService::Cagri> cagrilar(const char *tur) const
    {
        return dialogs->cagrilar(QString::fromLatin1(tur));
    }
};

} // namespace onay
