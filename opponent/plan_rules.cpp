/*
 * Plain functions of their arguments that give the planner its ranks, its angle and its error
 * spread. A name goes through DifficultyFromName to a Difficulty, which ErrorFor turns into
 * deviations; both fall back to exact play.
 */
#include "opponent/plan_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace opponent {

std::vector<int> PlannableRanks(const std::vector<int>& handRanks, bool jokerRight, int jokersPotted) {
    std::vector<int> out;
    // Seeding the jokers first keeps them ahead of the hand, and the search below drops repeats:
    // hand {5, 14, 5} gives {14, 15, 5}, or {5, 14} without the right.
    if (jokerRight && jokersPotted <= 2)
        out = {14, 15};
    for (int r : handRanks)
        if (std::find(out.begin(), out.end(), r) == out.end())
            out.push_back(r);
    return out;
}

float AngleBetweenTwoPoints(zb::Vec3 A, zb::Vec3 B) {
    // The absolute value folds directions below the x axis onto those above: (0,0) to (1,-1) gives
    // 45, not -45.
    double a = std::abs(std::atan2(double(B.y) - A.y, double(B.x) - A.x)) * 180.0 / 3.14159265358979323846;
    // nearbyint rounds in the current mode, which is to nearest with halves to even.
    return float(std::nearbyint(a));
}

Difficulty DifficultyFromName(const std::string& name) {
    std::string n;
    for (char c : name)
        n += char(std::tolower(static_cast<unsigned char>(c)));
    if (n == "hard")
        return Difficulty::Hard;
    if (n == "medium")
        return Difficulty::Medium;
    if (n == "easy")
        return Difficulty::Easy;
    return Difficulty::Exact;
}

const char* DifficultyName(Difficulty d) {
    switch (d) {
    case Difficulty::Hard:
        return "hard";
    case Difficulty::Medium:
        return "medium";
    case Difficulty::Easy:
        return "easy";
    default:
        return "exact";
    }
}

ShotError ErrorFor(Difficulty d) {
    switch (d) {
    case Difficulty::Hard:
        return {0.4f, 0.05f};
    case Difficulty::Medium:
        return {1.0f, 0.12f};
    case Difficulty::Easy:
        return {2.2f, 0.25f};
    default:
        return {};
    }
}

} // namespace opponent
