#pragma once
class PluginRegistrar;

// Database access through the system SQLite library.
class QtSqliteAccessPlugin
{
public:
    static void registerWithRegistrar(PluginRegistrar *registrar);
};
