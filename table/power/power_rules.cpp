/*
 * Plain arithmetic that keeps no state between calls; the progress of a ghost pull lives in the
 * GhostPullState its caller passes in. The shot bar uses the handle, tint and retreat functions,
 * pullbackCue steps the ghost pull, and the spin selector uses the circle and strike point
 * functions.
 */
#include "table/power/power_rules.h"

#include <algorithm>
#include <cmath>

using zb::Vec3;

namespace power {

float HandleHeight(float fingerY, float bottomY, float restY) {
    // Sorting the ends lets the bottom lie above or below rest; std::clamp needs lo <= hi.
    float lo = std::min(bottomY, restY), hi = std::max(bottomY, restY);
    return std::clamp(fingerY, lo, hi);
}

int ShotSteps(float handleY, float bottomY, float restY) {
    float travel = bottomY - restY;
    // No travel: the ratio is undefined, and such a bar must never fire.
    if (std::abs(travel) < 1e-6f)
        return 0;
    float ratio = std::abs((handleY - restY) / travel);
    if (!std::isfinite(ratio))
        return 0;
    // Truncates: rest 2, bottom -2 and handle 1 give ratio 0.25, 12.5, so 12 steps.
    return int(std::min(ratio, 1.0f) * float(kMaxShotSteps));
}

float CueRetreat(float handleY, float restY) {
    return (restY - handleY) / 2.0f;
}

zb::Color PullTint(float handleY, float restY, float alpha) {
    float g = (std::abs(handleY - restY) * 45.0f + 80.0f) / 255.0f;
    return {g, g, g, alpha};
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float distance) {
    Vec3 d = to - from;
    float length = d.length();
    if (distance <= 0)
        return from;
    if (length <= distance || length < 1e-9f)
        return to;
    return from + d / length * distance;
}

float ImpulseLength(int steps, int powerStat) {
    return float(steps) * (float(powerStat + 1) * 0.001f + 0.05f);
}

float PullStrength(float alldistance, float hitAngle, float multplyShotPow, float fullPowerDistance) {
    // The 0.3 floor keeps a tiny hitAngle from dividing by zero: 10 / 40 * 1 / 0.5 gives 0.5.
    return std::clamp(alldistance / fullPowerDistance * multplyShotPow / std::clamp(hitAngle, 0.3f, 1.0f),
                      0.0f, 1.0f);
}

bool AdvanceGhostPull(GhostPullState& s, float stepSeconds, float alldistance, float hitAngle,
                      float multplyShotPow, float cueMaxDisplacement, float fullPowerDistance) {
    if (s.remaining <= 0)
        return false;
    // Scaling by stretch makes the pull last one second whatever the stretch is.
    s.remaining -= s.stretch * stepSeconds;
    float progress = std::clamp((s.stretch - s.remaining) / s.stretch, 0.0f, 1.0f);
    s.displacement = progress * cueMaxDisplacement *
                     PullStrength(alldistance, hitAngle, multplyShotPow, fullPowerDistance);
    return s.remaining > 0;
}

int StepsFromDisplacement(float cueDisplacement) {
    // Truncates twice: 0.75 gives 37.5, then 37, then 18.
    return int(std::abs(cueDisplacement) * 50.0f) / 2;
}

Vec3 ClampToCircle(Vec3 point, Vec3 center, float radius) {
    zb::Vec2 d = point.xy() - center.xy();
    float length = d.length();
    if (length <= radius)
        return point;
    zb::Vec2 p = center.xy() + d / length * radius;
    return {p.x, p.y, point.z};
}

Vec3 StrikeOffset(Vec3 p, Vec3 direction, float maxOffset) {
    Vec3 forward = Vec3{direction.x, direction.y, 0}.normalized();
    // Forward turned clockwise: aiming along (0, 1) gives right (1, 0).
    Vec3 right{forward.y, -forward.x, 0};
    Vec3 world = right * p.x + forward * p.y + Vec3{0, 0, p.z};
    float length = world.length();
    if (length > maxOffset && length > 0)
        world = world * (maxOffset / length);
    return world;
}

Vec3 TrickShotPointFor(float dx, float dy) {
    return {dx / 20.0f, dx / 20.0f, -dy / 20.0f};
}

} // namespace power
