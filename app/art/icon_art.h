#pragma once
// Small pictures of the interface: the coin and cash currency icons, the four foul pictures shown with a
// red card, and the gold, silver and bronze badges of the leaderboard's first three places.
#include "app/art/pixmap.h"

namespace zb::art {

inline constexpr int kIconSize = 128;
inline constexpr int kFoulWidth = 220, kFoulHeight = 300;
inline constexpr int kBadgeSize = 128;

Pixmap drawCoinIcon();
Pixmap drawCashIcon();
// The foul pictures in the red-card display's order:
// 0 "NO CONTACT" / "Invalid Strike", 1 "JOKER FAIL" / "NO JOKER", 2 "CUE DROP", 3 "WRONG NUMBER".
Pixmap drawFoulPicture(int index);
// place 1, 2 or 3.
Pixmap drawBadge(int place);

} // namespace zb::art
