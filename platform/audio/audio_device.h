#pragma once
// What plays the voices: SDL2_mixer, or a silent stand-in that keeps the same timing on the engine clock.
// Used by AudioSystem; game code talks to AudioSource instead.
#include "platform/audio/audio_clip.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zb {

// One clip playing; 0 is "none".
using VoiceId = std::uint64_t;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // "mixer" or "silent".
    virtual std::string name() const = 0;
    virtual bool audible() const = 0;
    // Starts `clip` from its beginning; 0 when it cannot be played.
    virtual VoiceId play(AudioClipPtr clip, float volume, bool loop) = 0;
    // Ends a voice at once; a stopped voice is never reported as finished.
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    // Called once a frame on the main loop with the frame's unscaled time: appends the voices that came to
    // their end by themselves since the last call.
    virtual void poll(double elapsedSeconds, std::vector<VoiceId>& finished) = 0;
    virtual std::size_t voiceCount() const = 0;
};

} // namespace zb
