#pragma once
// Plays nothing, but a voice lasts as long as its clip would (measured in the frames' unscaled time), so
// everything waiting for a sound to end behaves as with a sound card. Tests use it; the game falls back to
// it when the audio device cannot be opened.
#include "platform/audio/audio_device.h"

#include <unordered_map>

namespace zb {

class SilentAudioDevice : public AudioDevice {
public:
    std::string name() const override { return "silent"; }
    bool audible() const override { return false; }
    VoiceId play(AudioClipPtr clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void poll(double elapsedSeconds, std::vector<VoiceId>& finished) override;
    std::size_t voiceCount() const override { return voices_.size(); }

    // The volume a voice was last given (tests); -1 when it is not playing.
    float volumeOf(VoiceId voice) const;
    // Voices started so far (tests tell a restart from a voice that carried on).
    std::uint64_t playsStarted() const { return nextId_ - 1; }

private:
    struct Voice {
        double length = 0;
        double elapsed = 0;
        float volume = 1;
        bool loop = false;
    };
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
};

} // namespace zb
