#pragma once
// A small additive synthesizer for the game's own sound effects and background loops: struck and held
// tones made of decaying partials, filtered noise bursts, delay and reverb. Everything is rendered once
// at start-up into stereo float buffers and then turned into clips.
//
// Loops are rendered "circular": what rings past the end wraps to the beginning, and the effects are run
// over the buffer twice so their tails are already there at the start. The loop joins without a seam.
#include "platform/audio/audio_clip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace clipsynth {

constexpr int kRate = zb::AudioClip::kDefaultSampleRate;

// MIDI note number to Hz (69 = A4 = 440 Hz).
float note(float midi);

struct Stereo {
    explicit Stereo(double seconds, bool circular = false);
    std::size_t size() const { return left.size(); }
    double seconds() const { return double(size()) / kRate; }
    std::vector<float> left, right;
    bool circular;
};

// A deterministic noise and random source, so every start makes exactly the same sounds.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float uniform(); // 0..1
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    float bipolar() { return range(-1, 1); } // -1..1

private:
    std::uint32_t state_;
};

struct Partial {
    float ratio = 1; // of the tone's frequency
    float gain = 1;
    float decay = 0; // time constant in seconds; 0 holds
};

struct Tone {
    double at = 0;
    double length = 1; // the release ends here
    float freq = 440;
    float freqEnd = 0; // glides to this (0: no glide) over `glide` seconds (0: the whole length)
    double glide = 0;
    std::vector<Partial> partials{{1, 1, 0}};
    float attack = 0.002f;
    float release = 0.01f;
    float gain = 1;
    float pan = 0; // -1 left .. 1 right
    float vibratoHz = 0;
    float vibratoDepth = 0; // fraction of the frequency
    float tremoloHz = 0;
    float tremoloDepth = 0; // fraction of the level
};
void addTone(Stereo& out, const Tone& tone);

enum class NoiseFilter { Bandpass, Lowpass, Highpass };

struct Noise {
    double at = 0;
    double length = 0.1;
    NoiseFilter filter = NoiseFilter::Bandpass;
    float centerHz = 1000;
    float centerEndHz = 0; // sweeps to this over the length (0: no sweep)
    float q = 1;
    float attack = 0.0005f;
    float decay = 0; // time constant in seconds; 0 holds
    float release = 0.005f;
    float gain = 1;
    float pan = 0;
    float amHz = 0; // level wobble
    float amDepth = 0;
};
void addNoise(Stereo& out, const Noise& noise, Rng& rng);

// Effects, in place. `mix` is the level of the effect added to the dry sound.
void reverb(Stereo& buf, float mix, float roomSize = 0.8f, float damping = 0.3f);
void pingPongDelay(Stereo& buf, double seconds, float feedback, float mix);
void lowpass(Stereo& buf, float hz);
void highpass(Stereo& buf, float hz);

// Finishing: a one-shot loses any DC, starts and ends at zero without a click and is scaled to `peak`;
// a loop loses its mean and is scaled to `peak`.
void finishOneShot(Stereo& buf, float peak, float fadeOutSeconds = 0.01f);
void finishLoop(Stereo& buf, float peak);

zb::AudioClipPtr toClip(std::string name, const Stereo& buf);

} // namespace clipsynth
