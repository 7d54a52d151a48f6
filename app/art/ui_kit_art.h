#pragma once
// Plain interface pieces the widgets and scenes share: white shapes meant to be tinted (panels and
// buttons for nine-slice drawing, the turn ring for radial fills, the slider knob, the check mark, the
// red-card bar slot), so a whole screen can change colour without new pictures.
#include "app/art/pixmap.h"

#include <string_view>

namespace zb::art {

// Names under "UI/": "panel", "button", "ring", "knob", "check", "slot", "white", "glow", "arrow",
// "wrongball" (the mark on a ball the shooter may not pot) and "hand" (the cue ball may be placed).
// An empty pixmap for other names.
Pixmap drawUiPiece(std::string_view name);
// Nine-slice border (in picture pixels) of the "panel" and "button" pieces.
inline constexpr float kUiPanelBorder = 24;
inline constexpr float kUiButtonBorder = 30;

} // namespace zb::art
