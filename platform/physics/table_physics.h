#pragma once
// Every value of the table's physics in one place. PhysicsWorld takes a copy; a scene may override any
// field before it hands the settings to the world (PhysicsWorld::setSettings).
//
// Units: the table's own. The balls have radius 0.24 (a pool ball is 0.028575 m), so one real metre is
// `unitsPerMetre` units; real pool values are scaled with it, and time is not scaled. The table lies in
// the x-y plane, balls keep their depth (z), the cloth is behind them (+z, away from the camera).
#include "platform/core/math.h"
#include "platform/physics/physics_material.h"

namespace zb {

struct TablePhysics {
    // ---- balls ----
    float ballRadius = 0.24f;
    float unitsPerMetre = 0.24f / 0.028575f; // 8.399
    // The strongest strike (impulse 2.75, full pull with the strongest cue) leaves at a real break speed,
    // 12.5 m/s at the ball's scale (105 units/s); the weakest cue's full pull gives 11.6 m/s and a single
    // power step 0.23 m/s, a soft nudge. Impulses stay as the strike gives them; the mass sets the range.
    float ballMass = 2.75f / (12.5f * (0.24f / 0.028575f));
    float ballMaxAngularVelocity = 150.0f;

    // ---- contacts ----
    // Restitution (normal speed after / before) and Coulomb friction of the two kinds of contact.
    float ballBallRestitution = 0.95f;
    float ballBallFriction = 0.05f;
    // Ball-ball friction falls with the sliding speed of the surfaces, as measured on pool balls
    // (0.118 at rest, 0.046 at 1 m/s, 0.014 at 3 m/s); off: ballBallFriction.
    bool speedDependentBallFriction = true;
    float ballCushionRestitution = 0.8f;
    float ballCushionFriction = 0.2f;
    // Contacts closing slower than this do not bounce (units/s). Small, so slow balls never stick to a
    // cushion.
    float bounceThreshold = 0.02f;

    // ---- cloth (depth-locked spheres only) ----
    // Where the cloth is, seen from a ball's centre (unit vector).
    Vec3 clothDirection = {0, 0, 1};
    // Weight pressing the ball on the cloth: g scaled to table units (units/s^2).
    float clothGravity = 9.81f * (0.24f / 0.028575f);
    // Sliding: friction coefficient while the contact point slips (draw, follow and stun come from it).
    float slidingFriction = 0.2f;
    // Rolling: deceleration = rollingResistance * clothGravity (0.82 units/s^2, real cloth). A break at
    // full power settles in about five seconds.
    float rollingResistance = 0.01f;
    // Spin about the cloth normal (side spin) decays at this rate (rad/s^2), as on real cloth:
    // 5 * mu_spin * g / (2 R) with a spin friction arm of 4/9 R gives 10.9 rad/s^2 whatever the scale.
    float spinDeceleration = 10.9f;

    // ---- world ----
    // Gravity for bodies that use it; along the cloth direction, so only unlocked (potted) balls fall.
    Vec3 gravity = {0, 0, 9.81f * (0.24f / 0.028575f)};
    // Substeps set how finely the cloth's friction and the pockets' triggers are sampled; impacts are
    // found at their exact moment within a substep, whatever the speed.
    float maxSubstepSeconds = 1.0f / 400.0f;
    int solverIterations = 10;
    // Rounding of box edges (units); the query geometry uses the same rounding.
    float boxMargin = 0.004f;
    // A touch that began stays a touch while the surfaces are closer than this (no event flicker).
    float contactOffset = 0.01f;
    // Seconds a body must stay below its sleepThreshold before it falls asleep by itself.
    float sleepDelay = 0.4f;
    // Default of PhysicsWorld::queriesHitTriggers.
    bool queriesHitTriggers = true;

    // Materials giving the contact values above: ball with ball uses the ball values; a ball with a
    // cushion takes the smaller bounciness and the larger friction.
    PhysicsMaterial ballMaterial() const {
        return {ballBallFriction, ballBallRestitution, PhysicsCombine::Maximum, PhysicsCombine::Minimum};
    }
    PhysicsMaterial cushionMaterial() const {
        return {ballCushionFriction, ballCushionRestitution, PhysicsCombine::Maximum,
                PhysicsCombine::Minimum};
    }
};

} // namespace zb
