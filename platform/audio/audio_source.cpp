/*
 * Keeps at most one voice per source: play() stops the old one first, and disabling or destroying
 * the source stops it too, so the system's map keeps no pointer to a dead source.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

#include <algorithm>

namespace zb {

// voice_ and system_ keep their empty defaults, so a copy cannot stop the original's voice.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), playOnAwake(other.playOnAwake), clip_(other.clip_), volume_(other.volume_),
      loop_(other.loop_) {}

AudioSource::~AudioSource() {
    stop();
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_ != 0 && system_)
        system_->setVolume(voice_, volume_);
}

void AudioSource::play() {
    stop();
    if (!clip_ || isDestroyed() || !enabled() || !object().activeInHierarchy())
        return;
    AudioSystem* system = engine().system<AudioSystem>();
    if (!system)
        return;
    voice_ = system->start(*this);
    // A start that fails returns 0, and system_ stays null to match.
    system_ = voice_ != 0 ? system : nullptr;
}

void AudioSource::stop() {
    if (voice_ != 0 && system_)
        system_->stop(voice_);
    voice_ = 0;
    system_ = nullptr;
}

void AudioSource::onEnable() {
    if (playOnAwake)
        play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

} // namespace zb
