#pragma once
// A fresh machine for the customer and user tests: the deployment file with test keys, a
// real database, the REST double on loopback chosen as the server with a token, and a
// way to read what was written to the log.
#include "classes/qevdepoanahtari.h"
#include "classes/qevdeployment.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "restdouble.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <memory>

inline constexpr const char *kCihazAnahtari = "TESTONLYdeviceCipherKey32chars!!";

template <class T>
T runTask(QCoro::Task<T> &&t)
{
    return QCoro::waitFor(std::move(t));
}
inline void runTask(QCoro::Task<void> &&t) { QCoro::waitFor(std::move(t)); }

inline QString text(const Json &j) { return j.is_string() ? toQString(j.get<std::string>()) : QStringLiteral("<null>"); }

// The server's answer envelope.
inline RestReply zarf(int sonuc, const Json &veri = Json(), const char *mesaj = "")
{
    return RestReply::json(Json{{"Sonuc", sonuc}, {"SonucMesaji", mesaj}, {"SonucJSON", veri}});
}

// Everything written to the log while it lives.
class LogKaydi
{
public:
    LogKaydi() { m_onceki = qInstallMessageHandler(&LogKaydi::yakala); satirlar().clear(); }
    ~LogKaydi() { qInstallMessageHandler(m_onceki); }
    static QStringList &satirlar()
    {
        static QStringList s;
        return s;
    }
    static bool icerir(const QString &parca)
    {
        for (const QString &s : satirlar())
            if (s.contains(parca))
                return true;
        return false;
    }

private:
    static void yakala(QtMsgType, const QMessageLogContext &, const QString &msg) { satirlar().append(msg); }
    QtMessageHandler m_onceki = nullptr;
};

struct CustomersFixture
{
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<RestDouble> sv;

    // `yerelAnahtar` false leaves the at-rest key out of the deployment.
    bool ac(bool yerelAnahtar = true)
    {
        env = std::make_unique<QevTestEnvironment>();
        Json d{{"CIHAZ_SIFRELEME_ANAHTARI", kCihazAnahtari}};
        if (yerelAnahtar)
            d["YEREL_DEPO_ANAHTARI"] = "dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk=";
        else // no at-rest key can be had at all: not even a key file can be made
            QDir().mkpath(QevDepoAnahtari::dosyaYolu());
        QFile f(QevDeployment::dosyaYolu());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(QByteArray::fromStdString(d.dump()));
        f.close();
        QevDeployment::yukle();
        if (!QevSqlite::createAndOpenDatabase())
            return false;
        sv = std::make_unique<RestDouble>();
        if (!sv->isListening())
            return false;
        QevLocalStorage depo;
        return runTask(depo.storageServisBilgisiEkle(Json{{"ID", 1}, {"Adres", toStd(sv->baseUrl())}}))
               && runTask(depo.setLocalStorageString("token", QStringLiteral("gecerli")));
    }
    void kapat()
    {
        sv.reset();
        env.reset();
    }
    static bool kullaniciGir(const Json &user)
    {
        return runTask(QevLocalStorage().setLocalStorageString("personel", toQString(user.dump())));
    }
};
