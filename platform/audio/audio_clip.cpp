/*
 * Builds clips that hold whole frames only; fromFloats converts to 16-bit and ends in the same
 * constructor.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace zb {
namespace {
// Atomic, so clips made on different threads still get distinct serials.
std::atomic<std::uint64_t> gNextSerial{1};
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(std::max(1, sampleRate)), channels_(std::clamp(channels, 1, 2)),
      samples_(std::move(samples)), serial_(gNextSerial++) {
    // A trailing half frame would make the mixer read past the end.
    samples_.resize(samples_.size() - samples_.size() % std::size_t(channels_));
}

std::shared_ptr<const AudioClip> AudioClip::fromFloats(std::string name, int sampleRate, int channels,
                                                       std::span<const float> samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // NaN and infinities become silence, as clamp would let NaN through to lround. Scaling by
        // 32767 fits both ends: -1 gives -32767, 0.5 gives 16384.
        float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        pcm[i] = std::int16_t(std::lround(s * 32767.0f));
    }
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels, std::move(pcm));
}

} // namespace zb
