#pragma once
// Player avatars 0 to 20: friendly head-and-shoulders portraits on coloured backdrops, each one a
// different mix of skin, hair, clothes and accessories so the matching reel never shows two alike.
#include "app/art/pixmap.h"

namespace zb::art {

inline constexpr int kAvatarSize = 160;
inline constexpr int kAvatarCount = 21; // avatar0 .. avatar20

// An empty pixmap outside 0..20.
Pixmap drawAvatar(int index);

} // namespace zb::art
