#pragma once
class PluginRegistrar;

// Device information from the host's name.
class QtDeviceInfoPlugin
{
public:
    static void registerWithRegistrar(PluginRegistrar *registrar);
};
