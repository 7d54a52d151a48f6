// Cards: the riffle of the whole pack, one card sliding, a card put down.
#include "audio/clips/clip_makers.h"
#include "audio/clips/timbres.h"

#include <cmath>

namespace clipsynth {

zb::AudioClipPtr makeCardsAllShuffle() {
    Stereo buf(1.35);
    Rng rng(31);
    // The riffle: flicks that speed up and slow down again as the two halves interleave.
    double t = 0.04;
    for (int i = 0; i < 48 && t < 0.98; ++i) {
        double middle = 1 - std::abs(double(i) / 47 - 0.5) * 2; // 0 at the ends, 1 in the middle
        float pan = -0.4f + 0.8f * float(i) / 47;
        cardFlick(buf, t, rng.range(0.4f, 0.8f), pan, rng);
        t += 0.03 - 0.017 * middle + rng.range(-0.003f, 0.003f);
    }
    // The bridge: the pack falls together.
    for (int i = 0; i < 14; ++i)
        cardFlick(buf, 1.0 + i * 0.009, 0.35f, rng.range(-0.2f, 0.2f), rng);
    addNoise(buf, {.at = 1.18, .length = 0.12, .centerHz = 900, .q = 0.8f, .decay = 0.015f, .gain = 0.7f},
             rng);
    addTone(buf, {.at = 1.18,
                  .length = 0.12,
                  .freq = 160,
                  .partials = {{1, 0.5f, 0.02f}},
                  .attack = 0.0008f,
                  .release = 0.03f});
    finishOneShot(buf, 0.6f, 0.03f);
    return toClip("cardsAllShuffel", buf);
}

zb::AudioClipPtr makeCardSingleShuffle() {
    Stereo buf(0.3);
    Rng rng(32);
    addNoise(buf,
             {.length = 0.22,
              .centerHz = 1200,
              .centerEndHz = 4500,
              .q = 1.2f,
              .attack = 0.1f,
              .release = 0.12f,
              .gain = 1},
             rng);
    cardFlick(buf, 0.21, 0.5f, 0.1f, rng);
    finishOneShot(buf, 0.55f, 0.03f);
    return toClip("cardSingleShuffel", buf);
}

zb::AudioClipPtr makeCardDrop() {
    Stereo buf(0.25);
    Rng rng(33);
    addNoise(buf,
             {.length = 0.05,
              .centerHz = 2500,
              .centerEndHz = 3500,
              .q = 1,
              .attack = 0.03f,
              .release = 0.02f,
              .gain = 0.25f},
             rng); // the air before it lands
    addNoise(buf, {.at = 0.05, .length = 0.1, .centerHz = 1200, .q = 0.8f, .decay = 0.012f, .gain = 1}, rng);
    addTone(buf, {.at = 0.05,
                  .length = 0.12,
                  .freq = 150,
                  .partials = {{1, 0.5f, 0.03f}},
                  .attack = 0.0008f,
                  .release = 0.03f});
    finishOneShot(buf, 0.6f, 0.03f);
    return toClip("cardShowDropNo", buf);
}

} // namespace clipsynth
