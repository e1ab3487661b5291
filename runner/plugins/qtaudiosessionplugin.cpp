/*
 * Publishes an AudioSession whose configure does nothing, so code asking for the interface still
 * gets an object.
 */
#include "qtaudiosessionplugin.h"

#include "platform/audiosession.h"
#include "platform/pluginregistry.h"

namespace {
struct QtAudioSession final : AudioSession
{
    void configure() override {}
};
} // namespace

void QtAudioSessionPlugin::registerWithRegistrar(PluginRegistrar *r) { r->publish<AudioSession>(std::make_shared<QtAudioSession>()); }
