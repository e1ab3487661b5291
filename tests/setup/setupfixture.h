#pragma once
// A fresh machine for the set-up screens: its own folders, the deployment pointing the
// central service, the SMS gateway and the demo server at REST stand-ins on loopback,
// the database opened, the Turkish texts loaded and a root navigator on a real window.
#include "classes/ortak.h"
#include "classes/qevdeployment.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevnavigatorkey.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "restdouble.h"
#include "ui/qwnavigator.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>
#include <memory>

struct SetupFixture
{
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<RestDouble> sirket;  // the company's own server
    std::unique_ptr<RestDouble> merkez;  // the central service and the SMS gateway
    std::unique_ptr<RestDouble> demo;    // the maker's demo server
    std::unique_ptr<QwNavigator> nav;

    static constexpr const char *kSmsKullanici = "test-maker-user";
    static constexpr const char *kSmsSifre = "test-maker-secret";

    bool ac()
    {
        env = std::make_unique<QevTestEnvironment>();
        sirket = std::make_unique<RestDouble>();
        merkez = std::make_unique<RestDouble>();
        demo = std::make_unique<RestDouble>();
        if (!sirket->isListening() || !merkez->isListening() || !demo->isListening())
            return false;
        if (!deploymentYaz(deployment(demo->baseUrl(), merkez->baseUrl())))
            return false;
        if (!QevSqlite::createAndOpenDatabase())
            return false;
        Static::dilDosyasiYukle(QStringLiteral("tr"));
        merkez->setDefault(QStringLiteral("/direct"), RestReply::text(QStringLiteral("OK")));
        nav = std::make_unique<QwNavigator>();
        nav->setRootPage(new QWidget);
        nav->resize(480, 800);
        nav->show();
        if (!QTest::qWaitForWindowExposed(nav.get()))
            return false;
        navigatorKey().attach(nav.get());
        return true;
    }

    void kapat()
    {
        if (nav)
            navigatorKey().detach(nav.get());
        nav.reset();
        demo.reset();
        merkez.reset();
        sirket.reset();
        env.reset();
    }

    // Test values; the central service and the SMS gateway at `merkezAdresi`.
    static Json deployment(const QString &demoAdresi, const QString &merkezAdresi)
    {
        return Json{{"YEREL_DEPO_ANAHTARI", "dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="},
                    {"CIHAZ_SIFRELEME_ANAHTARI", "TESTONLYdeviceCipherKey32chars!!"},
                    {"ORTAK_SIFRELEME_ANAHTARI", "TESTONLYcommonCipherKey32chars!!"},
                    {"ORTAK_SIFRELEME_IV", "TESTONLY16charIV"},
                    {"SMS_GECIDI_ADRESI", toStd(merkezAdresi)},
                    {"SMS_HESAP_KULLANICI_ADI", kSmsKullanici},
                    {"SMS_HESAP_SIFRE", kSmsSifre},
                    {"SMS_HESAP_GONDERICI", "TESTMAKER"},
                    {"MERKEZI_SERVIS_ADRESI", toStd(merkezAdresi + QStringLiteral("/merkez"))},
                    {"DEMO_SUNUCU_ADRESI", toStd(demoAdresi)}};
    }

    static bool deploymentYaz(const Json &d)
    {
        QFile f(QevDeployment::dosyaYolu());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(QByteArray::fromStdString(d.dump()));
        f.close();
        return QevDeployment::yukle();
    }

    // The keys of the local store file, as it is on disk.
    static Json depoDosyasi()
    {
        QFile f(QevLocalStorage::dosyaYolu());
        if (!f.open(QIODevice::ReadOnly))
            return Json::object();
        const Json j = Json::parse(f.readAll().toStdString(), nullptr, false);
        return j.is_object() ? j : Json::object();
    }

    static QString ortakSifrele(const QString &s) { return Ortak().sifrele(s); }

    static Json zarf(int sonuc, const Json &veri = Json())
    {
        Json z{{"Sonuc", sonuc}, {"SonucMesaji", ""}};
        if (!veri.is_null())
            z["SonucJSON"] = veri;
        return z;
    }
};

// Waits (event loop running) until the condition holds or the time is up.
template <typename F>
bool bekle(F kosul, int ms = 5000)
{
    return QTest::qWaitFor(kosul, ms);
}
