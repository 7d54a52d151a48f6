/*
 * Maps each playing voice to its source and passes starts, stops and volumes on to the device.
 * Once a frame input() collects the voices that ended by themselves and clears their sources. The
 * map holds raw pointers, so a source must stop its voice before it dies.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/mixer_audio_device.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/log.h"

namespace zb {
namespace {
std::unique_ptr<AudioDevice> openDevice(const AudioOptions& options) {
    if (options.output == AudioOutput::Automatic) {
        std::string error;
        if (auto mixer = openMixerAudioDevice(error))
            return mixer;
        log::info("audio: no sound device (" + error + "), playing silently");
    }
    return std::make_unique<SilentAudioDevice>();
}
} // namespace

AudioSystem::AudioSystem(Engine& engine, AudioOptions options) : AudioSystem(engine, openDevice(options)) {}

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device)
    : engine_(engine), device_(device ? std::move(device) : std::make_unique<SilentAudioDevice>()) {
    engine_.addSystem(*this);
}

AudioSystem::~AudioSystem() {
    engine_.removeSystem(*this);
    // Sources may outlive the system, so each forgets it here; otherwise a later stop() would call
    // through a dangling pointer.
    for (auto& [voice, source] : voices_) {
        device_->stop(voice);
        source->systemGone();
    }
}

void AudioSystem::input(Engine& engine) {
    finished_.clear();
    device_->poll(engine.time().unscaledDeltaTime, finished_);
    for (VoiceId voice : finished_) {
        auto it = voices_.find(voice);
        if (it == voices_.end())
            continue;
        AudioSource* source = it->second;
        voices_.erase(it);
        // The source is cleared only if it still holds this voice, so a newer one is left alone.
        if (source->voice_ == voice)
            source->voiceEnded();
    }
}

VoiceId AudioSystem::start(AudioSource& source) {
    VoiceId voice = device_->play(source.clip(), source.volume(), source.loop());
    if (voice != 0)
        voices_[voice] = &source;
    return voice;
}

void AudioSystem::stop(VoiceId voice) {
    // Erasing gives 0 for a voice no longer in the map, and the device is then not called.
    if (voices_.erase(voice) > 0)
        device_->stop(voice);
}

void AudioSystem::setVolume(VoiceId voice, float volume) {
    device_->setVolume(voice, volume);
}

} // namespace zb
