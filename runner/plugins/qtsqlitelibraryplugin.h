#pragma once
class PluginRegistrar;

// The native SQLite library.
class QtSqliteLibraryPlugin
{
public:
    static void registerWithRegistrar(PluginRegistrar *registrar);
};
