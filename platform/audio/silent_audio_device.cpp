#include "platform/audio/silent_audio_device.h"

#include <algorithm>

namespace zb {

VoiceId SilentAudioDevice::play(AudioClipPtr clip, float volume, bool loop) {
    if (!clip)
        return 0;
    VoiceId id = nextId_++;
    voices_[id] = Voice{clip->length(), 0, std::clamp(volume, 0.0f, 1.0f), loop && clip->frames() > 0};
    return id;
}

void SilentAudioDevice::stop(VoiceId voice) {
    voices_.erase(voice);
}

void SilentAudioDevice::setVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

float SilentAudioDevice::volumeOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0f : it->second.volume;
}

void SilentAudioDevice::poll(double elapsedSeconds, std::vector<VoiceId>& finished) {
    std::vector<VoiceId> ended;
    for (auto& [id, v] : voices_) {
        v.elapsed += std::max(0.0, elapsedSeconds);
        // A microsecond of slack absorbs the rounding of frame times that add up to the clip's length.
        if (!v.loop && v.elapsed >= v.length - 1e-6)
            ended.push_back(id);
    }
    std::sort(ended.begin(), ended.end()); // report in start order, whatever the map's order
    for (VoiceId id : ended) {
        voices_.erase(id);
        finished.push_back(id);
    }
}

} // namespace zb
