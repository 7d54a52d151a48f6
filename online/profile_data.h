#pragma once
// The player profile as read from the back-end's user data. A field whose key is absent keeps its empty
// value; the profile read never fills `playerName` (the player profile does).
#include <cstdint>
#include <string>
#include <vector>

struct ProfileData {
    std::string playerName;
    float level = 0;
    std::int32_t xp = 0;
    std::int32_t coins = 0;
    std::int32_t cash = 0;
    std::vector<std::string> usedcue; // the "UsedCue" value split at ";", quotes still in place
    std::string cues;                 // the owned-cue list as stored
};
