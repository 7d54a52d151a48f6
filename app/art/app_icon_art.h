#pragma once
// The game's own icon: the window's icon and the one the desktop menu shows.
#include "app/art/pixmap.h"

namespace zb::art {

inline constexpr int kAppIconSize = 256;

// An ace of spades leaning on a joker ball, on a square of table cloth in its wooden rail.
Pixmap drawAppIcon();

} // namespace zb::art
