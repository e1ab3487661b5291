#pragma once
// A fresh machine for the catalogue tests: its own folders, an open database and, when
// asked, the REST double selected as the server.
#include "classes/qevdeployment.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "qevtestenvironment.h"
#include "restdouble.h"

#include <QCoroTask>
#include <QFile>
#include <QTest>
#include <memory>


template <class T>
T runTask(QCoro::Task<T> &&t)
{
    return QCoro::waitFor(std::move(t));
}
inline void runTask(QCoro::Task<void> &&t) { QCoro::waitFor(std::move(t)); }

inline QString text(const Json &j) { return j.is_string() ? toQString(j.get<std::string>()) : QStringLiteral("<null>"); }

// A reply envelope of the server.
inline RestReply zarf(qint64 sonuc, const Json &veri, const char *mesaj = "")
{
    return RestReply::json(Json{{"Sonuc", sonuc}, {"SonucMesaji", mesaj}, {"SonucJSON", veri}});
}

struct CatalogMachine
{
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<RestDouble> sunucu;

    // With `sunucuIle` the REST double is the selected server.
    bool open(bool sunucuIle = true)
    {
        env = std::make_unique<QevTestEnvironment>();
        QFile f(QevDeployment::dosyaYolu());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(R"({"YEREL_DEPO_ANAHTARI":"dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="})");
        f.close();
        QevDeployment::yukle();
        if (!QevSqlite::createAndOpenDatabase())
            return false;
        if (sunucuIle) {
            sunucu = std::make_unique<RestDouble>();
            if (!sunucu->isListening())
                return false;
            if (!runTask(QevLocalStorage().storageServisBilgisiEkle(
                    Json{{"ID", 1}, {"Adres", toStd(sunucu->baseUrl())}, {"ServisTanimi", "test"}})))
                return false;
        }
        return true;
    }
    void close()
    {
        sunucu.reset();
        env.reset();
    }
    QString adres() const { return sunucu ? sunucu->baseUrl() : QString(); }
};
