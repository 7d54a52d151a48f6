#pragma once
// Pointer hits on world colliders: a ray from the event camera through the pointer, as the usual engines
// find the collider under the mouse (the "Ignore Raycast" layer is skipped; triggers follow the world's
// query setting).
#include "platform/input/pointer.h"

namespace zb {
class PhysicsWorld;
}

namespace zb::app {

class PhysicsPointerHits : public PointerHitTester {
public:
    explicit PhysicsPointerHits(const PhysicsWorld& world) : world_(world) {}
    std::optional<PointerHit> hit(const PointerQuery& query) override;

private:
    const PhysicsWorld& world_;
};

} // namespace zb::app
