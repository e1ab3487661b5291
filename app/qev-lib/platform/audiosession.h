#pragma once
// Configures the system audio session before short sounds are played.
#include <memory>

class AudioSession
{
public:
    virtual ~AudioSession() = default;
    virtual void configure() = 0;
    static std::shared_ptr<AudioSession> desktopDefault();
};
