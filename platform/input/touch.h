#pragma once
// One finger on the screen. The mouse's left button is finger 0; real touch screens add their fingers.
#include "platform/core/math.h"

namespace zb {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin lower-left, y up
    Vec2 rawPosition;    // where the touch began
    Vec2 deltaPosition;  // since the previous frame
    float deltaTime = 0; // seconds since the touch last changed
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
    bool fromMouse = false;     // the mouse's left button rather than a finger
    bool overInterface = false; // began on an interface element (a button, a dialog): not meant for the world
};

} // namespace zb
