#pragma once
// Contacts of the balls on the cloth, solved at their moment of impact.
//
// Within one substep every ball moves in a straight line at its velocity. The solver finds the earliest
// impact (ball with ball, or ball with a wall), moves every ball to that moment, resolves that one impact
// with restitution and Coulomb friction, and goes on until the substep is used up. Balls therefore never
// overlap, no contact error grows with speed, and a row of touching balls passes its speed on one ball at
// a time, as a real row does.
//
// Plain data, no Bullet: the world hands its balls and walls in and reads them back out.
#include "platform/core/math.h"
#include "platform/physics/physics_material.h"

#include <cstdint>
#include <vector>

namespace zb::physics_detail {

struct SolverBall {
    Vec3 position, velocity, angularVelocity;
    Quat rotation;
    float radius = 0;
    float invMass = 0;    // 0: the ball cannot be pushed
    float invInertia = 0; // solid sphere: 1 / (2/5 m r^2)
    Vec3 linearFactor{1, 1, 1};
    Vec3 angularFactor{1, 1, 1};
    float maxAngularVelocity = -1;
    PhysicsMaterial material;
    int layer = 0;
    bool woken = false; // received an impulse in this substep
    bool moved = false; // pushed out of an overlap in this substep
};

// A static wall: an upright box turned about the table normal (z), or a sphere.
struct SolverWall {
    bool isBox = true;
    Vec3 centre;
    Vec2 axisX{1, 0};   // the box's local x axis in the table plane (unit)
    Vec2 inner;         // half extents in the plane, less the rounding
    float rounding = 0; // box edges are rounded by this much
    float zMin = 0, zMax = 0;
    float radius = 0;          // sphere
    Vec2 boundsMin, boundsMax; // in the plane, rounding included
    PhysicsMaterial material;
    int layer = 0;
};

struct SolverContact {
    int ballA = -1;
    int ballB = -1; // -1: the wall
    int wall = -1;
    float time = 0; // seconds from the start of the substep
    Vec3 point;
    Vec3 normal; // from B (or the wall) toward A
    float closingSpeed = 0;
    float impulse = 0;
    Vec3 velocityBeforeA, velocityBeforeB;
    Vec3 velocityAfterA, velocityAfterB; // once this impact was resolved
};

// Balls close enough after the substep to keep an ongoing touch alive (see ContactTracker).
struct SolverProximity {
    int ballA = -1, ballB = -1, wall = -1;
    float distance = 0;
    Vec3 point, normal;
    float closingSpeed = 0;
};

struct SolverParams {
    float bounceThreshold = 0;
    // Ball-ball friction falls with the sliding speed of the surfaces (measured for pool balls):
    // mu = a + b * exp(-c * v), v in metres per second. Off: the materials' friction.
    bool speedDependentBallFriction = true;
    float ballFrictionA = 0.00995f, ballFrictionB = 0.108f, ballFrictionC = 1.088f;
    float unitsPerMetre = 1;
    float proximity = 0; // report pairs whose surfaces are within this distance after the substep
    int maxImpactsPerSubstep = 256;
};

class BallContactSolver {
public:
    // Layers that may touch: bit b of mask[a].
    explicit BallContactSolver(const std::uint32_t* layerMasks) : masks_(layerMasks) {}
    void setLayerMasks(const std::uint32_t* layerMasks) { masks_ = layerMasks; }

    // Moves the balls through `h` seconds, resolving every impact on the way.
    void advance(std::vector<SolverBall>& balls, const std::vector<SolverWall>& walls, float h,
                 const SolverParams& params, std::vector<SolverContact>& contacts,
                 std::vector<SolverProximity>& near);

    // Time of impact of a point moving from p at v into the wall grown by `radius` (seconds, or a
    // negative value when it does not meet it within `maxTime`). Exposed for the tests.
    static float wallImpactTime(const SolverWall& wall, Vec3 p, Vec3 v, float radius, float maxTime);
    // Closest point of the wall to p and the outward normal there (both in the table plane for a box).
    static void wallClosest(const SolverWall& wall, Vec3 p, Vec3& closest, Vec3& normal);

private:
    bool collide(int layerA, int layerB) const { return (masks_[layerA & 31] >> (layerB & 31)) & 1u; }
    void move(std::vector<SolverBall>& balls, float dt) const;
    float ballFriction(const SolverBall& a, const SolverBall& b, float slide, const SolverParams& p) const;
    void resolveBalls(SolverBall& a, SolverBall& b, const SolverParams& p, SolverContact& out) const;
    void resolveWall(SolverBall& a, const SolverWall& w, const SolverParams& p, SolverContact& out) const;
    void separate(std::vector<SolverBall>& balls, const std::vector<SolverWall>& walls) const;

    // Walls each ball may reach in this substep (indices into `walls`), flattened: ball i owns
    // candidates_[first_[i] .. first_[i + 1]).
    void gatherCandidates(const std::vector<SolverBall>& balls, const std::vector<SolverWall>& walls, float h,
                          float reach);

    // The region of the table plane a ball sweeps until the end of the substep, grown by its radius and a
    // margin far beyond float rounding. Two balls whose regions are apart cannot meet in the substep, so
    // the search for the next impact skips them without changing what it finds.
    struct Sweep {
        float minX, maxX, minY, maxY;
        bool apart(const Sweep& o) const {
            return o.minX > maxX || o.maxX < minX || o.minY > maxY || o.maxY < minY;
        }
    };
    static Sweep sweep(const SolverBall& b, float seconds);

    const std::uint32_t* masks_;
    std::vector<int> candidates_;
    std::vector<std::size_t> first_;
    std::vector<Sweep> sweeps_;
    std::vector<std::uint64_t> meets_; // bit j of meets_[i]: the regions of balls i and j meet
    std::vector<Sweep> wallBounds_;    // the walls' bounds in the plane, in the walls' order
};

} // namespace zb::physics_detail
