#pragma once
// Opens addresses (web, mail, tel:) in the system browser or their handler.
#include <QString>
#include <memory>
#include <qcorotask.h>

class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;
    virtual bool canLaunch(const QString &url) = 0;
    virtual bool launch(const QString &url) = 0;
    // Opens a file or a folder of this machine with the desktop's program for it; false
    // when no program could (no PDF viewer, no file manager). It answers once the desktop
    // has said so. By default the file's address is launched.
    virtual QCoro::Task<bool> openFile(QString path);
    static std::shared_ptr<UrlLauncher> desktopDefault();
};
