/*
 * Mixes single instrument notes into a buffer the caller owns, starting at the second given by
 * `at`. Each function fills in a Tone, a Noise or both and hands them to addTone and addNoise, so
 * calls may overlap and be layered in one buffer. Struck sounds combine partials that die at
 * different rates with a much shorter noise burst for the contact. Nothing here evens out the
 * level, so the caller finishes the buffer after its last call.
 */
#include "audio/clips/timbres.h"

namespace clipsynth {

// The ratios are not whole numbers, so the hit sounds hard rather than like a musical note. At
// 3100 Hz the partials lie near 3100, 4712, 7347 and 1271 Hz, and the lowest rings longest.
void ballHit(Stereo& out, double at, float freq, float gain, float pan, Rng& rng) {
    addTone(
        out,
        {.at = at,
         .length = 0.09,
         .freq = freq,
         .partials = {{1, 1, 0.012f}, {1.52f, 0.6f, 0.008f}, {2.37f, 0.35f, 0.005f}, {0.41f, 0.3f, 0.02f}},
         .attack = 0.0003f,
         .release = 0.02f,
         .gain = gain,
         .pan = pan});
    // The contact noise stays at 5000 Hz whatever `freq` is, but follows `gain` at half strength,
    // so quiet hits keep the same balance.
    addNoise(out,
             {.at = at,
              .length = 0.01,
              .centerHz = 5000,
              .q = 1,
              .attack = 0.0002f,
              .decay = 0.002f,
              .gain = 0.5f * gain,
              .pan = pan},
             rng);
}

// The pitch drop comes from starting 30 percent high and gliding to `freq` in the first 0.05 s. A
// knock at 140 starts at 182 Hz.
void woodKnock(Stereo& out, double at, float freq, float gain, float pan, Rng& rng) {
    addTone(out, {.at = at,
                  .length = 0.25,
                  .freq = freq * 1.3f,
                  .freqEnd = freq,
                  .glide = 0.05,
                  .partials = {{1, 1, 0.06f}, {2.1f, 0.4f, 0.025f}, {3.3f, 0.2f, 0.012f}},
                  .attack = 0.001f,
                  .release = 0.05f,
                  .gain = gain,
                  .pan = pan});
    addNoise(out,
             {.at = at,
              .length = 0.05,
              .centerHz = 500,
              .q = 0.7f,
              .attack = 0.0005f,
              .decay = 0.012f,
              .gain = 0.6f * gain,
              .pan = pan},
             rng);
}

// Takes no Rng, so equal arguments give equal pings; callers vary `freq` to tell them apart.
void coinPing(Stereo& out, double at, float freq, float gain, float pan) {
    addTone(
        out,
        {.at = at,
         .length = 0.3,
         .freq = freq,
         .partials = {{1, 1, 0.07f}, {2.76f, 0.5f, 0.035f}, {5.4f, 0.25f, 0.015f}, {8.93f, 0.12f, 0.008f}},
         .attack = 0.0004f,
         .release = 0.05f,
         .gain = gain,
         .pan = pan});
}

// The fundamental fades with a time constant of 0.7 s, so at the default length about a quarter of
// it is left after 1 s. The 0.2 s release takes that to silence; a shorter `length` cuts the bell
// off while it is louder.
void bell(Stereo& out, double at, float midi, float gain, float pan, double length) {
    addTone(out,
            {.at = at,
             .length = length,
             .freq = note(midi),
             .partials =
                 {{1, 1, 0.7f}, {2, 0.3f, 0.4f}, {3, 0.15f, 0.22f}, {4.2f, 0.1f, 0.1f}, {5.4f, 0.05f, 0.05f}},
             .attack = 0.002f,
             .release = 0.2f,
             .gain = gain,
             .pan = pan});
}

// The partial at four times the pitch is stronger than the one at twice, but gone much sooner,
// which gives the bright tap at the start of the note.
void kalimba(Stereo& out, double at, float midi, float gain, float pan) {
    addTone(out, {.at = at,
                  .length = 1.6,
                  .freq = note(midi),
                  .partials = {{1, 1, 0.55f}, {2.0f, 0.12f, 0.3f}, {4.0f, 0.2f, 0.09f}, {9.2f, 0.06f, 0.03f}},
                  .attack = 0.002f,
                  .release = 0.4f,
                  .gain = gain,
                  .pan = pan});
}

void pluck(Stereo& out, double at, float midi, float gain, float pan) {
    addTone(out, {.at = at,
                  .length = 1.4,
                  .freq = note(midi),
                  .partials = {{1, 1, 0.45f}, {2, 0.35f, 0.2f}, {3, 0.15f, 0.1f}, {4, 0.06f, 0.06f}},
                  .attack = 0.004f,
                  .release = 0.4f,
                  .gain = gain,
                  .pan = pan});
}

void clap(Stereo& out, double at, float gain, float pan, Rng& rng) {
    // Drawn once, outside the loop, so both bursts share a colour and are heard as one clap.
    float centre = rng.range(900, 1800);
    // The first burst is a weaker, shorter lead-in (gain 0.6); the second follows 4 ms later at
    // full gain, with a random decay so that repeated claps differ.
    for (int hit = 0; hit < 2; ++hit)
        addNoise(out,
                 {.at = at + hit * 0.004,
                  .length = 0.06,
                  .centerHz = centre,
                  .q = 1.1f,
                  .attack = 0.0004f,
                  .decay = hit ? rng.range(0.008f, 0.014f) : 0.004f,
                  .release = 0.01f,
                  .gain = gain * (hit ? 1.0f : 0.6f),
                  .pan = pan},
                 rng);
}

// The centre frequency is drawn anew on each call, so a run of flicks does not sound like one
// sample repeated.
void cardFlick(Stereo& out, double at, float gain, float pan, Rng& rng) {
    addNoise(out,
             {.at = at,
              .length = 0.025,
              .centerHz = rng.range(2800, 5200),
              .q = 1.8f,
              .attack = 0.0004f,
              .decay = 0.0028f,
              .release = 0.005f,
              .gain = gain,
              .pan = pan},
             rng);
}

} // namespace clipsynth
