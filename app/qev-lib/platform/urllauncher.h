#pragma once
// Opens addresses (web, mail, tel:) in the system browser or their handler.
#include <QString>
#include <memory>

class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;
    virtual bool canLaunch(const QString &url) = 0;
    virtual bool launch(const QString &url) = 0;
    static std::shared_ptr<UrlLauncher> desktopDefault();
};
