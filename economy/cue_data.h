#pragma once
// One cue of the store and the fixed catalogue: standard cues 1 to 9, dragon cues 21 to 25.
#include "platform/render/picture.h"

#include <cstdint>
#include <string>

enum class CuePay : std::int32_t { Coins = 0, Cash = 1 };

class CueData {
public:
    std::int32_t Index = 0;
    std::string Name;
    zb::PictureHandle CueSprite;
    std::int32_t Force = 0, Aim = 0, Time = 0; // 0 to 4 each
    std::int32_t Price = 0;
    std::int32_t Pay = 0; // 0 coins, 1 cash
    bool Own = false;

    // The catalogue entry for `index` (without its picture); an index outside the catalogue gives a cue
    // with no name, zero stats, price 0 and pay kind 0.
    static CueData fromCatalogue(std::int32_t index);
    static bool isDragon(std::int32_t index) { return index >= 21; }
    // "Cues/Standard/cue3", "Cues/Dragon/cue22".
    static std::string picturePath(std::int32_t index);
};
