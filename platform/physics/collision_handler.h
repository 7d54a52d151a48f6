#pragma once
// Contact and trigger events, delivered to every enabled component of a collider's object that also
// derives from CollisionHandler:
//   class LockZPosition : public zb::Component, public zb::CollisionHandler { ... };
//
// Timing: all events of a physics step arrive after the whole step (all its substeps), before the
// components' fixedUpdate. Order: the substep in which the touch began, then the estimated moment of the
// touch inside that substep, then the creation order of the colliders. For one pair, the event to the
// older collider's object comes first. Enter events need at least one body that is not kinematic
// (triggers: at least one body of any kind).
#include "platform/core/math.h"

namespace zb {

class Collider;
class Rigidbody;
class Object;

struct Collision {
    Collider* thisCollider = nullptr;
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // the other collider's body, or null for a static collider
    Vec3 point;                     // contact point, halfway between the two surfaces
    Vec3 normal;                    // unit contact normal, pointing from the other collider toward this one
    Vec3 relativeVelocity;          // the other's velocity minus this one's, just before they touched
    Vec3 velocityBefore;            // this body's velocity just before the touch (zero for a static collider)
    Vec3 otherVelocityBefore;
    Vec3 velocity; // this body's velocity once the contact was resolved
    Vec3 otherVelocity;
    float impulse = 0; // normal impulse the solver applied in the substep of the touch

    // The other collider's object (its tag tells what was hit).
    Object& object() const;
};

class CollisionHandler {
public:
    virtual ~CollisionHandler() = default;
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onCollisionExit(const Collision& /*collision*/) {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
};

} // namespace zb
