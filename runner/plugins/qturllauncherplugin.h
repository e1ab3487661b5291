#pragma once
class PluginRegistrar;

// Opens addresses with their desktop handler.
class QtUrlLauncherPlugin
{
public:
    static void registerWithRegistrar(PluginRegistrar *registrar);
};
