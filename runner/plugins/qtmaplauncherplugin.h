#pragma once
class PluginRegistrar;

// Opens the web map for coordinates or an address.
class QtMapLauncherPlugin
{
public:
    static void registerWithRegistrar(PluginRegistrar *registrar);
};
