#pragma once
// A fresh machine for one test: its own application-support and documents folders in a
// temporary directory, installed as the standard-directories facility, and every piece
// of process-wide state that a service keeps forgotten before and after the test.
#include "classes/qevjson.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QevTestEnvironment
{
public:
    QevTestEnvironment();
    ~QevTestEnvironment();
    QevTestEnvironment(const QevTestEnvironment &) = delete;
    QevTestEnvironment &operator=(const QevTestEnvironment &) = delete;

    QString root() const { return m_dir.path(); }
    QString applicationSupport() const;
    QString documents() const;

    // Writes these deployment values as the installation's deployment file and loads it;
    // false when the file cannot be written.
    static bool dagitimYaz(const Json &degerler);

    // The deployment keys of a test machine (test-only values, never a real installation's).
    static Json testAnahtarlari();

    // A fresh database as start-up leaves it: the test keys and these values as the deployment,
    // the Turkish texts loaded, the file made, its views, settings and company prepared.
    static bool hazirVeritabani(const Json &ekDegerler = Json::object());

    // A service with process-wide state adds here how to forget it.
    static void addResetHook(std::function<void()> hook);
    static void resetProcessState();

private:
    QTemporaryDir m_dir;
};
