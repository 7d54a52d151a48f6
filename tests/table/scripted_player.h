#pragma once
// A scripted solo player: picks a ball of its hand (the jokers once the hand is empty and its joker card
// lies face up), the pocket with the easiest cut and a clear path, aims the cue at the ghost-ball point and
// strikes through the shot request the power bar sets. A little noise on the aim keeps matches varied.
#include "platform/core/math.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>

class TableFixture;

class ScriptedPlayer {
public:
    explicit ScriptedPlayer(std::uint64_t seed) : rng_(seed) {}

    struct Shot {
        int target = 0; // ball number aimed at (0: none found, a plain hit on the nearest ball)
        int pocket = -1;
        zb::Vec3 aimPoint;
        int steps = 0;
    };
    // Chooses the shot for the table as it is.
    Shot plan(const TableFixture& t);
    // Plans and strikes it.
    Shot play(TableFixture& t);

    float aimNoiseDegrees = 1.5f;

private:
    std::mt19937_64 rng_;
};

// Plays a solo match on `t` to its end with `player`: before each shot it waits for the controls and for
// the red-card flow of the last shot to finish. `beforeShot` and `afterJudged` see the table at those two
// moments (tests check it there).
struct SoloMatchRun {
    std::string result; // "WIN", "LOSE", or empty when it got stuck
    int shots = 0;
    int fouls = 0;      // shots with a foul message
    int pots = 0;       // numbered balls potted
    bool stuck = false; // a shot was never ready or never ended
};
SoloMatchRun PlaySoloMatch(TableFixture& t, ScriptedPlayer& player,
                           const std::function<void(const SoloMatchRun&)>& beforeShot = {},
                           const std::function<void(const SoloMatchRun&)>& afterJudged = {},
                           int maxShots = 300);
