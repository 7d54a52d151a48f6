#pragma once
// The numbers behind the power bar, the opponent's pull and the spin selector, free of scene objects.
#include "platform/core/math.h"

namespace power {

// The farthest a striking point lies from the ball's centre, in radii: beyond about half a radius a real
// cue miscues. The spin selector stays within it; a farther point (the opponent's) is brought onto it.
inline constexpr float kMaxStrikeOffsetRadii = 0.5f;

// Steps of a full pull; the strike multiplies them by the cue's power factor.
inline constexpr int kMaxShotSteps = 50;

// Where the handle goes for a finger at height `fingerY`: between the bottom (full power) and the rest
// height (no power), clamped to them.
[[nodiscard]] float HandleHeight(float fingerY, float bottomY, float restY);

// Power steps of a handle at `handleY`: the integer part of |(handle - rest) / (bottom - rest)| * 50.
// A bar whose bottom equals its rest height has no travel and gives 0 (no shot).
[[nodiscard]] int ShotSteps(float handleY, float bottomY, float restY);

// How far the table cue retreats toward its detector while the handle is pulled: half the pull.
[[nodiscard]] float CueRetreat(float handleY, float restY);

// Grey level of the handle while pulling: (|handle - rest| * 45 + 80) / 255 for red, green and blue.
[[nodiscard]] zb::Color PullTint(float handleY, float restY, float alpha);

// `from` moved toward `to` by `distance`, never past it (and never backward for a negative distance).
zb::Vec3 MoveTowards(zb::Vec3 from, zb::Vec3 to, float distance);

// Impulse length of a strike: steps * ((power stat + 1) * 0.001 + 0.05).
[[nodiscard]] float ImpulseLength(int steps, int powerStat);

// The opponent's pull-back (pullbackCue): progress and displacement after each physics step.
struct GhostPullState {
    float stretch = 1.3f;   // S
    float remaining = 1.3f; // T
    float displacement = 0; // cueDisplacement
};
// The pull factor of a planned shot: clamp(alldistance / fullPowerDistance * multplyShotPow /
// clamp(hitAngle, 0.3, 1), 0, 1). Long shots and thin cuts are played harder; the pull ends at
// cueMaxDisplacement times it.
[[nodiscard]] float PullStrength(float alldistance, float hitAngle, float multplyShotPow,
                                 float fullPowerDistance = 40.0f);
// One physics step of `stepSeconds`; returns false when the pull is over (then the shot is requested).
[[nodiscard]] bool AdvanceGhostPull(GhostPullState& s, float stepSeconds, float alldistance, float hitAngle,
                                    float multplyShotPow, float cueMaxDisplacement,
                                    float fullPowerDistance = 40.0f);
// Steps the planner sets from a pull's displacement: int(|d| * 50) / 2.
[[nodiscard]] int StepsFromDisplacement(float cueDisplacement);

// Spin selector: the dragged marker stays on or inside the circle of `radius` around `center` (x and y;
// the point keeps its own z).
zb::Vec3 ClampToCircle(zb::Vec3 point, zb::Vec3 center, float radius);
inline constexpr float kSpinRadius = 1.65f;
// The striking point offset from the small marker's offset (dx, dy) from its rest position, in the shot's
// own frame (see StrikeOffset).
zb::Vec3 TrickShotPointFor(float dx, float dy);

// The world offset from the ball centre at which a strike along `direction` (table plane) applies its
// impulse, for a striking point given in the shot's frame: x across the cue (positive to the shooter's
// right: right-hand side spin), y along the cue (forward; it gives no spin), z the depth axis as in the
// world (+z toward the cloth: draw; -z toward the camera: follow). So draw, follow and side spin mean the
// same at every aim angle. The point is kept within `maxOffset` of the centre, its direction unchanged.
zb::Vec3 StrikeOffset(zb::Vec3 shotFramePoint, zb::Vec3 direction, float maxOffset);

} // namespace power
