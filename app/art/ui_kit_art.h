#pragma once
// Plain interface pieces the widgets and scenes share: white shapes meant to be tinted (panels and
// buttons for nine-slice drawing, the turn ring for radial fills, the slider knob, the check mark, the
// red-card bar slot), so a whole screen can change colour without new pictures.
#include "app/art/pixmap.h"

#include <string_view>

namespace zb::art {

// Names under "UI/": "panel", "button" (a white pill) with "buttongloss" (its light and shade, drawn over
// it untinted), "ring", "knob", "check", "slot", "white", "glow", "arrow",
// "wrongball" (the mark on a ball the shooter may not pot) and "hand" (the cue ball may be placed).
// An empty pixmap for other names.
Pixmap drawUiPiece(std::string_view name);
// Nine-slice border (in picture pixels) of the "panel" piece, and of the "button" pieces on every side
// (their pill is two pixels taller than twice this, so any height keeps round ends).
inline constexpr float kUiPanelBorder = 24;
inline constexpr float kUiButtonBorder = 32;

// A white square whose corners are rounded by `radius` pixels, two plain pixels wider than its corners
// both ways: nine-sliced with `radius` as every border it draws any plain rounded rectangle, its corners
// covered exactly (the "UI/round<radius>" pictures). Radii run from 1 to kMaxRoundedRadius.
Pixmap drawRoundedCorners(int radius);
inline constexpr int kMaxRoundedRadius = 256;

} // namespace zb::art
