#pragma once
class PluginRegistrar;

// Location through Qt Positioning.
class QtLocationPlugin
{
public:
    static void registerWithRegistrar(PluginRegistrar *registrar);
};
