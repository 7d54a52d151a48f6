/*
 * Keeps the local radius non-negative, reports only real changes through shapeChanged(), and
 * scales to world size on each call.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/core/object.h"

#include <algorithm>
#include <cmath>

namespace zb {

void SphereCollider::setRadius(float radius) {
    radius = std::max(radius, 0.0f);
    if (radius_ == radius)
        return;
    radius_ = radius;
    shapeChanged();
}

float SphereCollider::worldRadius() const {
    Vec3 s = object().lossyScale();
    // Absolute values keep mirrored objects positive: radius 0.5 at scale (-2, 1, 1) gives 1.
    return radius_ * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

} // namespace zb
