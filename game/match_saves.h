#pragma once
// The back-end writes of a decided match, set by the game at start-up to the account layer's operations
// (unset in a headless run, where they are skipped): the level as the user-data key "Level", and the
// "Highscore" statistic.
#include <functional>

struct MatchSaves {
    static inline std::function<void(float level)> SaveLevel;
    static inline std::function<void(int score)> SaveHighscore;
};
