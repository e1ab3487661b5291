#pragma once
class PluginRegistrar;

// Short sounds through Qt Multimedia.
class QtAudioPlayerPlugin
{
public:
    static void registerWithRegistrar(PluginRegistrar *registrar);
};
