#pragma once
class PluginRegistrar;

// Audio session: Qt needs no session set-up on the desktop.
class QtAudioSessionPlugin
{
public:
    static void registerWithRegistrar(PluginRegistrar *registrar);
};
