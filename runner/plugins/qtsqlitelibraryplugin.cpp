/*
 * Publishes the object SqliteLibrary::desktopDefault() returns as the SqliteLibrary service.
 */
#include "qtsqlitelibraryplugin.h"

#include "platform/pluginregistry.h"
#include "platform/sqlitelibrary.h"

void QtSqliteLibraryPlugin::registerWithRegistrar(PluginRegistrar *r)
{
    r->publish<SqliteLibrary>(SqliteLibrary::desktopDefault());
}
