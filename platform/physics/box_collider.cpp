/*
 * Stores a box's edge lengths, never negative, and scales them to world half extents on request.
 */
#include "platform/physics/box_collider.h"

#include "platform/core/object.h"

#include <algorithm>
#include <cmath>

namespace zb {

void BoxCollider::setSize(Vec3 size) {
    size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f), std::max(size.z, 0.0f)};
    // Compared after clamping, so -1 on an already zero edge reports no change.
    if (size_ == size)
        return;
    size_ = size;
    shapeChanged();
}

Vec3 BoxCollider::worldHalfExtents() const {
    Vec3 s = object().lossyScale();
    // A mirrored object still gets positive extents: size 2 at scale -3 gives 3.
    return {std::abs(size_.x * s.x) * 0.5f, std::abs(size_.y * s.y) * 0.5f, std::abs(size_.z * s.z) * 0.5f};
}

} // namespace zb
