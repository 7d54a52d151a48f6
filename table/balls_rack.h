#pragma once
// What both rack owners share (BallsController on the two-player table, Solo_BallsController on the solo
// table): registering the cue ball, making the fifteen numbered balls from the template, laying them out in
// the triangle, publishing them in the ball registry, and the end-of-shot check every frame.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "table/rack_slots.h"

#include <vector>

namespace zb {
class Object;
class Rigidbody;
class BallRenderer;
} // namespace zb
class LockZPosition;
class ShotController;

class BallsRack : public zb::Component {
public:
    zb::Object* ballTemplate = nullptr; // its position is the rack apex, its sphere radius the ball radius
    zb::Object* WhiteBall = nullptr;    // the cue ball, with the shot controller
    std::vector<zb::Object*> Balls;
    std::vector<zb::BallRenderer*> Renderers;
    std::vector<zb::Rigidbody*> RigidBodies;
    std::vector<LockZPosition*> BallsZeroPos;
    int SizeOf_EightBall = 16;
    RackSlots slots;
    // Space factor between balls of the rack.
    float ballSpace = 1.03f;

    // Makes balls 15 down to 1 and racks them, then publishes them in the registry.
    void SetUp_ZembroStyle();
    // Picks and consumes one rack slot for ball `counter` and moves the ball there.
    void SortingZBBalls(float ballSpace, float bRadius, int counter, zb::Object& ball, zb::Rigidbody* body);
    // Where a ball of the given slot lies (the template's position is the apex).
    zb::Vec3 SlotPosition(float ballSpace, float bRadius, int row, int place) const;
    // The shot controller on the cue ball.
    virtual ShotController* shotController() const = 0;

protected:
    void RegisterCueBall();
    void update() override;
};
