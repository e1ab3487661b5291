#pragma once
class PluginRegistrar;

// Hands a file to the desktop.
class QtSharingPlugin
{
public:
    static void registerWithRegistrar(PluginRegistrar *registrar);
};
