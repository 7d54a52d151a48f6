/*
 * Synthesizes sounds into float stereo buffers and turns them into audio clips. addTone and
 * addNoise mix into a Stereo at a given time, so calls can be layered; reverb, delay and filters
 * then rework the whole buffer in place through eachFrame, and affect only what was added before
 * them. finishOneShot or finishLoop comes last, since it sets the peak, and toClip copies the
 * result out. The buffer's circular flag decides whether sounds and effect tails wrap round the
 * end.
 */
#include "audio/clips/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace clipsynth {
namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Tables instead of cos() and sin() per sample: the synthesis runs at every start of the game.
constexpr int kTable = 4096;
struct Tables {
    // One entry more than kTable, so that lookup() can read the right-hand neighbour of the last
    // step.
    std::array<float, kTable + 1> sine{}, rise{};
    Tables() {
        for (int i = 0; i <= kTable; ++i) {
            sine[std::size_t(i)] = std::sin(kTwoPi * float(i) / kTable);
            rise[std::size_t(i)] = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * float(i) / kTable);
        }
    }
};
// Built once on first use; the clips made on several threads share it read-only.
const Tables& tables() {
    static const Tables t;
    return t;
}
inline float lookup(const std::array<float, kTable + 1>& table, float x) { // x in [0, 1]
    float f = x * kTable;
    // At x = 1 the index would be 4096; held at 4095 with a fraction of 1, it gives exactly the
    // last entry.
    int i = std::clamp(int(f), 0, kTable - 1);
    float frac = f - float(i);
    return table[std::size_t(i)] + (table[std::size_t(i) + 1] - table[std::size_t(i)]) * frac;
}
// Raised-cosine ramp 0..1 over `length` samples.
float ramp(double position, double length) {
    // Tested first, so that a length of 0 means no ramp at all, even at position 0.
    if (length <= 0 || position >= length)
        return 1;
    if (position <= 0)
        return 0;
    return lookup(tables().rise, float(position / length));
}

void panGains(float pan, float gain, float& l, float& r) {
    // Equal-power panning: the squares of both gains add up to gain squared, so a sound keeps its
    // loudness as it moves. Pan -1 is left only, 0 gives both sides about 0.707 of the gain, 1 is
    // right only.
    float theta = (std::clamp(pan, -1.0f, 1.0f) + 1) * std::numbers::pi_v<float> / 4;
    l = gain * std::cos(theta);
    r = gain * std::sin(theta);
}

// Runs `process(left, right)` over the buffer. For a loop the effect first runs over the last seconds
// without writing, so its state (what still rings) is already there when the real pass starts at 0; the
// effects here fade out well within that time.
template <class F> void eachFrame(Stereo& buf, F&& process) {
    // A loop shorter than 6 s is run through once: the 2 s matchmaking clip warms up on its whole
    // length. The min() also keeps the unsigned start index from going below 0.
    constexpr std::size_t kWarmUp = std::size_t(6 * kRate);
    if (buf.circular)
        for (std::size_t i = buf.size() - std::min(buf.size(), kWarmUp); i < buf.size(); ++i) {
            // Copies, because process() writes to its arguments and the warm-up must leave the
            // buffer untouched.
            float l = buf.left[i], r = buf.right[i];
            process(l, r);
        }
    for (std::size_t i = 0; i < buf.size(); ++i)
        process(buf.left[i], buf.right[i]);
}

// Topology-preserving state-variable filter (stable while its frequency moves).
struct Svf {
    float ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
    // Must be called before run(), as the coefficients start at 0. It leaves ic1 and ic2 alone, so
    // the frequency can change in mid-sound without a click.
    void set(float hz, float q) {
        // tan() grows without bound towards half the sample rate, so the frequency stops at 0.45
        // of it. The floor on q likewise keeps k at 20 or less.
        float g = std::tan(std::numbers::pi_v<float> * std::clamp(hz, 10.0f, 0.45f * kRate) / kRate);
        k = 1 / std::max(q, 0.05f);
        a1 = 1 / (1 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // v1 is the band-pass and v2 the low-pass output, both worked out at once from the two stored
    // states. The high-pass is what remains of the input when those are taken away.
    float run(float v0, NoiseFilter mode) {
        float v3 = v0 - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (mode) {
        case NoiseFilter::Bandpass:
            return k * v1; // unity gain at the centre
        case NoiseFilter::Lowpass:
            return v2;
        case NoiseFilter::Highpass:
            return v0 - k * v1 - v2;
        }
        return v1;
    }
};

struct OnePole {
    float a = 0, z = 0;
    // The weights 1 - a and a add up to 1, so a constant signal passes unchanged. The lower the
    // frequency, the closer a is to 1 and the slower z follows the input.
    void setLowpass(float hz) { a = std::exp(-kTwoPi * hz / kRate); }
    float lowpass(float x) { return z = (1 - a) * x + a * z; }
};
} // namespace

// Twelve steps double the frequency: 69 gives 440 Hz and 81 gives 880 Hz. Fractions work too, so
// 62.5 lies halfway between two semitones.
float note(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69) / 12);
}

// At least one sample, so that the wrapping in Cursor and the mean in finishLoop do not divide by
// 0. Sizing right from left relies on left being declared first.
Stereo::Stereo(double seconds, bool isCircular)
    : left(std::size_t(std::max(1.0, std::round(seconds * kRate))), 0.0f), right(left.size(), 0.0f),
      circular(isCircular) {}

// A xorshift generator: the same seed gives the same sound on each run. A state of 0 would stay 0
// for good. The 24 bits kept fit a float exactly, so the result is at least 0 and stays below 1.
float Rng::uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_ >> 8) / float(1u << 24);
}

namespace {
// A sine that turns by a fixed step each sample: no sin() per sample; renormalised now and then.
struct Phasor {
    float s = 0, c = 1, cw = 1, sw = 0;
    void setCyclesPerSample(double f) {
        cw = float(std::cos(2 * std::numbers::pi * f));
        sw = float(std::sin(2 * std::numbers::pi * f));
    }
    void startAtCycle(double cycles) {
        s = float(std::sin(2 * std::numbers::pi * cycles));
        c = float(std::cos(2 * std::numbers::pi * cycles));
    }
    // Returns the present sine, then rotates (c, s) by one step using the angle-addition formulas.
    // ns is held back because the line for c still needs the old s.
    float next() {
        float out = s;
        float ns = s * cw + c * sw;
        c = c * cw - s * sw;
        s = ns;
        return out;
    }
    // Rounding lets the length of (c, s) drift from 1, which would slowly change the level; this
    // scales it back without touching the phase.
    void renormalise() {
        float r = 1 / std::sqrt(s * s + c * c);
        s *= r;
        c *= r;
    }
};

// Attack and release ramps of a sound `count` samples long.
struct Envelope {
    // Both ramps are cut to the length of the sound. If they overlap, at() multiplies them, so a
    // short sound still starts at 0 and fades at its end, only with a lower peak.
    long count, attack, release;
    float invAttack, invRelease;
    Envelope(long n, float attackSeconds, float releaseSeconds)
        : count(n), attack(std::min(n, long(attackSeconds * kRate))),
          release(std::min(n, long(releaseSeconds * kRate))),
          invAttack(attack > 0 ? 1.0f / float(attack) : 0),
          invRelease(release > 0 ? 1.0f / float(release) : 0) {}
    float at(long n, const Tables& t) const {
        float e = 1;
        if (n < attack)
            e = lookup(t.rise, float(n) * invAttack);
        if (count - n < release)
            e *= lookup(t.rise, float(count - n) * invRelease);
        return e;
    }
};

// Walks the buffer positions of a sound from `start`, wrapping round in a loop.
struct Cursor {
    long i, size;
    bool circular, done = false;
    // The double modulo brings a negative start into range: -3 in a loop of 10 gives 7. In a
    // one-shot, a start past the end is done at once and nothing is written.
    Cursor(const Stereo& out, long start) : i(start), size(long(out.size())), circular(out.circular) {
        if (circular)
            i = ((i % size) + size) % size;
        done = !circular && i >= size;
    }
    // A sound longer than its loop comes round and adds to its own beginning; in a one-shot the
    // rest is cut off.
    void advance() {
        if (++i >= size) {
            if (circular)
                i = 0;
            else
                done = true;
        }
    }
};
} // namespace

// Adds up the partials sample by sample under one envelope. A fixed pitch takes the cheap path
// through Phasor; glide or vibrato needs a running phase and the sine table, since the step
// changes with each sample.
void addTone(Stereo& out, const Tone& tone) {
    const Tables& tab = tables();
    const long start = long(std::lround(tone.at * kRate));
    const long count = long(std::lround(tone.length * kRate));
    const Envelope env(count, tone.attack, tone.release);
    float gl, gr;
    panGains(tone.pan, tone.gain, gl, gr);
    const bool steady = (tone.freqEnd <= 0 || tone.freqEnd == tone.freq) && tone.vibratoDepth == 0;
    // With no glide time given, the pitch takes the whole tone to reach freqEnd.
    const double glideSamples = (tone.glide > 0 ? tone.glide : tone.length) * kRate;

    struct Voice {
        float ratio, level, fall;
        double phase = 0; // in cycles, for voices whose pitch moves
        Phasor osc;
    };
    std::vector<Voice> voices;
    for (const auto& p : tone.partials) {
        // Tested at the higher end of the glide: a tone from 900 to 1400 Hz with ratio 2 is judged
        // at 2800 Hz. A partial over the limit is left out for the whole tone.
        float top = tone.freq * p.ratio * std::max(1.0f, tone.freqEnd / tone.freq);
        if (top >= 0.45f * kRate || p.gain == 0)
            continue; // above what the sample rate can carry
        // The per-sample factor brings the level to 1/e, about 37%, after `decay` seconds; a decay
        // of 0 gives 1, a steady level.
        Voice v{p.ratio, p.gain, p.decay > 0 ? std::exp(-1.0f / (p.decay * kRate)) : 1.0f, 0, Phasor{}};
        v.osc.setCyclesPerSample(double(tone.freq) * p.ratio / kRate);
        voices.push_back(v);
    }
    Phasor tremolo, vibrato;
    tremolo.setCyclesPerSample(double(tone.tremoloHz) / kRate);
    tremolo.startAtCycle(0.25); // starts at full level
    vibrato.setCyclesPerSample(double(tone.vibratoHz) / kRate);
    // A constant factor per sample moves the pitch by equal musical intervals in equal times.
    // Applied glideSamples times, it turns freq into freqEnd, and the pitch then stays there.
    const float glideStep =
        tone.freqEnd > 0 ? std::pow(tone.freqEnd / tone.freq, float(1 / glideSamples)) : 1;
    float freq = tone.freq;
    Cursor cur(out, start);
    for (long n = 0; n < count && !cur.done; ++n, cur.advance()) {
        float e = env.at(n, tab);
        // A depth of 0.3 moves the level between 1 and 0.7, so tremolo only takes away and cannot
        // raise the peak.
        if (tone.tremoloDepth > 0)
            e *= 1 - tone.tremoloDepth * (0.5f - 0.5f * tremolo.next());
        float sum = 0;
        if (steady) {
            for (auto& v : voices) {
                sum += v.level * v.osc.next();
                v.level *= v.fall;
            }
        } else {
            // Vibrato bends a copy, so that it does not build up in the gliding freq.
            float f = freq;
            if (tone.vibratoDepth > 0)
                f *= 1 + tone.vibratoDepth * vibrato.next();
            for (auto& v : voices) {
                // Adding up phase rather than computing it from time keeps the wave unbroken as f
                // changes. Wrapping it to one cycle keeps it in the range lookup() accepts.
                v.phase += double(f) * v.ratio / kRate;
                v.phase -= std::floor(v.phase);
                sum += v.level * lookup(tab.sine, float(v.phase));
                v.level *= v.fall;
            }
            if (n < glideSamples)
                freq *= glideStep;
        }
        if ((n & 1023) == 1023) {
            for (auto& v : voices)
                v.osc.renormalise();
            tremolo.renormalise();
            vibrato.renormalise();
        }
        out.left[std::size_t(cur.i)] += sum * e * gl;
        out.right[std::size_t(cur.i)] += sum * e * gr;
    }
}

// Filters white noise, then shapes its level. One random number is drawn per sample written, so
// adding, moving or lengthening a noise changes what later calls get from the same rng.
void addNoise(Stereo& out, const Noise& noise, Rng& rng) {
    const Tables& tab = tables();
    const long start = long(std::lround(noise.at * kRate));
    const long count = long(std::lround(noise.length * kRate));
    const Envelope env(count, noise.attack, noise.release);
    float gl, gr;
    panGains(noise.pan, noise.gain, gl, gr);
    const float fall = noise.decay > 0 ? std::exp(-1.0f / (noise.decay * kRate)) : 1.0f;
    const bool sweep = noise.centerEndHz > 0 && noise.centerEndHz != noise.centerHz;
    Svf filter;
    filter.set(noise.centerHz, noise.q);
    Phasor wobble;
    wobble.setCyclesPerSample(double(noise.amHz) / kRate);
    wobble.startAtCycle(0.25);
    float level = 1;
    Cursor cur(out, start);
    for (long n = 0; n < count && !cur.done; ++n, cur.advance()) {
        // tan() and pow() are costly, so the filter moves only on each 16th sample. The sweep is
        // even in pitch: halfway from 600 to 3500 Hz it stands near 1449 Hz, their geometric mean.
        if (sweep && (n & 15) == 0)
            filter.set(noise.centerHz * std::pow(noise.centerEndHz / noise.centerHz, float(n) / float(count)),
                       noise.q);
        float e = env.at(n, tab) * level;
        if (noise.amDepth > 0)
            e *= 1 - noise.amDepth * (0.5f - 0.5f * wobble.next());
        if ((n & 1023) == 1023)
            wobble.renormalise();
        level *= fall;
        float s = filter.run(rng.bipolar(), noise.filter) * e;
        out.left[std::size_t(cur.i)] += s * gl;
        out.right[std::size_t(cur.i)] += s * gr;
    }
}

void reverb(Stereo& buf, float mix, float roomSize, float damping) {
    // Eight damped combs and four all-passes per side, the right side slightly longer for width.
    static constexpr std::array<int, 8> kCombs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array<int, 4> kAllpasses{556, 441, 341, 225};
    constexpr int kSpread = 23;
    // A ring buffer with its position. The all-passes use the same type but leave `store` alone.
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0;
    };
    struct Side {
        std::vector<Comb> combs;
        std::vector<Comb> allpasses;
    };
    std::array<Side, 2> sides;
    for (int s = 0; s < 2; ++s) {
        // Left and right get lines of different length, 1116 against 1139 samples for the first
        // comb, so their echoes drift apart although both are fed the same signal.
        for (int len : kCombs)
            sides[std::size_t(s)].combs.push_back({std::vector<float>(std::size_t(len + s * kSpread), 0.0f)});
        for (int len : kAllpasses)
            sides[std::size_t(s)].allpasses.push_back(
                {std::vector<float>(std::size_t(len + s * kSpread), 0.0f)});
    }
    // Lies between 0.7 and 0.98, below 1 so that the echoes die out. A roomSize of 0.75 gives
    // 0.91.
    const float feedback = 0.7f + 0.28f * std::clamp(roomSize, 0.0f, 1.0f);
    const float damp = 0.4f * std::clamp(damping, 0.0f, 1.0f);
    auto side = [&](Side& sd, float in) {
        float acc = 0;
        for (auto& c : sd.combs) {
            float y = c.line[c.at];
            // A low-pass inside the feedback path: high frequencies lose more on each trip round,
            // so the tail darkens as it fades.
            c.store = y * (1 - damp) + c.store * damp;
            c.line[c.at] = in + c.store * feedback;
            if (++c.at == c.line.size())
                c.at = 0;
            acc += y;
        }
        for (auto& a : sd.allpasses) {
            // These thicken the echoes the combs made. Each takes the previous one's output, while
            // the combs run side by side and are summed.
            float delayed = a.line[a.at];
            float y = delayed - acc;
            a.line[a.at] = acc + delayed * 0.5f;
            if (++a.at == a.line.size())
                a.at = 0;
            acc = y;
        }
        return acc;
    };
    eachFrame(buf, [&](float& l, float& r) {
        // Scaled down well below 1 because eight combs with strong feedback add up. The dry signal
        // stays in full, and mix sets only what is laid over it.
        float in = (l + r) * 0.015f;
        float wl = side(sides[0], in), wr = side(sides[1], in);
        l += mix * wl;
        r += mix * wr;
    });
}

// The input enters the left line only, and each line feeds the other. With 0.375 s and a feedback
// of 0.35, the echoes come left at 0.375 s, right at 0.75 s with 0.35 of the first one's level,
// then left at 1.125 s with about 0.12, before the darkening.
void pingPongDelay(Stereo& buf, double seconds, float feedback, float mix) {
    std::size_t length = std::size_t(std::max(1.0, std::round(seconds * kRate)));
    std::vector<float> dl(length, 0.0f), dr(length, 0.0f);
    std::size_t at = 0;
    OnePole toneL, toneR; // each repeat a little darker, as tape and air would make it
    toneL.setLowpass(4000);
    toneR.setLowpass(4000);
    eachFrame(buf, [&](float& l, float& r) {
        // Both outputs are read before either line is written, since each write replaces the
        // sample just read.
        float outL = dl[at], outR = dr[at];
        dl[at] = toneL.lowpass((l + r) * 0.5f + outR * feedback);
        dr[at] = toneR.lowpass(outL * feedback);
        if (++at == length)
            at = 0;
        l += mix * outL;
        r += mix * outR;
    });
}

void lowpass(Stereo& buf, float hz) {
    OnePole pl, pr;
    pl.setLowpass(hz);
    pr.setLowpass(hz);
    eachFrame(buf, [&](float& l, float& r) {
        l = pl.lowpass(l);
        r = pr.lowpass(r);
    });
}

// Subtracts the slow part of the signal, as followed by the low-pass, and so leaves the quick
// changes.
void highpass(Stereo& buf, float hz) {
    OnePole pl, pr;
    pl.setLowpass(hz);
    pr.setLowpass(hz);
    eachFrame(buf, [&](float& l, float& r) {
        l -= pl.lowpass(l);
        r -= pr.lowpass(r);
    });
}

namespace {
// One factor for both sides keeps the balance between them. Silence is left as it is, since there
// is no peak to divide by.
void scaleToPeak(Stereo& buf, float peak) {
    float top = 0;
    for (std::size_t i = 0; i < buf.size(); ++i)
        top = std::max({top, std::abs(buf.left[i]), std::abs(buf.right[i])});
    if (top <= 0)
        return;
    float k = peak / top;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        buf.left[i] *= k;
        buf.right[i] *= k;
    }
}
} // namespace

// The peak comes last because the filter, the offset removal and the fades all change the level.
// So gains within a clip set only the balance of its parts.
void finishOneShot(Stereo& buf, float peak, float fadeOutSeconds) {
    highpass(buf, 20);
    const double in = 0.0005 * kRate, out = fadeOutSeconds * kRate;
    const std::size_t n = buf.size();
    // What DC the high-pass leaves in a short clip is taken out under a Hann window, so the ends stay 0.
    for (auto* side : {&buf.left, &buf.right}) {
        double sum = 0, windowSum = 0;
        for (float v : *side)
            sum += v;
        std::vector<float> window(n);
        for (std::size_t i = 0; i < n; ++i) {
            // The max() keeps a buffer of one sample from dividing by 0.
            window[i] = 0.5f - 0.5f * std::cos(kTwoPi * float(i) / float(std::max<std::size_t>(1, n - 1)));
            windowSum += window[i];
        }
        // Chosen so that the scaled window sums to exactly what the samples sum to, which makes
        // the side's mean 0 before the fades.
        float k = windowSum > 0 ? float(sum / windowSum) : 0;
        for (std::size_t i = 0; i < n; ++i) {
            (*side)[i] -= k * window[i];
            (*side)[i] *= ramp(double(i), in) * ramp(double(n - 1 - i), out);
        }
    }
    scaleToPeak(buf, peak);
}

// No fades here, as they would be heard as a dip at each repeat. Taking the same mean from all
// samples of a side shifts both ends alike and adds no step at the seam.
void finishLoop(Stereo& buf, float peak) {
    for (auto* side : {&buf.left, &buf.right}) {
        double sum = 0;
        for (float v : *side)
            sum += v;
        float mean = float(sum / double(side->size()));
        for (float& v : *side)
            v -= mean;
    }
    scaleToPeak(buf, peak);
}

// Frame i goes to places 2i (left) and 2i + 1 (right), matching the channel count of 2 passed
// below.
zb::AudioClipPtr toClip(std::string name, const Stereo& buf) {
    std::vector<float> interleaved(buf.size() * 2);
    for (std::size_t i = 0; i < buf.size(); ++i) {
        interleaved[2 * i] = buf.left[i];
        interleaved[2 * i + 1] = buf.right[i];
    }
    return zb::AudioClip::fromFloats(std::move(name), kRate, 2, interleaved);
}

} // namespace clipsynth
