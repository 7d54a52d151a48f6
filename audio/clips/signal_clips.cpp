// Signals of the match: the referee's whistle, failure, the clock, the end of a match, matching.
#include "audio/clips/clip_makers.h"
#include "audio/clips/timbres.h"

#include <vector>

namespace clipsynth {

zb::AudioClipPtr makeWhistle() {
    Stereo buf(1.0);
    Rng rng(51);
    // A pea whistle: the pea makes the pitch and level flutter about 28 times a second. A short and a
    // long blast.
    struct Blast {
        double at, length;
    };
    for (Blast b : {Blast{0.0, 0.22}, Blast{0.32, 0.6}}) {
        addTone(buf, {.at = b.at,
                      .length = b.length,
                      .freq = 2900,
                      .partials = {{1, 1, 0}, {2, 0.12f, 0}},
                      .attack = 0.015f,
                      .release = 0.04f,
                      .vibratoHz = 28,
                      .vibratoDepth = 0.03f,
                      .tremoloHz = 28,
                      .tremoloDepth = 0.3f});
        addNoise(buf,
                 {.at = b.at,
                  .length = b.length,
                  .centerHz = 3000,
                  .q = 0.8f,
                  .attack = 0.015f,
                  .release = 0.04f,
                  .gain = 0.15f},
                 rng);
    }
    finishOneShot(buf, 0.45f, 0.05f);
    return toClip("refreeWhistel", buf);
}

zb::AudioClipPtr makeFail() {
    Stereo buf(1.5);
    // Three falling steps and a long last note that wobbles down: a muted trombone.
    struct Step {
        double at, length;
        float midi, vibrato, glideTo;
    };
    for (Step s : {Step{0.0, 0.3, 67, 0, 0}, Step{0.32, 0.3, 66, 0, 0}, Step{0.64, 0.3, 65, 0, 0},
                   Step{0.96, 0.5, 64, 0.02f, 62.5f}}) {
        // The body speaks at once; the upper harmonics open more slowly, as when a mute is pulled away.
        const std::vector<Partial> layers[] = {{{1, 1, 0}, {2, 0.6f, 0}},
                                               {{3, 0.4f, 0}, {4, 0.25f, 0}, {5, 0.15f, 0}, {6, 0.1f, 0}}};
        const float attacks[] = {0.03f, 0.12f};
        for (int layer = 0; layer < 2; ++layer)
            addTone(buf, {.at = s.at,
                          .length = s.length,
                          .freq = note(s.midi),
                          .freqEnd = s.glideTo > 0 ? note(s.glideTo) : 0,
                          .partials = layers[layer],
                          .attack = attacks[layer],
                          .release = s.vibrato > 0 ? 0.2f : 0.05f,
                          .gain = 0.5f,
                          .vibratoHz = 6,
                          .vibratoDepth = s.vibrato});
    }
    lowpass(buf, 2500);
    finishOneShot(buf, 0.45f, 0.05f);
    return toClip("ohhFail", buf);
}

zb::AudioClipPtr makeTick() {
    // One second, tick and tock: loops as the turn timer's alert, plays once at the solo time-out.
    Stereo buf(1.0);
    Rng rng(53);
    struct Beat {
        double at;
        float freq;
    };
    for (Beat b : {Beat{0.0, 3800}, Beat{0.5, 2600}}) {
        addTone(buf, {.at = b.at,
                      .length = 0.05,
                      .freq = b.freq,
                      .partials = {{1, 1, 0.006f}, {1.6f, 0.5f, 0.004f}},
                      .attack = 0.0002f,
                      .release = 0.01f});
        addNoise(buf, {.at = b.at, .length = 0.01, .centerHz = 6000, .q = 1, .decay = 0.0015f, .gain = 0.4f},
                 rng);
    }
    finishOneShot(buf, 0.6f);
    return toClip("timeticktick", buf);
}

zb::AudioClipPtr makeImpact() {
    Stereo buf(1.3);
    Rng rng(54);
    addTone(buf, {.length = 1.2,
                  .freq = 120,
                  .freqEnd = 45,
                  .glide = 0.4,
                  .partials = {{1, 1, 0.35f}, {2, 0.3f, 0.15f}},
                  .attack = 0.001f,
                  .release = 0.3f});
    addNoise(buf,
             {.length = 0.3,
              .filter = NoiseFilter::Lowpass,
              .centerHz = 600,
              .q = 0.7f,
              .decay = 0.05f,
              .gain = 0.6f},
             rng);
    addNoise(buf, {.length = 0.05, .centerHz = 3000, .q = 1, .decay = 0.008f, .gain = 0.3f}, rng);
    reverb(buf, 0.25f, 0.7f);
    finishOneShot(buf, 0.8f, 0.25f);
    return toClip("impact", buf);
}

zb::AudioClipPtr makeFailTurn() {
    Stereo buf(0.7);
    struct Beep {
        double at, length;
        float midi;
    };
    for (Beep b : {Beep{0.0, 0.22, 69}, Beep{0.26, 0.39, 65}}) // A4, then F4
        addTone(buf, {.at = b.at,
                      .length = b.length,
                      .freq = note(b.midi),
                      .partials = {{1, 1, 0}, {3, 0.33f, 0}, {5, 0.2f, 0}},
                      .attack = 0.01f,
                      .release = 0.06f,
                      .gain = 0.6f});
    lowpass(buf, 2000);
    finishOneShot(buf, 0.3f, 0.04f);
    return toClip("fail_turn", buf);
}

zb::AudioClipPtr makeMatchmaking() {
    // Two seconds of a soft sonar-like search that loops while an opponent is being matched.
    Stereo buf(2.0, true);
    for (auto [at, midi] : {std::pair{0.0, 76.0f}, std::pair{1.0, 81.0f}}) // E5, A5
        addTone(buf, {.at = at,
                      .length = 0.9,
                      .freq = note(midi),
                      .partials = {{1, 1, 0.25f}, {2, 0.1f, 0.1f}},
                      .attack = 0.005f,
                      .release = 0.3f,
                      .gain = 0.8f});
    pingPongDelay(buf, 0.375, 0.35f, 0.5f);
    finishLoop(buf, 0.5f);
    return toClip("matchmaking", buf);
}

} // namespace clipsynth
