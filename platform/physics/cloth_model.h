#pragma once
// The cloth under a depth-locked ball: what a pool player feels as draw, follow, stun and the slow roll.
//
// The ball touches the cloth at centre + R * down. While that point slips, kinetic friction acts against
// the slip and changes speed and spin together (the slip shrinks at 7/2 mu g), until the ball rolls.
// A rolling ball slows at rollingResistance * g with its spin matched to its speed. Spin about the cloth
// normal (side spin) decays on its own. Applied once per substep; it never adds energy.
#include "platform/core/math.h"

namespace zb::physics_detail {

struct ClothParams {
    Vec3 down = {0, 0, 1};       // unit vector from the ball's centre to the cloth
    float gravity = 0;           // units/s^2
    float slidingFriction = 0;   // mu_s
    float rollingResistance = 0; // mu_r
    float spinDeceleration = 0;  // rad/s^2 about `down`
};

struct BallMotion {
    Vec3 velocity;
    Vec3 angularVelocity;
};

// Advances the cloth's effect on a solid ball of `radius` by `dt` seconds.
void applyCloth(BallMotion& ball, float radius, const ClothParams& cloth, float dt);

// Velocity of the ball's contact point on the cloth (zero when rolling).
Vec3 clothSlip(const BallMotion& ball, float radius, Vec3 down);

} // namespace zb::physics_detail
