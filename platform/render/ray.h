#pragma once
// A half-line in world space: where a pointer ray starts and the way it points.
#include "platform/core/math.h"

namespace zb {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1}; // unit length
    constexpr Vec3 at(float distance) const { return origin + direction * distance; }
};

} // namespace zb
