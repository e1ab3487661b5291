#pragma once
// Helpers of the device-service tests: the deployment file with test keys in the test's
// own application-support folder, an OpenSSL command-line cross-check of the field
// cipher, and running an asynchronous step to its end.
#include "classes/qevdeployment.h"
#include "classes/qevjson.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QCoroTask>
#include <optional>
#include <qcorotask.h>

inline constexpr const char *kOrtakAnahtar = "TESTONLYcommonCipherKey32chars!!";
inline constexpr const char *kOrtakIv = "TESTONLY16charIV";
inline constexpr const char *kCihazAnahtar = "TESTONLYdeviceCipherKey32chars!!";

inline Json testDeploymentValues()
{
    return Json{{"YEREL_DEPO_ANAHTARI", "dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="},
                {"ORTAK_SIFRELEME_ANAHTARI", kOrtakAnahtar},
                {"ORTAK_SIFRELEME_IV", kOrtakIv},
                {"CIHAZ_SIFRELEME_ANAHTARI", kCihazAnahtar},
                {"PUSH_UYGULAMA_KIMLIGI", "00000000-0000-4000-8000-000000000000"},
                {"PUSH_REST_ANAHTARI", "test-push-rest-key"}};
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
inline void runTask(QCoro::Task<void> &&t) { QCoro::waitFor(std::move(t)); }

inline bool opensslAvailable() { return !QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty(); }

// AES-256-CTR of the given bytes by the openssl tool (no padding of its own: CTR is a
// stream mode), as base64; nullopt when the tool fails.
inline std::optional<QString> opensslCtr(const QByteArray &key, const QByteArray &iv, const QByteArray &data,
                                         bool decrypt = false)
{
    QProcess p;
    QStringList args{QStringLiteral("enc"), QStringLiteral("-aes-256-ctr"), QStringLiteral("-K"),
                     QString::fromLatin1(key.toHex()), QStringLiteral("-iv"), QString::fromLatin1(iv.toHex())};
    if (decrypt)
        args << QStringLiteral("-d");
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForStarted(5000))
        return std::nullopt;
    p.write(data);
    p.closeWriteChannel();
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromLatin1(p.readAllStandardOutput().toBase64());
}

inline QByteArray pkcs7(QByteArray bytes)
{
    const int pad = 16 - int(bytes.size() % 16);
    bytes.append(QByteArray(pad, char(pad)));
    return bytes;
}
