#pragma once
// Device information: the computer name serves as the device identifier.
#include <QString>
#include <memory>

class DeviceInfo
{
public:
    virtual ~DeviceInfo() = default;
    // The computer name; an empty text when it cannot be read.
    virtual QString computerName() const = 0;
    static std::shared_ptr<DeviceInfo> desktopDefault();
};
