#pragma once
// The desktop's fine aim: the mouse wheel and the Left / Right arrow keys turn the cue in small steps
// (Shift for ten times larger ones). Left and wheel-up turn the aim counter-clockwise. Held keys repeat
// at the keyboard's own rate.
#include <functional>

namespace zb {
class InputSystem;
}

class CueKeyAim {
public:
    float keyStepDegrees = 0.1f;   // one press (or one repeat) of an arrow key
    float wheelStepDegrees = 0.1f; // one notch of the wheel
    float shiftFactor = 10.0f;
    // True while a dialog or a pop-up is over the table (set by the scene; no dialog when empty).
    std::function<bool()> dialogOpen;

    // Degrees to turn for this frame's keys and wheel (0 when there is nothing to do).
    [[nodiscard]] float TurnDegrees(const zb::InputSystem& input) const;
};
