#pragma once
// A box of `size` (object space, full edge lengths) around `center`, turned with the object.
#include "platform/physics/collider.h"

namespace zb {

class BoxCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Box; }

    Vec3 size() const { return size_; }
    void setSize(Vec3 size);
    // Half edge lengths in world units (scaled by the object).
    Vec3 worldHalfExtents() const;

private:
    Vec3 size_ = Vec3::one();
};

} // namespace zb
