#pragma once
class PluginRegistrar;

// The standard directories of this desktop.
class QtStandardDirectoriesPlugin
{
public:
    static void registerWithRegistrar(PluginRegistrar *registrar);
};
