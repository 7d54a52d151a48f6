/*
 * Decides from press and release times and points, kept between frames, whether a tap is complete,
 * and passes the letterbox sum to the camera.
 */
#include "table/touch/touch_rules.h"

#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace touch {

bool TapFrame(TapState& s, bool began, bool ended, double now, zb::Vec3 worldPoint, bool mouse) {
    if (began) {
        s.moDownStTime = now;
        s.isModown = true;
        s.moDown = worldPoint;
    }
    if (ended) {
        s.moDownEdTime = now;
        s.moUp = worldPoint;
    }
    double held = s.moDownEdTime - s.moDownStTime;
    // A finger down at 10.0 and up at 10.3 gives 0.3 and fits; while it is still down, the older
    // end time makes this negative.
    bool lengthFits = mouse ? ended && held >= 0 : held > 0.1 && held < 0.5;
    if (s.isModown && lengthFits) {
        // Cleared so one tap is reported once.
        s.isModown = false;
        s.moDownStTime = 0;
        s.moDownEdTime = 0;
        return zb::approxEqual(s.moDown, s.moUp);
    }
    return false;
}

zb::Rect LetterboxViewport(zb::Vec2 targetAspect, zb::Vec2 screen) {
    // One formula for the bars: the camera's.
    return zb::Camera::letterboxViewport(targetAspect, screen);
}

} // namespace touch
