#pragma once
// The full-screen wipe of the menus: an image whose fill runs out (revealing the menu) or in.
#include "platform/core/routine.h"

namespace zb {
class Image;
}

namespace screen_wipe {

// Shows the image, waits a second, then lowers its fill each frame by (5 while the fill is at least 0.3,
// else 1) / w per second until it is empty or w seconds have run; then hides it. `wipeTime` counts.
zb::Routine wipeOut(zb::Image* image, float w, float* wipeTime);
// Shows the image and raises its fill by (1 from 0.7 on, else 10) / w per second until it is full or
// w seconds have run. The image stays shown.
zb::Routine fillIn(zb::Image* image, float w);

} // namespace screen_wipe
