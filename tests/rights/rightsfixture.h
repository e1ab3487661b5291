#pragma once
// Helpers of the rights tests: a deployment file with test values in the test's own
// application-support folder, a signed-in user stored through the key-value store, and
// running an asynchronous step to its end.
#include "classes/qevdeployment.h"
#include "classes/qevjson.h"
#include "classes/qevlocalstorage.h"

#include <QCoroTask>
#include <QFile>
#include <qcorotask.h>

template <class T>
T runTask(QCoro::Task<T> &&t)
{
    return QCoro::waitFor(std::move(t));
}

inline void writeTestDeployment()
{
    const Json values{{"YEREL_DEPO_ANAHTARI", "dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="}};
    QFile f(QevDeployment::dosyaYolu());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(QByteArray::fromStdString(values.dump()));
    f.close();
    QevDeployment::yukle();
}

// Signs a user in as the login does: the user under "personel", the tree under "yetki".
inline bool signIn(int authId, const Json &ozellik = Json())
{
    Json user{{"ID", 7}, {"AUTH_ID", authId}, {"OZELLIK_JSON", ozellik.is_null() ? std::string() : ozellik.dump()}};
    return runTask(QevLocalStorage().storagePersonelEkle(user));
}
