/*
 * Turns coin counts into short labels by picking a unit of 1000 or 1000000 and dividing by it.
 * During the animation passTexts gives one-decimal texts, and potFinalText then tidies the pot's
 * last one.
 */
#include "menus/stake_text.h"

#include <cmath>
#include <cstdio>

namespace stake_text {

std::string oneDecimal(double value, double unit) {
    // Rounding before printing settles the ties: 1250 / 1000 gives 12.5 tenths, so 13 and "1.3",
    // where printf alone may print "1.2".
    double tenths = std::round(value / unit * 10); // std::round rounds halves away from zero
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", tenths / 10);
    return buffer;
}

std::string stakeText(std::int32_t payoutCoins) {
    if (payoutCoins < 1000)
        return std::to_string(payoutCoins);
    bool millions = payoutCoins > 999999;
    std::int32_t unit = millions ? 1000000 : 1000;
    const char* letter = millions ? "M" : "k";
    if (payoutCoins % unit == 0)
        return std::to_string(payoutCoins / unit) + letter;
    return oneDecimal(payoutCoins, unit) + letter;
}

Pass passTexts(std::int32_t count, std::int32_t current, std::int32_t centre) {
    Pass p;
    // The sides keep the unit of count while current falls: with count 1500, a current of 400
    // reads "0.4k". The pot may move up a unit by itself, as two stakes of 600000 make "1.2M".
    if (count > 999999) {
        p.sides = oneDecimal(current, 1000000) + "M";
        p.pot = oneDecimal(centre, 1000000) + "M";
    } else if (count >= 1000) {
        p.sides = oneDecimal(current, 1000) + "k";
        p.pot = centre > 999999 ? oneDecimal(centre, 1000000) + "M" : oneDecimal(centre, 1000) + "k";
    } else {
        p.sides = std::to_string(current);
        p.pot = centre >= 1000 ? oneDecimal(centre, 1000) + "k" : std::to_string(centre);
    }
    return p;
}

std::string potFinalText(std::int32_t centre) {
    if (centre < 1000)
        return {};
    bool millions = centre > 999999;
    std::int32_t unit = millions ? 1000000 : 1000;
    if (centre % unit != 0)
        return {};
    return std::to_string(centre / unit) + (millions ? "M" : "k");
}

} // namespace stake_text
