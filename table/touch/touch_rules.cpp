#include "table/touch/touch_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace touch {

bool TapFrame(TapState& s, bool began, bool ended, double now, zb::Vec3 worldPoint) {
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
    if (s.isModown && held > 0.1 && held < 0.5) {
        s.isModown = false;
        s.moDownStTime = 0;
        s.moDownEdTime = 0;
        return zb::approxEqual(s.moDown, s.moUp);
    }
    return false;
}

zb::Rect LetterboxViewport(zb::Vec2 targetAspect, zb::Vec2 screen) {
    if (screen.y <= 0 || targetAspect.y == 0)
        return {0, 0, 1, 1};
    float t = targetAspect.x / targetAspect.y;
    float s = screen.x / screen.y;
    float tolerance =
        std::max(0.000001f * std::max(std::abs(t), std::abs(s)), 8 * std::numeric_limits<float>::min());
    if (std::abs(t - s) < tolerance)
        return {0, 0, 1, 1};
    if (t < s) {
        float w = t / s;
        return {(1 - w) / 2, 0, w, 1};
    }
    float h = s / t;
    return {0, (1 - h) / 2, 1, h};
}

} // namespace touch
