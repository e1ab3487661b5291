#include "qtsharingplugin.h"

#include "platform/pluginregistry.h"
#include "platform/platform.h"
#include "platform/sharingservice.h"
#include "platform/urllauncher.h"

#include <QFileInfo>

namespace {
// The desktop has no share sheet: the file's folder is opened so the user can take it.
// Both go through the launcher, which hears from xdg-open whether anything opened.
struct QtSharing final : SharingService
{
    QCoro::Task<bool> shareFile(QString path, QString) override
    {
        const QFileInfo fi(path);
        if (!fi.exists())
            co_return false;
        auto ac = Platform::get<UrlLauncher>().openFile(fi.absolutePath());
        co_return co_await std::move(ac);
    }
    // An export is opened with the program for its type.
    QCoro::Task<bool> shareFile(QString path, QString, QString, QString) override
    {
        const QFileInfo fi(path);
        if (!fi.exists())
            co_return false;
        auto ac = Platform::get<UrlLauncher>().openFile(fi.absoluteFilePath());
        co_return co_await std::move(ac);
    }
};
} // namespace

void QtSharingPlugin::registerWithRegistrar(PluginRegistrar *r) { r->publish<SharingService>(std::make_shared<QtSharing>()); }
