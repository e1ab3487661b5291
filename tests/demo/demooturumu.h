#pragma once
// A demo server of its own for a test: a fresh test machine, the server on a new file in
// a temporary folder, and a client signed in as the sample user "ahmet". A test class
// takes it as a base and opens it in `init`, closes it in `cleanup`.
#include "business/bllsayfa.h"
#include "classes/qevdeployment.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/yetki.h"
#include "demoistemci.h"
#include "demosunucu.h"
#include "qevtestenvironment.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

struct DemoOturumu
{
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> sunucu;
    std::unique_ptr<DemoIstemci> istemci;
    QString tok;

    // False with the reason when the server does not start or the sign-in fails.
    bool demoAc(QString *hata)
    {
        env = std::make_unique<QevTestEnvironment>();
        dizin = std::make_unique<QTemporaryDir>();
        sunucu = std::make_unique<DemoSunucu>();
        if (!sunucu->baslat({dizin->filePath("demo.sqlite")}, hata))
            return false;
        istemci = std::make_unique<DemoIstemci>(sunucu->adres());
        istemci->kullaniciId = 2;
        tok = istemci->token("ahmet", "ahmet123");
        if (tok.isEmpty())
            *hata = QStringLiteral("the sample user could not sign in");
        return !tok.isEmpty();
    }
    // The application itself signed in to a fresh demo server as the field salesman (or
    // the sample user at `kullaniciSirasi` of the personnel list), as
    // first set-up leaves it: a deployment file with the store's test key, a new
    // database, the server as the stored service and his personnel record. False with the
    // reason otherwise.
    bool uygulamaAc(QString *hata, int kullaniciSirasi = 1)
    {
        env = std::make_unique<QevTestEnvironment>();
        QFile f(QevDeployment::dosyaYolu());
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write("{\"YEREL_DEPO_ANAHTARI\":\"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk=\"}");
        f.close();
        QevDeployment::yukle();
        if (!QevSqlite::createAndOpenDatabase())
            return false;
        dizin = std::make_unique<QTemporaryDir>();
        sunucu = std::make_unique<DemoSunucu>();
        if (!sunucu->baslat({dizin->filePath("demo.sqlite")}, hata))
            return false;
        istemci = std::make_unique<DemoIstemci>(sunucu->adres());
        const Json personel = istemci->apiGet("/NoAuth/Personeller").veri()[size_t(kullaniciSirasi)];
        QevLocalStorage store;
        const bool tamam =
            QCoro::waitFor(store.storageServisBilgisiEkle(Json{{"Adres", toStd(sunucu->adres())}, {"ServisTanimi", "Demo"}})) &&
            QCoro::waitFor(store.setLocalStorageString("personel", toQString(personel.dump())));
        if (!tamam)
            *hata = QStringLiteral("the application could not be signed in");
        return tamam;
    }
    // His page rights as the login leaves them: downloaded and in force. False with the
    // reason otherwise.
    bool sayfaYetkileriniAl(QString *hata)
    {
        const DbStatus indirilen = QCoro::waitFor(BllSayfa().syncYetki(false));
        if (!indirilen.ok()) {
            *hata = indirilen.error();
            return false;
        }
        const auto satirlar = BllSayfa().getAll();
        if (!satirlar || satirlar->size() != 1) {
            *hata = QStringLiteral("the page rights were not stored once");
            return false;
        }
        Yetki::sayfalar() = Json::parse((*satirlar)[0]["PAGES_JSON"].get<std::string>());
        return true;
    }
    void demoKapat()
    {
        istemci.reset();
        sunucu.reset();
        dizin.reset();
        env.reset();
    }
};
