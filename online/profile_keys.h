#pragma once
// The user-data key names the account component writes, as named constants.
#include <string>

struct ProfileKeys {
    static inline const std::string Cues = "Cues";
    static inline const std::string Coins = "Coins";
    static inline const std::string Cash = "Cash";
    static inline const std::string UsedCue = "UsedCue";
    static inline const std::string Xp = "Xp";
    static inline const std::string Level = "Level";
};
