#pragma once
// A sphere around `center` (object space). The world radius is radius times the largest scale axis.
#include "platform/physics/collider.h"

namespace zb {

class SphereCollider : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Sphere; }

    float radius() const { return radius_; }
    void setRadius(float radius);
    float worldRadius() const;

private:
    float radius_ = 0.5f;
};

} // namespace zb
