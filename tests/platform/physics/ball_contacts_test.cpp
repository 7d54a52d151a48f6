// The ball solver on its own: impacts that follow one another inside a single substep, and which pairs it
// reports as still touching afterwards. The search skips pairs whose paths lie apart, so these cases put
// balls just inside and just outside what it may skip.
#include "platform/physics/ball_contacts.h"
#include "platform/physics/table_physics.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zb;
using namespace zb::physics_detail;

namespace {

constexpr float kR = 0.24f;
constexpr float kSubstep = 1.0f / 400.0f;

SolverBall ball(Vec2 at, Vec2 velocity = {}) {
    TablePhysics s;
    SolverBall b;
    b.position = {at.x, at.y, -0.24f};
    b.velocity = {velocity.x, velocity.y, 0};
    b.radius = kR;
    b.invMass = 1 / s.ballMass;
    b.invInertia = 1 / (0.4f * s.ballMass * kR * kR);
    b.linearFactor = {1, 1, 0};
    b.material = s.ballMaterial();
    return b;
}

struct Solved {
    std::vector<SolverBall> balls;
    std::vector<SolverContact> contacts;
    std::vector<SolverProximity> near;
};

Solved advance(std::vector<SolverBall> balls, float proximity = 0) {
    std::array<std::uint32_t, 32> everyLayer;
    everyLayer.fill(~0u);
    BallContactSolver solver(everyLayer.data());
    SolverParams params;
    params.unitsPerMetre = TablePhysics{}.unitsPerMetre;
    params.proximity = proximity;
    Solved out;
    solver.advance(balls, {}, kSubstep, params, out.contacts, out.near);
    out.balls = balls;
    return out;
}

std::string impactPairs(const Solved& s) {
    std::string pairs;
    for (const auto& c : s.contacts)
        pairs += std::to_string(c.ballA) + "-" + std::to_string(c.ballB) + " ";
    return pairs;
}

// A striker at 100 units/s (about a break) covers 0.25 units in one substep: every impact below happens
// inside that one substep, each set off by the one before it.
struct ChainCase {
    const char* name;
    std::vector<Vec2> restingBalls; // struck one after another
    const char* impacts;            // the pairs, in order
};

class ImpactChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ImpactChain, EveryImpactSetOffWithinTheSubstepIsFound) {
    const ChainCase& c = GetParam();
    // Alone, and among enough far-off balls that the solver no longer keeps its pairs as bits.
    for (int farOff : {0, 70}) {
        std::vector<SolverBall> balls{ball({0, 0}, {100, 0})};
        for (Vec2 at : c.restingBalls)
            balls.push_back(ball(at));
        for (int k = 0; k < farOff; ++k)
            balls.push_back(ball({float(k % 10), 20.0f + float(k / 10)}, {1, 0}));
        Solved s = advance(balls);
        EXPECT_EQ(impactPairs(s), c.impacts) << farOff << " far-off balls";
        EXPECT_GT(s.balls[c.restingBalls.size()].velocity.length(), 10.0f)
            << "the last ball was never reached, " << farOff << " far-off balls";
    }
}

INSTANTIATE_TEST_SUITE_P(
    OneSubstep, ImpactChain,
    ::testing::Values(
        ChainCase{"NextBallAhead", {{2 * kR + 0.05f, 0}}, "0-1 "},
        // The second ball is still when the substep starts; it reaches the third only after its impact.
        ChainCase{"ThirdBallReachedByTheSecond", {{2 * kR + 0.02f, 0}, {4 * kR + 0.06f, 0}}, "0-1 1-2 "},
        // A cut sends the second ball off the striker's line, toward a ball the striker never heads for.
        ChainCase{
            "SecondBallCutIntoAThirdOffTheLine",
            {{2 * kR * 0.8f + 0.01f, 2 * kR * 0.6f},
             {2 * kR * 0.8f + 0.01f + (2 * kR + 0.13f) * 0.8f, 2 * kR * 0.6f + (2 * kR + 0.13f) * 0.6f}},
            "0-1 1-2 "}),
    [](const auto& info) { return std::string(info.param.name); });

// Pairs closer than the reach are reported as still touching after the substep; farther ones are not,
// whichever way they lie apart.
struct NearCase {
    const char* name;
    Vec2 offset; // of the second ball's centre from the first's
    bool near;
};

class OngoingTouch : public ::testing::TestWithParam<NearCase> {};

TEST_P(OngoingTouch, IsReportedOnlyWithinTheReach) {
    const NearCase& c = GetParam();
    constexpr float kReach = 0.01f;
    // Drifting side by side, neither closing nor parting.
    Solved s = advance({ball({0, 0}, {0.0f, 0.01f}), ball(c.offset, {0.0f, 0.01f})}, kReach);
    EXPECT_TRUE(s.contacts.empty());
    EXPECT_EQ(s.near.size(), c.near ? 1u : 0u);
}

constexpr float kDiagonal = 0.70710678f;

INSTANTIATE_TEST_SUITE_P(
    Gaps, OngoingTouch,
    ::testing::Values(
        NearCase{"AlongXWithin", {2 * kR + 0.005f, 0}, true},
        NearCase{"AlongXBeyond", {2 * kR + 0.015f, 0}, false},
        NearCase{"AlongYWithin", {0, 2 * kR + 0.005f}, true},
        NearCase{"AlongYBeyond", {0, -(2 * kR + 0.015f)}, false},
        NearCase{"DiagonalWithin", {(2 * kR + 0.005f) * kDiagonal, (2 * kR + 0.005f) * kDiagonal}, true},
        // Within the reach along each axis, beyond it on the diagonal.
        NearCase{"DiagonalBeyond", {(2 * kR + 0.015f) * kDiagonal, (2 * kR + 0.015f) * kDiagonal}, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
