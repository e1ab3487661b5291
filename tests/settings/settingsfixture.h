#pragma once
// Small helpers of the settings tests: a deployment file in the test's own
// application-support folder, and running an asynchronous step to its end.
#include "classes/qevdeployment.h"
#include "classes/qevjson.h"

#include <QDir>
#include <QFile>
#include <qcorotask.h>
#include <QCoroTask>

inline Json testDeployment()
{
    return Json{{"YEREL_DEPO_ANAHTARI", "dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="},
                {"LOGO_KULLANICI_ADI", "ABCD"},
                {"LOGO_SIFRE", "WXYZ"},
                {"SMTP_ADRES", "smtp.test.invalid"},
                {"E_ADISYON_API_SERVIS_ADRESI", "http://127.0.0.1:1/eadisyon"},
                {"EDEVLET_SERVIS_ADRESI", "http://127.0.0.1:1/PostboxService.svc"}};
}

inline void writeDeployment(const Json &values)
{
    QFile f(QevDeployment::dosyaYolu());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(QByteArray::fromStdString(values.dump()));
    f.close();
    QevDeployment::yukle();
}

template <class T>
T runTask(QCoro::Task<T> &&t)
{
    return QCoro::waitFor(std::move(t));
}
