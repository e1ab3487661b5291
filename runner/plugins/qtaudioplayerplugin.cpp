/*
 * Plays one sound at a time through a single reused QSoundEffect, so a new sound cuts off the one
 * before it.
 */
#include "qtaudioplayerplugin.h"

#include "platform/audioplayer.h"
#include "platform/pluginregistry.h"

#include <QSoundEffect>
#include <QUrl>

namespace {
struct QtAudioPlayer final : AudioPlayer
{
    std::unique_ptr<QSoundEffect> effect;

    bool play(const QString &assetPath) override
    {
        if (!effect)
            effect = std::make_unique<QSoundEffect>();
        effect->stop();
        effect->setSource(QUrl(QStringLiteral("qrc:/") + assetPath));
        // A source that is still loading is no error and plays once loaded, so true means
        // accepted, not yet heard.
        if (effect->status() == QSoundEffect::Error)
            return false;
        effect->play();
        return true;
    }
    void stop() override
    {
        if (effect)
            effect->stop();
    }
    bool isPlaying() const override { return effect && effect->isPlaying(); }
};
} // namespace

void QtAudioPlayerPlugin::registerWithRegistrar(PluginRegistrar *r) { r->publish<AudioPlayer>(std::make_shared<QtAudioPlayer>()); }
