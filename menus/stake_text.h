#pragma once
// The short coin texts of the matching screen: 1000 as "1k", 1500 as "1.5k", 2000000 as "2M", and the
// texts of each pass of the stake animation, where both stakes fall to the pot.
#include <cstdint>
#include <string>

namespace stake_text {

// `value` divided by `unit` with one decimal ("0.0"), rounded half away from zero.
std::string oneDecimal(double value, double unit);

// The stake as both sides first show it.
std::string stakeText(std::int32_t payoutCoins);

struct Pass {
    std::string sides; // both players' stakes
    std::string pot;   // the centre pot
};
// The texts after a pass of the animation of `count` coins, with `current` left on each side and
// `centre` in the pot.
Pass passTexts(std::int32_t count, std::int32_t current, std::int32_t centre);
// The pot's last text: a whole number of units drops the decimal ("2k"); otherwise empty (unchanged).
std::string potFinalText(std::int32_t centre);

} // namespace stake_text
