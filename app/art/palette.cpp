/*
 * Maps a ball number to its colour, with one table serving both halves of the set.
 */
#include "app/art/palette.h"

namespace zb::art::palette {

Color ballColor(int number) {
    static const Color colors[8] = {
        hex(0xF6C11B), // 1 yellow
        hex(0x1F5FD1), // 2 blue
        hex(0xE0322D), // 3 red
        hex(0x6A35B8), // 4 purple
        hex(0xF27A1A), // 5 orange
        hex(0x17985A), // 6 green
        hex(0x8E2430), // 7 maroon
        hex(0x1B1B22), // 8 black
    };
    if (number >= 1 && number <= 8)
        return colors[number - 1];
    // Balls 9 to 15 reuse the first seven colours: 9 is yellow like 1.
    if (number >= 9 && number <= 15)
        return colors[number - 9];
    // Zero and numbers out of range get off-white.
    return hex(0xF7F4EA);
}

} // namespace zb::art::palette
