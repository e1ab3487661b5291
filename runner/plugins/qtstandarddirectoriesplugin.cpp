#include "qtstandarddirectoriesplugin.h"

#include "platform/pluginregistry.h"
#include "platform/standarddirectories.h"

void QtStandardDirectoriesPlugin::registerWithRegistrar(PluginRegistrar *r)
{
    // The system locations are what Qt answers; the desktop default already speaks them.
    r->publish<StandardDirectories>(StandardDirectories::desktopDefault());
}
