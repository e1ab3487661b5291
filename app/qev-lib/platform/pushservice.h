#pragma once
// The push-notification client. The desktop has no native side: registration keeps the
// tags it was given and returns at once, so start-up never waits on it.
#include <QStringList>
#include <memory>

class PushService
{
public:
    virtual ~PushService() = default;
    virtual bool available() const = 0;
    virtual void registerDevice(const QString &appId) = 0;
    virtual void setTags(const QStringList &tags) = 0;
    virtual QStringList tags() const = 0;
    static std::shared_ptr<PushService> desktopDefault();
};
