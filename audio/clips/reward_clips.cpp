// Coins, praise and applause: bright and cheerful, in the loops' key of D major.
#include "audio/clips/clip_makers.h"
#include "audio/clips/timbres.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace clipsynth {
namespace {
// `count` coin pings at times drawn from a bell over [start, end], rising in pitch from `lowHz` to `highHz`.
void coinShower(Stereo& buf, int count, double start, double end, float lowHz, float highHz, float gain,
                Rng& rng) {
    std::vector<double> times;
    // The mean of two uniform draws crowds the pings towards the middle of the span and leaves the
    // ends sparse.
    for (int i = 0; i < count; ++i)
        times.push_back(start + (end - start) * (rng.uniform() + rng.uniform()) / 2);
    std::sort(times.begin(), times.end());
    for (double t : times) {
        // Needs end > start, as the span is the divisor. In makeCoinTransfer a ping at 0.7 s of 0
        // to 1.4 has progress 0.5, so 3000 Hz before the 6% spread either way.
        float progress = float((t - start) / (end - start));
        float freq = (lowHz + (highHz - lowHz) * progress) * rng.range(0.94f, 1.06f);
        coinPing(buf, t, freq, gain * rng.range(0.5f, 1), rng.range(-0.6f, 0.6f));
    }
}
} // namespace

zb::AudioClipPtr makeCountingCoins() {
    Stereo buf(1.1);
    Rng rng(41);
    // The jitter of up to 8 ms is far below the 65 ms step, so the pings keep their order. The
    // last starts by 0.863 s, leaving over 0.2 s to ring.
    for (int i = 0; i < 14; ++i)
        coinPing(buf, 0.01 + i * 0.065 + rng.range(0, 0.008f), rng.range(2600, 3400), rng.range(0.6f, 1),
                 rng.range(-0.3f, 0.3f));
    finishOneShot(buf, 0.6f, 0.08f);
    return toClip("countingCoins", buf);
}

zb::AudioClipPtr makeCoinTransfer() {
    Stereo buf(1.7);
    Rng rng(42);
    // The shower stops at 1.4 s and the closing fade starts at 1.5 s, so no ping begins inside the
    // fade.
    coinShower(buf, 40, 0.0, 1.4, 2400, 3600, 1, rng);
    reverb(buf, 0.25f, 0.6f);
    finishOneShot(buf, 0.6f, 0.2f);
    return toClip("coinTransfer", buf);
}

zb::AudioClipPtr makeCollectCoins() {
    Stereo buf(0.75);
    Rng rng(43);
    // A run of six from 2400 to 3800 Hz that grows from 0.8 to 1.0 in gain and crosses from left
    // to right.
    for (int i = 0; i < 6; ++i)
        coinPing(buf, 0.01 + i * 0.07, 2400 + i * 280.0f, 0.8f + 0.04f * float(i), -0.3f + 0.12f * float(i));
    // Faint high sparkles, the first at 0.45 s, after the run's last coin at 0.36 s.
    for (int i = 0; i < 5; ++i)
        coinPing(buf, 0.45 + i * 0.025, rng.range(5000, 7000), 0.25f, rng.range(-0.5f, 0.5f));
    finishOneShot(buf, 0.6f, 0.1f);
    return toClip("collectCoins", buf);
}

zb::AudioClipPtr makeCoinBigWin() {
    Stereo buf(2.4);
    Rng rng(44);
    // Ta-ta-taaa on a D major chord, brass-like (harmonics falling off as 1/k) with a little vibrato.
    const float chord[] = {62, 66, 69, 74};
    struct Hit {
        double at, length;
        float vibrato;
    };
    for (Hit hit : {Hit{0.0, 0.16, 0}, Hit{0.18, 0.16, 0}, Hit{0.36, 1.3, 0.006f}}) {
        for (float midi : chord) {
            // The two short hits are cut off in 40 ms so that they stay separate; the 1.3 s one
            // dies over half a second. Pan follows pitch: 62 sits at about -0.43 and 74 at +0.43.
            Tone t{.at = hit.at,
                   .length = hit.length,
                   .freq = note(midi),
                   .partials = {},
                   .attack = 0.02f,
                   .release = hit.length > 1 ? 0.5f : 0.04f,
                   .gain = 0.25f,
                   .pan = (midi - 68) / 14,
                   .vibratoHz = 5.5f,
                   .vibratoDepth = hit.vibrato};
            // A decay of 0 keeps each harmonic at its level until the release, as a blown note
            // does, where a struck one would fade.
            for (int k = 1; k <= 6; ++k)
                t.partials.push_back({float(k), 1.0f / float(k), 0});
            addTone(buf, t);
        }
    }
    // Comes before the shower so that only the chord is dulled and the coins at 2800 to 4200 Hz
    // stay bright. The reverb comes after both and puts them in one room.
    lowpass(buf, 3500);
    coinShower(buf, 30, 0.4, 1.9, 2800, 4200, 0.5f, rng);
    reverb(buf, 0.35f, 0.75f);
    finishOneShot(buf, 0.7f, 0.3f);
    return toClip("coinBigWin", buf);
}

zb::AudioClipPtr makeJokerPraise() {
    Stereo buf(1.6);
    Rng rng(45);
    const float arpeggio[] = {74, 78, 81, 86}; // D5 F#5 A5 D6
    // Four rising bells 90 ms apart, panned from left to right; the last starts at 0.27 s, before
    // the soft chord at 0.4 s.
    for (int i = 0; i < 4; ++i)
        bell(buf, 0.09 * i, arpeggio[i], 0.6f, -0.4f + 0.27f * float(i));
    for (float midi : {74.0f, 78.0f, 81.0f})
        bell(buf, 0.4, midi, 0.25f, 0, 1.1);
    for (int i = 0; i < 12; ++i)
        coinPing(buf, rng.range(0.3f, 1.0f), rng.range(5000, 9000), 0.12f, rng.range(-0.7f, 0.7f));
    reverb(buf, 0.3f, 0.7f);
    finishOneShot(buf, 0.7f, 0.25f);
    return toClip("jokerPraise", buf);
}

zb::AudioClipPtr makeHandClapping() {
    Stereo buf(2.3);
    Rng rng(46);
    // Seven people clapping at their own pace, each in their own place, for about two seconds; the last
    // claps thin out as hands stop one by one.
    for (int person = 0; person < 7; ++person) {
        float pan = -0.8f + 1.6f * float(person) / 6 + rng.range(-0.1f, 0.1f);
        double period = rng.range(0.19f, 0.26f);
        // Even the latest stop, 1.95 s, comes before the closing fade starts at 2.0 s.
        double stop = rng.range(1.4f, 1.95f);
        float loudness = rng.range(0.6f, 1);
        // A random start within one period keeps the seven out of step, and the period is varied
        // again after each clap.
        for (double t = rng.range(0, float(period)); t < stop; t += period * rng.range(0.92f, 1.08f)) {
            // Stays 1 until half a second before the stop, then falls towards 0. At 0.25 s before
            // it, tail is 0.5 and the clap has 0.7 of its loudness; the 0.4 floor keeps the last
            // ones audible.
            float tail = t > stop - 0.5 ? float((stop - t) / 0.5) : 1.0f;
            clap(buf, t, loudness * rng.range(0.7f, 1) * (0.4f + 0.6f * tail), pan, rng);
        }
    }
    reverb(buf, 0.2f, 0.5f);
    finishOneShot(buf, 0.6f, 0.3f);
    return toClip("handClapping", buf);
}

zb::AudioClipPtr makeMatchFound() {
    Stereo buf(1.3);
    Rng rng(47);
    addNoise(buf,
             {.length = 0.14,
              .centerHz = 800,
              .centerEndHz = 5000,
              .q = 1.2f,
              .attack = 0.1f,
              .release = 0.04f,
              .gain = 0.3f},
             rng);
    // The first bell strikes while the noise, which peaks at 0.1 s and ends at 0.14 s, is fading,
    // so the sweep seems to lead into it.
    bell(buf, 0.12, 81, 0.6f, -0.2f); // A5
    bell(buf, 0.26, 88, 0.6f, 0.2f);  // E6
    bell(buf, 0.26, 74, 0.25f, 0);    // D5 underneath
    reverb(buf, 0.3f, 0.7f);
    finishOneShot(buf, 0.65f, 0.25f);
    return toClip("matchfound", buf);
}

} // namespace clipsynth
