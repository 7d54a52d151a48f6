// The table: balls meeting, cushions, pockets, the net, the cue and the rack.
#include "audio/clips/clip_makers.h"
#include "audio/clips/timbres.h"

#include <algorithm>
#include <vector>

namespace clipsynth {

zb::AudioClipPtr makeBallClick() {
    Stereo buf(0.12);
    // Each maker here seeds its own Rng, 21 to 26 down the file, so adding or removing a random
    // draw in one clip leaves the noise in the others as it was.
    Rng rng(21);
    ballHit(buf, 0, 3100, 1, 0, rng);
    finishOneShot(buf, 0.8f);
    return toClip("ballClick", buf);
}

zb::AudioClipPtr makeCushionKnock() {
    Stereo buf(0.3);
    Rng rng(22);
    // The knock lasts 0.25 s of the 0.3 s buffer. Its pitch starts at 85 * 1.3 = 110.5 Hz and
    // falls to 85.
    woodKnock(buf, 0, 85, 1, 0, rng);
    finishOneShot(buf, 0.75f, 0.03f);
    return toClip("cushionKnock", buf);
}

zb::AudioClipPtr makePocketDrop() {
    Stereo buf(0.7);
    Rng rng(23);
    woodKnock(buf, 0, 140, 1, 0, rng);           // the pocket's rim
    woodKnock(buf, 0.09, 90, 0.45f, 0, rng);     // landing in the net
    // The hits are lower and quieter than the bare click's 3100 Hz at full gain, and panned
    // slightly apart. The last one ends at 0.3 + 0.09 = 0.39 s, well inside the 0.7 s buffer.
    ballHit(buf, 0.16, 1900, 0.35f, -0.1f, rng); // touching the balls already there
    ballHit(buf, 0.3, 1700, 0.18f, 0.1f, rng);
    finishOneShot(buf, 0.75f, 0.05f);
    return toClip("pocketDrop", buf);
}

zb::AudioClipPtr makeNetRolling() {
    Stereo buf(1.5);
    Rng rng(24);
    // Decay is left at 0, so the noise holds its level until the release instead of dying away
    // like a struck sound.
    addNoise(buf,
             {.length = 1.5,
              .centerHz = 320,
              .centerEndHz = 240,
              .q = 0.8f,
              .attack = 0.05f,
              .release = 0.5f,
              .gain = 1,
              .amHz = 9,
              .amDepth = 0.5f},
             rng);
    finishOneShot(buf, 0.4f, 0.1f);
    return toClip("netRolling", buf);
}

zb::AudioClipPtr makeCueStrike() {
    Stereo buf(0.2);
    Rng rng(25);
    // Ratios of 900 Hz put the partials at 900, 1620 and 2790 Hz, the higher ones fading sooner.
    addTone(buf, {.length = 0.15,
                  .freq = 900,
                  .partials = {{1, 1, 0.02f}, {1.8f, 0.5f, 0.012f}, {3.1f, 0.3f, 0.006f}},
                  .attack = 0.0003f,
                  .release = 0.03f});
    addTone(
        buf,
        {.length = 0.15, .freq = 200, .partials = {{1, 0.4f, 0.03f}}, .attack = 0.0005f, .release = 0.03f});
    addNoise(buf, {.length = 0.02, .centerHz = 2500, .q = 1, .decay = 0.004f, .gain = 0.6f}, rng);
    finishOneShot(buf, 0.8f);
    return toClip("cueStrike", buf);
}

zb::AudioClipPtr makeBallRack() {
    Stereo buf(1.0);
    Rng rng(26);
    std::vector<double> times;
    for (int i = 0; i < 12; ++i)
        times.push_back(rng.range(0, 0.62f));
    std::sort(times.begin(), times.end());
    // The times reach 0.62 s at most and a hit lasts 0.09 s, so the last one is over by 0.71 s,
    // just before the knock at 0.72.
    for (double t : times)
        ballHit(buf, t, rng.range(2600, 3600), rng.range(0.3f, 1), rng.range(-0.5f, 0.5f), rng);
    woodKnock(buf, 0.72, 180, 0.8f, 0, rng); // the triangle set down
    finishOneShot(buf, 0.75f, 0.04f);
    return toClip("ballRack", buf);
}

} // namespace clipsynth
