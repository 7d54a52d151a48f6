// Button and window sounds: short, soft and high enough not to mask the table.
#include "audio/clips/clip_makers.h"
#include "audio/clips/synth.h"

namespace clipsynth {

// The partials fall to about 37% of their level in each decay time, so the 8 ms one has died away
// well inside the 70 ms tone.
zb::AudioClipPtr makeButtonClick() {
    Stereo buf(0.08);
    Rng rng(11);
    addTone(
        buf,
        {.length = 0.07, .freq = 1500, .partials = {{1, 1, 0.008f}, {2, 0.3f, 0.004f}}, .attack = 0.0005f});
    addNoise(buf, {.length = 0.01, .centerHz = 4000, .q = 1.2f, .decay = 0.0015f, .gain = 0.3f}, rng);
    finishOneShot(buf, 0.5f);
    return toClip("buttonClick", buf);
}

namespace {
// Attack and release fill the whole 0.22 s of noise, so it swells to 0.11 s and fades with no flat
// part. The direction of the sweep tells opening (600 to 3500 Hz) from closing (3500 to 600 Hz).
zb::AudioClipPtr swoosh(const char* name, float fromHz, float toHz, float popFrom, float popTo,
                        std::uint32_t seed) {
    Stereo buf(0.32);
    Rng rng(seed);
    addNoise(buf,
             {.length = 0.22,
              .centerHz = fromHz,
              .centerEndHz = toHz,
              .q = 1.4f,
              .attack = 0.11f,
              .release = 0.11f,
              .gain = 0.8f},
             rng);
    // The pop enters at 0.19 s, under the noise's last 30 ms, and ends at 0.31 s, just inside the
    // 0.32 s buffer.
    addTone(buf, {.at = 0.19,
                  .length = 0.12,
                  .freq = popFrom,
                  .freqEnd = popTo,
                  .glide = 0.03,
                  .partials = {{1, 1, 0.03f}, {2, 0.2f, 0.015f}},
                  .attack = 0.001f,
                  .release = 0.03f,
                  .gain = 0.5f});
    finishOneShot(buf, 0.45f);
    return toClip(name, buf);
}
} // namespace

zb::AudioClipPtr makeOpenWindow() {
    return swoosh("openWindow", 600, 3500, 900, 1400, 12);
}
zb::AudioClipPtr makeCloseWindow() {
    return swoosh("closeWindow", 3500, 600, 1100, 700, 13);
}

} // namespace clipsynth
