#pragma once
// Plays short sounds given as an asset path ("assets/sounds/...").
#include <QString>
#include <memory>

class AudioPlayer
{
public:
    virtual ~AudioPlayer() = default;
    // Starts playing; false when the sound cannot be played.
    virtual bool play(const QString &assetPath) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    static std::shared_ptr<AudioPlayer> desktopDefault();
};
