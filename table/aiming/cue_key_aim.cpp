/*
 * Sums one frame's arrow presses and wheel movement into a single signed angle.
 */
#include "table/aiming/cue_key_aim.h"

#include "platform/input/input_system.h"

float CueKeyAim::TurnDegrees(const zb::InputSystem& input) const {
    bool shift = input.getKey(zb::Key::LeftShift) || input.getKey(zb::Key::RightShift);
    float factor = shift ? shiftFactor : 1.0f;
    float degrees = 0;
    for (const zb::KeyPress& k : input.keyPresses()) {
        // Shift counts if it was down at the press or is down now. With the defaults, Shift and
        // Left give 1 degree instead of 0.1.
        bool bigStep = k.modifiers.shift || shift;
        float step = keyStepDegrees * (bigStep ? shiftFactor : 1.0f);
        if (k.key == zb::Key::Left)
            degrees += step;
        else if (k.key == zb::Key::Right)
            degrees -= step;
    }
    degrees += input.mouseScrollDelta().y * wheelStepDegrees * factor;
    return degrees;
}
