#pragma once
// The tap gesture and the table camera's letterbox, free of scene objects.
#include "platform/core/math.h"

namespace touch {

// The tap detector's memory (ClickToPoint): when and where the first touch went down and came up.
struct TapState {
    double moDownStTime = 0, moDownEdTime = 0;
    zb::Vec3 moDown, moUp;
    bool isModown = false;
};

// Feeds one frame of the first touch. Returns true when this frame completes a tap that turns the cue:
// lifted exactly where it went down and, for a finger, held longer than 0.1 s and shorter than 0.5 s. A mouse
// click has no such bounds: a click is quick by nature, and a still press cannot be a drag.
[[nodiscard]] bool TapFrame(TapState& s, bool began, bool ended, double now, zb::Vec3 worldPoint,
                            bool mouse = false);

// Normalised viewport that shows `targetAspect` (x:y) whole on a screen of `screen` pixels: the full
// screen when the aspects agree, bars at the sides of a wider screen, above and below on a taller one.
[[nodiscard]] zb::Rect LetterboxViewport(zb::Vec2 targetAspect, zb::Vec2 screen);

} // namespace touch
