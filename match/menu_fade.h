#pragma once
// The in-match menus' fade: a canvas group goes from transparent to opaque by the frame time each frame
// (about a second), taking no presses meanwhile, or back to transparent.
#include "platform/core/routine.h"

#include <functional>

namespace zb {
class CanvasGroup;
}

namespace MenuFade {

// Fades `group` in; `done` runs when it is opaque (it then takes presses again).
zb::Routine In(zb::CanvasGroup* group, std::function<void()> done = {});
// Fades `group` out; it takes no presses from the start.
zb::Routine Out(zb::CanvasGroup* group);

} // namespace MenuFade
