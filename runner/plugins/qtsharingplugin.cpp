#include "qtsharingplugin.h"

#include "platform/pluginregistry.h"
#include "platform/sharingservice.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
// The desktop has no share sheet: the file's folder is opened so the user can take it.
struct QtSharing final : SharingService
{
    QCoro::Task<bool> shareFile(QString path, QString) override
    {
        QFileInfo fi(path);
        co_return fi.exists() && QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absolutePath()));
    }
    // An export is opened with the program for its type.
    QCoro::Task<bool> shareFile(QString path, QString, QString, QString) override
    {
        QFileInfo fi(path);
        co_return fi.exists() && QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
    }
};
} // namespace

void QtSharingPlugin::registerWithRegistrar(PluginRegistrar *r) { r->publish<SharingService>(std::make_shared<QtSharing>()); }
