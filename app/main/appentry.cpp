#include "appentry.h"

#include "classes/qevdeployment.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "classes/sync.h"

#include <QApplication>
#include <QDebug>
#include <QLocale>
#include <QWidget>

namespace App {

namespace {
// The language code of the device's first preferred locale ("tr" for "tr-TR").
QString deviceLanguage()
{
    const QStringList langs = QLocale::system().uiLanguages();
    const QLocale first = langs.isEmpty() ? QLocale::system() : QLocale(langs.first());
    return QLocale::languageToCode(first.language());
}

// The logical width of the main window, for the width classes of the screens.
std::optional<double> mainWindowWidth()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isWindow() && w->isVisible())
            return double(w->width());
    return std::nullopt;
}
} // namespace

QCoro::Task<void> init()
{
    // 0. the deployment's configuration (keys, credentials, outside addresses).
    QevDeployment::yukle();
    // 1. culture from the key-value store.
    QevLocalStorage storage;
    const QString culture = co_await storage.culture(deviceLanguage());
    // 2. translation map "assets/i18n/<culture>.json"; a culture without a file of its
    //    own is shown in English rather than as bare keys.
    if (!Static::dilDosyasiYukle(culture) && culture != QLatin1String("en"))
        Static::dilDosyasiYukle(QStringLiteral("en"));
    Static::setPencereGenisligiKaynagi(&mainWindowWidth);
    // 3. the database: open it and create every missing table. Each further step is
    //    wired in here as its service lands.
    if (const DbStatus db = QevSqlite::createAndOpenDatabase(); !db) {
        qWarning().noquote() << "the local database could not be opened:" << db.error();
        co_return;
    }
    // 4. the settings over their defaults, the company and the page list.
    co_await Sync().veritabaniHazirla(false);
    co_return;
}

} // namespace App
