#pragma once
// A sound held in memory: interleaved 16-bit PCM at a sample rate, one or two channels.
// Clips are shared (sources and the mixer keep them alive while they play) and never change once made.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zb {

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    // From float samples in -1..1 (values outside are clamped), interleaved.
    static std::shared_ptr<const AudioClip> fromFloats(std::string name, int sampleRate, int channels,
                                                       std::span<const float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return channels_ > 0 ? samples_.size() / std::size_t(channels_) : 0; }
    // Seconds.
    double length() const { return sampleRate_ > 0 ? double(frames()) / sampleRate_ : 0; }
    std::span<const std::int16_t> samples() const { return samples_; }
    // Unique per clip made in this process (devices cache their converted copies by it).
    std::uint64_t serial() const { return serial_; }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> samples_;
    std::uint64_t serial_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace zb
