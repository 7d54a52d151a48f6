#pragma once
// The numbers behind the opponent's shot, free of scene objects: which ranks it may play, the angle rule
// that picks the cue's up axis, and the aim and strength error of a difficulty. (The strength of a planned
// shot is the pull's: power::PullStrength.)
#include "platform/core/math.h"

#include <string>
#include <vector>

namespace opponent {

// The ranks the opponent may pot in a plan: the distinct ranks of its hand, and, while it holds the joker
// right and has potted no more than two jokers since the player's last turn start, 14 first and 15 second.
[[nodiscard]] std::vector<int> PlannableRanks(const std::vector<int>& handRanks, bool jokerRight,
                                              int jokersPotted);

// |atan2(B.y - A.y, B.x - A.x)| in degrees, rounded to the nearest whole number, halves to even.
[[nodiscard]] float AngleBetweenTwoPoints(zb::Vec3 A, zb::Vec3 B);

// How far the opponent's shot may stray: a zero-mean normal error on the aim angle and a relative one on
// the strength. "exact" (the default) plays the planned shot as it is.
struct ShotError {
    float aimDegrees = 0; // standard deviation of the aim angle
    float strength = 0;   // standard deviation of the strength, as a fraction of it
    [[nodiscard]] bool exact() const { return aimDegrees <= 0 && strength <= 0; }
};
enum class Difficulty { Exact, Hard, Medium, Easy };
// "exact", "hard", "medium", "easy" (any case); anything else is "exact".
[[nodiscard]] Difficulty DifficultyFromName(const std::string& name);
[[nodiscard]] const char* DifficultyName(Difficulty d);
[[nodiscard]] ShotError ErrorFor(Difficulty d);

} // namespace opponent
