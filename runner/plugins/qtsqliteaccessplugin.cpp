/*
 * Publishes the object SqliteAccess::desktopDefault() returns as the SqliteAccess service.
 */
#include "qtsqliteaccessplugin.h"

#include "platform/pluginregistry.h"
#include "platform/sqliteaccess.h"

void QtSqliteAccessPlugin::registerWithRegistrar(PluginRegistrar *r)
{
    r->publish<SqliteAccess>(SqliteAccess::desktopDefault());
}
