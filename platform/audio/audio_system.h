#pragma once
// The audio facility in the engine loop. It opens the sound card through SDL2_mixer, or plays silently
// when asked to or when the card cannot be opened (no driver, no device: one log line, then the game
// carries on). Voices that end are reported at the start of each frame, so AudioSource::isPlaying()
// turns false on the main loop only.
//
// Make it after the Engine it serves and let it go first: `zb::Engine engine; zb::AudioSystem audio(engine);`
// It joins that engine's loop when made and leaves it when destroyed.
#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zb {

class AudioSource;

enum class AudioOutput {
    Automatic, // the sound card, else silent
    Silent,
};

struct AudioOptions {
    AudioOutput output = AudioOutput::Automatic;
};

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine, AudioOptions options = {});
    // Plays on a device of the caller's (tests keep a SilentAudioDevice to look at volumes).
    AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool audible() const { return device_->audible(); }
    std::string deviceName() const { return device_->name(); }
    AudioDevice& device() { return *device_; }
    // Voices playing now (looping ones included).
    std::size_t playingCount() const { return device_->voiceCount(); }

    // EngineSystem.
    void input(Engine& engine) override;

private:
    friend class AudioSource;
    VoiceId start(AudioSource& source);
    void stop(VoiceId voice);
    void setVolume(VoiceId voice, float volume);

    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    std::unordered_map<VoiceId, AudioSource*> voices_;
    std::vector<VoiceId> finished_;
};

} // namespace zb
