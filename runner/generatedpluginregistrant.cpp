/*
 * Fills the registry with the desktop implementations of the platform services. Each call asks the
 * registry for a registrar under the plug-in's class name and hands it to that plug-in's static
 * registerWithRegistrar; the audio and camera ones publish a shared object there under its
 * interface type. MainWindow's constructor calls this once its view is attached, passing the view
 * as the registry, which must not be null.
 */
#include "generatedpluginregistrant.h"

#include "platform/pluginregistry.h"
#include "plugins/qtaudioplayerplugin.h"
#include "plugins/qtaudiosessionplugin.h"
#include "plugins/qtcameraplugin.h"
#include "plugins/qtdeviceinfoplugin.h"
#include "plugins/qtjsevaluatorplugin.h"
#include "plugins/qtlocationplugin.h"
#include "plugins/qtmaplauncherplugin.h"
#include "plugins/qtprintingplugin.h"
#include "plugins/qtsharingplugin.h"
#include "plugins/qtsqliteaccessplugin.h"
#include "plugins/qtsqlitelibraryplugin.h"
#include "plugins/qtstandarddirectoriesplugin.h"
#include "plugins/qturllauncherplugin.h"

void RegisterGeneratedPlugins(PluginRegistry *registry)
{
    QtAudioSessionPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("QtAudioSessionPlugin")));
    QtDeviceInfoPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("QtDeviceInfoPlugin")));
    QtJsEvaluatorPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("QtJsEvaluatorPlugin")));
    QtLocationPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("QtLocationPlugin")));
    QtAudioPlayerPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("QtAudioPlayerPlugin")));
    QtMapLauncherPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("QtMapLauncherPlugin")));
    // MainWindow asks for StandardDirectories as soon as this function returns, to find
    // pencere.ini, so this entry has to stay in the list. The camera plug-in asks for it too, but
    // only when a picture is taken, so registering the camera later or earlier makes no difference
    // to it.
    QtStandardDirectoriesPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("QtStandardDirectoriesPlugin")));
    QtPrintingPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("QtPrintingPlugin")));
    QtSharingPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("QtSharingPlugin")));
    QtSqliteAccessPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("QtSqliteAccessPlugin")));
    QtSqliteLibraryPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("QtSqliteLibraryPlugin")));
    QtUrlLauncherPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("QtUrlLauncherPlugin")));
    QtCameraPlugin::registerWithRegistrar(registry->registrarForPlugin(QStringLiteral("QtCameraPlugin")));
}
