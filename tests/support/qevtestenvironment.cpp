/*
 * Gives a test its own directories and clears the state that services keep for the whole process.
 * Construction resets first, then creates the folders and installs them; destruction resets again
 * and puts the desktop directories back. The reset runs a shared list of hooks, built-in ones
 * first and added ones after them. The database helper builds on this by writing a deployment,
 * loading the texts and opening the database in that order.
 */
#include "qevtestenvironment.h"

#include "classes/baslangic.h"
#include "classes/qevbaglantidurumu.h"
#include "classes/ortaknative.h"
#include "classes/qevdepoanahtari.h"
#include "classes/qevdeployment.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/qevwebsocket.h"
#include "classes/senkronkilidi.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "classes/yetki.h"
#include "platform/platform.h"
#include "platform/standarddirectories.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <vector>

namespace {
struct TempDirectories final : StandardDirectories
{
    QString base;
    QString applicationSupport() const override { return base + QStringLiteral("/support"); }
    QString documents() const override { return base + QStringLiteral("/documents"); }
    QString temporary() const override { return base + QStringLiteral("/tmp"); }
};

// A function-local static is built on first use, so another source file may add a hook during its
// own static initialisation.
std::vector<std::function<void()>> &hooks()
{
    // The process-wide state of the core services is forgotten for every test.
    static std::vector<std::function<void()>> h = {
        [] { Static::unut(); },
        [] { QevLocalStorage::unut(); },
        [] { QevDeployment::unut(); },
        [] { QevDepoAnahtari::unut(); },
        [] { Yetki::unut(); },
        [] { QevSqlite::closeDatabase(); },
        [] { OrtakNative::konumIzni() = false; },
        [] { QevWebSocket::unut(); },
        [] { Baslangic::unut(); },
        [] { SenkronKilidi::unut(); },
    };
    return h;
}
} // namespace

// Hooks stay for the life of the process and run in the order added; adding one twice runs it
// twice. A hook must not add another, since the reset is walking this vector.
void QevTestEnvironment::addResetHook(std::function<void()> hook) { hooks().push_back(std::move(hook)); }

void QevTestEnvironment::resetProcessState()
{
    QevBaglantiDurumu::setSonCagriUlasamadi(false);
    for (auto &h : hooks())
        h();
}

QevTestEnvironment::QevTestEnvironment()
{
    resetProcessState();
    auto dirs = std::make_shared<TempDirectories>();
    dirs->base = m_dir.path();
    QDir().mkpath(dirs->applicationSupport());
    QDir().mkpath(dirs->documents());
    QDir().mkpath(dirs->temporary());
    Platform::install<StandardDirectories>(dirs);
}

QevTestEnvironment::~QevTestEnvironment()
{
    // Runs while the folder still exists: m_dir is destroyed after this body, so the database is
    // closed before its files are removed.
    resetProcessState();
    Platform::install<StandardDirectories>(StandardDirectories::desktopDefault());
}

QString QevTestEnvironment::applicationSupport() const { return m_dir.path() + QStringLiteral("/support"); }
QString QevTestEnvironment::documents() const { return m_dir.path() + QStringLiteral("/documents"); }

bool QevTestEnvironment::dagitimYaz(const Json &degerler)
{
    QFile f(QevDeployment::dosyaYolu());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(QByteArray::fromStdString(degerler.dump()));
    // Closing flushes the buffered bytes, so the load on the next line reads the complete file.
    f.close();
    QevDeployment::yukle();
    return true;
}

Json QevTestEnvironment::testAnahtarlari()
{
    return Json{{"CIHAZ_SIFRELEME_ANAHTARI", "TESTONLYdeviceCipherKey32chars!!"},
                {"YEREL_DEPO_ANAHTARI", "dGVzdC1vbmx5LWtleS1kby1ub3QtZGVwbG95LTMyYnk="},
                {"ORTAK_SIFRELEME_ANAHTARI", "TESTONLYcommonCipherKey32chars!!"},
                {"ORTAK_SIFRELEME_IV", "TESTONLY16charIV"}};
}

bool QevTestEnvironment::hazirVeritabani(const Json &ekDegerler)
{
    Json d = testAnahtarlari();
    // Extra values replace test keys of the same name as a whole; nested objects are not merged.
    for (auto it = ekDegerler.begin(); it != ekDegerler.end(); ++it)
        d[it.key()] = it.value();
    // Each step needs the one before, and the first failure skips the rest. The temporary Sync
    // lives until the end of the expression, so it outlasts the coroutine that waitFor runs to
    // completion.
    return dagitimYaz(d) && Static::dilDosyasiYukle(QStringLiteral("tr")) && QevSqlite::createAndOpenDatabase()
        && QCoro::waitFor(Sync().veritabaniHazirla(false));
}
