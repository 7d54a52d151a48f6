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
    // A full-power strike (impulse 2.75) sends the ball off at 2.75 / 0.12 = 22.9 units/s (a power shot of
    // 4.5 m/s on a real table scaled to this one); it crosses the table in about 0.56 s.
    float ballMass = 0.12f;
    float ballMaxAngularVelocity = 150.0f;

    // ---- contacts ----
    // Restitution (normal speed after / before) and Coulomb friction of the two kinds of contact.
    float ballBallRestitution = 0.95f;
    float ballBallFriction = 0.05f;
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
    // Spin about the cloth normal (side spin) decays at this rate (rad/s^2); real cloth manages about 11,
    // which would keep a ball with full side spin turning on the spot, and the shot open, for 14 s.
    float spinDeceleration = 25.0f;

    // ---- world ----
    // Gravity for bodies that use it; along the cloth direction, so only unlocked (potted) balls fall.
    Vec3 gravity = {0, 0, 9.81f * (0.24f / 0.028575f)};
    // Substeps bound how far a ball moves between contact checks: at 400 Hz a ball at twice the strongest
    // strike (46 units/s) moves 0.11 units, under half its radius, so nothing tunnels and rebounds stay
    // exact.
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
