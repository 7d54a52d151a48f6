#pragma once
// Pictures of the menu and sign-in screens: the backdrop (a dim club room with a lit table felt and
// faint card suits), the game's logo, and the emblems of the table entries.
#include "app/art/pixmap.h"

#include <string_view>

namespace zb::art {

// Names under "Menus/": "backdrop", "logo", "solo" (a cue ball and a clock: the solo table),
// "duel" (two crossed cues: the two-player table). An empty pixmap for other names.
Pixmap drawMenuPicture(std::string_view name);

inline constexpr int kBackdropWidth = 960, kBackdropHeight = 540;

} // namespace zb::art
