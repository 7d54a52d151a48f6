#pragma once
// The benchmark's table in a plain Bullet world, without the game's physics layer: the same walls and
// pocket triggers from TableGeometry, the same balls, and Bullet set up as PhysicsWorld sets it up (solver
// iterations, split impulses, bounce threshold, no speculative contacts, no sleeping, depth locked, the
// same substeps). Bullet solves the ball contacts itself and there is no cloth, no event delivery and no
// component syncing. Timed beside the game's world in the same run, it gives a figure that does not depend
// on how fast the machine happens to be.
#include "platform/core/math.h"
#include "platform/physics/table_geometry.h"
#include "platform/physics/table_physics.h"

#include <memory>

namespace zb::bench {

class BareBulletTable {
public:
    BareBulletTable(const TablePhysics& settings, const TableGeometry& geometry);
    ~BareBulletTable();
    BareBulletTable(const BareBulletTable&) = delete;
    BareBulletTable& operator=(const BareBulletTable&) = delete;

    void addBall(Vec2 at);
    void setVelocity(int ball, Vec3 velocity);
    Vec3 position(int ball) const;
    // One step of dt seconds in the substeps PhysicsWorld would take.
    void step(float dt);

private:
    struct World;
    std::unique_ptr<World> world_;
};

} // namespace zb::bench
