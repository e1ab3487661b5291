#pragma once
class PluginRegistrar;

// The machine's cameras through Qt Multimedia: video inputs, pictures to JPEG files in
// the temporary folder, a video widget as the preview.
class QtCameraPlugin
{
public:
    static void registerWithRegistrar(PluginRegistrar *registrar);
};
