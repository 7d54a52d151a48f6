#include "platform/physics/cloth_model.h"

#include <algorithm>
#include <cmath>

namespace zb::physics_detail {
namespace {

// Below this slip speed (units/s) the ball counts as rolling.
constexpr float kRollingSlip = 1e-4f;

Vec3 inPlane(Vec3 v, Vec3 down) {
    return v - down * dot(v, down);
}

} // namespace

Vec3 clothSlip(const BallMotion& ball, float radius, Vec3 down) {
    return inPlane(ball.velocity, down) + cross(ball.angularVelocity, down * radius);
}

void applyCloth(BallMotion& ball, float radius, const ClothParams& cloth, float dt) {
    const Vec3 down = cloth.down;
    Vec3 v = inPlane(ball.velocity, down);
    Vec3 w = ball.angularVelocity;
    float wDown = dot(w, down);
    Vec3 wRoll = w - down * wDown;

    Vec3 slip = v + cross(wRoll, down * radius);
    float slipSpeed = slip.length();
    float rollingBudget = cloth.rollingResistance * cloth.gravity * dt;

    bool rolling = slipSpeed <= kRollingSlip;
    if (!rolling) {
        // Friction impulse per unit mass along -slip; the slip changes by 7/2 of it, so cap it where
        // the slip would end.
        Vec3 dir = slip / slipSpeed;
        float available = cloth.slidingFriction * cloth.gravity * dt;
        float needed = slipSpeed * (2.0f / 7.0f);
        float p = std::min(available, needed);
        v -= dir * p;
        // Torque of the friction at the contact: dw = (R down x (-dir p)) / (2/5 R^2).
        wRoll += cross(down, dir) * (-p * 2.5f / radius);
        if (p >= needed) {
            // Now rolling: make it exact so that float error does not keep a tiny slip alive. The ball rolls
            // for the rest of the substep, so that part still meets the rolling resistance; this matters
            // when angular drag takes a little spin every substep and the slip ends almost at once.
            wRoll = cross(v, down) / radius;
            rolling = true;
            rollingBudget *= available > 0 ? 1.0f - p / available : 1.0f;
        }
    }
    if (rolling) {
        float speed = v.length();
        if (speed <= rollingBudget) {
            v = {};
        } else if (speed > 0) {
            v -= v * (rollingBudget / speed);
        }
        wRoll = cross(v, down) / radius;
    }

    float spinStep = cloth.spinDeceleration * dt;
    if (std::abs(wDown) <= spinStep)
        wDown = 0;
    else
        wDown -= std::copysign(spinStep, wDown);

    // The part of the velocity along `down` is untouched (the depth lock owns it).
    ball.velocity = v + down * dot(ball.velocity, down);
    ball.angularVelocity = wRoll + down * wDown;
}

} // namespace zb::physics_detail
