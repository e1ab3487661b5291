#include "qturllauncherplugin.h"

#include "platform/pluginregistry.h"
#include "platform/urllauncher.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
struct QtUrlLauncher final : UrlLauncher
{
    bool canLaunch(const QString &url) override
    {
        const QUrl u(url);
        return u.isValid() && !u.scheme().isEmpty();
    }
    bool launch(const QString &url) override { return canLaunch(url) && QDesktopServices::openUrl(QUrl(url)); }
};
} // namespace

void QtUrlLauncherPlugin::registerWithRegistrar(PluginRegistrar *r) { r->publish<UrlLauncher>(std::make_shared<QtUrlLauncher>()); }
