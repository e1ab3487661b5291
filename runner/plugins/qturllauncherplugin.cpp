#include "qturllauncherplugin.h"

#include "platform/pluginregistry.h"
#include "platform/urllauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <chrono>
#include <memory>
#include <qcorotimer.h>

namespace {
struct QtUrlLauncher final : UrlLauncher
{
    bool canLaunch(const QString &url) override
    {
        const QUrl u(url);
        return u.isValid() && !u.scheme().isEmpty();
    }
    bool launch(const QString &url) override { return canLaunch(url) && QDesktopServices::openUrl(QUrl(url)); }

    // xdg-open says whether the desktop had a program for the file: it ends at once with 0
    // when it handed the file over, with 3 or 4 when there is none or it failed. One that
    // is still running after a while runs the program itself, so the file is open; it is
    // left running and cleared up when it ends.
    QCoro::Task<bool> openFile(QString path) override
    {
        const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (xdgOpen.isEmpty())
            co_return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        struct Son
        {
            bool bitti = false;
            bool acildi = false;
        };
        auto son = std::make_shared<Son>();
        auto *surec = new QProcess;
        QObject::connect(surec, &QProcess::finished, surec, [son](int kod, QProcess::ExitStatus durum) {
            son->bitti = true;
            son->acildi = durum == QProcess::NormalExit && kod == 0;
        });
        QObject::connect(surec, &QProcess::errorOccurred, surec, [son](QProcess::ProcessError hata) {
            if (hata == QProcess::FailedToStart)
                son->bitti = true;
        });
        // The path is one argument: no shell reads it.
        surec->start(xdgOpen, {path});
        for (int i = 0; i < 30 && !son->bitti; ++i)
            co_await QCoro::sleepFor(std::chrono::milliseconds(100));
        if (!son->bitti) {
            QObject::connect(surec, &QProcess::finished, surec, &QObject::deleteLater);
            co_return true;
        }
        surec->deleteLater();
        co_return son->acildi;
    }
};
} // namespace

void QtUrlLauncherPlugin::registerWithRegistrar(PluginRegistrar *r) { r->publish<UrlLauncher>(std::make_shared<QtUrlLauncher>()); }
