/*
 * Publishes a DeviceInfo whose computer name is the host name QSysInfo reports, asked again at
 * each call.
 */
#include "qtdeviceinfoplugin.h"

#include "platform/deviceinfo.h"
#include "platform/pluginregistry.h"

#include <QSysInfo>

namespace {
struct QtDeviceInfo final : DeviceInfo
{
    QString computerName() const override { return QSysInfo::machineHostName(); }
};
} // namespace

void QtDeviceInfoPlugin::registerWithRegistrar(PluginRegistrar *r) { r->publish<DeviceInfo>(std::make_shared<QtDeviceInfo>()); }
