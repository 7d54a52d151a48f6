// The power bar's numbers, the opponent's pull and the spin marker's circle.
#include "table/power/power_rules.h"

#include <gtest/gtest.h>

using namespace power;
using zb::Vec3;

namespace {

// A bar at rest at y = 2 with its bottom at y = -2 (pulled downward).
constexpr float kRest = 2, kBottom = -2;

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct PullCase {
    const char* name;
    float fingerY;
    int steps;
};

class PullTest : public testing::TestWithParam<PullCase> {};

TEST_P(PullTest, FingerHeightToSteps) {
    const PullCase& c = GetParam();
    // The finger may be anywhere. HandleHeight limits it to the bar first, and ShotSteps then
    // measures the limited height.
    float handle = HandleHeight(c.fingerY, kBottom, kRest);
    EXPECT_GE(handle, kBottom);
    EXPECT_LE(handle, kRest);
    // Fractions of a step are dropped. A finger at 1 has pulled 1 of 4 units, 12.5 steps, which
    // gives 12; at -1.99 it is 49.875, which gives 49; at 1.95 it is 0.625, which gives no shot.
    EXPECT_EQ(ShotSteps(handle, kBottom, kRest), c.steps);
}

INSTANTIATE_TEST_SUITE_P(Pulls, PullTest,
                         testing::Values(PullCase{"NoPull", kRest, 0}, PullCase{"AboveRest", 5, 0},
                                         PullCase{"Quarter", 1, 12}, PullCase{"Half", 0, 25},
                                         PullCase{"AlmostFull", -1.99f, 49}, PullCase{"Bottom", kBottom, 50},
                                         PullCase{"BelowBottomSaturates", -40, 50},
                                         PullCase{"TinyPull", 1.95f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShotSteps, BarWithoutTravelNeverFires) {
    // Rest and bottom are equal, so there is no travel to divide by, and every handle height must
    // give zero.
    for (float handle : {0.0f, 1.0f, -1.0f, 1e9f})
        EXPECT_EQ(ShotSteps(handle, 1.0f, 1.0f), 0) << handle;
    EXPECT_EQ(ShotSteps(HandleHeight(-10, 1, 1), 1, 1), 0);
}

TEST(ShotSteps, UpwardBarWorksTheSameWay) {
    // A bar drawn upward (bottom above the rest height) still measures the travel.
    EXPECT_EQ(ShotSteps(HandleHeight(10, 3, 1), 3, 1), 50);
    // From rest at 1 to bottom at 3, a finger at 2 is halfway: 25 steps.
    EXPECT_EQ(ShotSteps(HandleHeight(2, 3, 1), 3, 1), 25);
}

TEST(TableCue, RetreatsHalfThePullAndNeverPastItsDetector) {
    Vec3 start{0, 0, 0}, detector{3, 0, 0};
    EXPECT_FLOAT_EQ(CueRetreat(kRest, kRest), 0);
    EXPECT_FLOAT_EQ(CueRetreat(0, kRest), 1);
    // The full pull is 4 units, so the cue goes back 2 of the 3 units to its detector.
    Vec3 p = MoveTowards(start, detector, CueRetreat(kBottom, kRest));
    EXPECT_FLOAT_EQ(p.x, 2);
    // A step longer than the way left ends exactly on the target, and a negative one does not move
    // backward.
    EXPECT_EQ(MoveTowards(start, detector, 10), detector);
    EXPECT_EQ(MoveTowards(start, detector, -1), start);
}

TEST(PullTint, GreyDeepensWithThePull) {
    zb::Color rest = PullTint(kRest, kRest, 0.5f);
    EXPECT_FLOAT_EQ(rest.r, 80.0f / 255);
    EXPECT_FLOAT_EQ(rest.a, 0.5f);
    zb::Color half = PullTint(0, kRest, 1);
    // A pull of 2 units gives 2 * 45 + 80 = 170 of 255. The alpha is passed through unchanged.
    EXPECT_FLOAT_EQ(half.g, (2 * 45.0f + 80) / 255);
    EXPECT_EQ(half.r, half.b);
}

TEST(Impulse, FullPullPerPowerStat) {
    EXPECT_NEAR(ImpulseLength(50, 0), 2.55f, 1e-5f);
    // Four points of the power stat add 0.2 to a full pull.
    EXPECT_NEAR(ImpulseLength(50, 4), 2.75f, 1e-5f);
    EXPECT_NEAR(ImpulseLength(1, 0), 0.051f, 1e-6f);
}

TEST(GhostPull, LastsOneSecondAndAFullPullGivesFiftySteps) {
    GhostPullState s;
    const float dt = 0.02f;
    int steps = 0;
    float last = 0;
    while (AdvanceGhostPull(s, dt, /*alldistance*/ 80, /*hitAngle*/ 1, /*multplyShotPow*/ 1.5f, 2)) {
        EXPECT_GE(s.displacement, last);
        last = s.displacement;
        // Ends the test if the pull never finishes.
        ASSERT_LT(++steps, 1000);
    }
    // The call that returns false also advances the time but is not counted in the loop, hence the
    // extra step.
    EXPECT_NEAR(float(steps + 1) * dt, 1.0f, dt + 1e-4f);
    EXPECT_NEAR(s.displacement, 2.0f, 1e-4f);
    EXPECT_EQ(StepsFromDisplacement(s.displacement), 50);
    // A finished pull stays finished when it is advanced again.
    EXPECT_FALSE(AdvanceGhostPull(s, dt, 80, 1, 1.5f, 2));
}

TEST(GhostPull, ShortShotPullsLessAndAThinCutPullsMore) {
    GhostPullState near, cut;
    while (AdvanceGhostPull(near, 0.02f, 10, 1, 1.5f, 2)) {
    }
    while (AdvanceGhostPull(cut, 0.02f, 10, 0.3f, 1.5f, 2)) {
    }
    // 10 / 40 * 1.5 is 0.375 of a full pull, a displacement of 0.75. Dividing by the angle 0.3
    // gives 1.25, which is capped at 1, so the thin cut reaches the full 2.
    EXPECT_NEAR(near.displacement, 2 * (10 / 40.0f * 1.5f), 1e-4f);
    EXPECT_NEAR(cut.displacement, 2 * std::min(1.0f, 10 / 40.0f * 1.5f / 0.3f), 1e-4f);
    EXPECT_GT(cut.displacement, near.displacement);
}

TEST(SpinMarker, StaysOnItsCircleOfRadius165) {
    Vec3 center{4, -1, -2};
    for (int deg = 0; deg < 360; deg += 30) {
        float r = float(deg) * zb::kDegToRad;
        for (float distanceOut : {0.5f, 1.65f, 2.0f, 50.0f}) {
            Vec3 pointer = center + Vec3{std::cos(r), std::sin(r), 0} * distanceOut;
            pointer.z = -2;
            Vec3 p = ClampToCircle(pointer, center, kSpinRadius);
            EXPECT_LE(distance(p, center), kSpinRadius + 1e-4f);
            // Points on or outside the circle are compared with a tolerance because of rounding.
            // Points inside must come back exactly as given.
            if (distanceOut >= kSpinRadius) {
                EXPECT_NEAR(distance(p, center), kSpinRadius, 1e-4f);
            } else {
                EXPECT_EQ(p, pointer);
            }
            EXPECT_EQ(p.z, pointer.z);
        }
    }
}

TEST(SpinMarker, StrikingPointRepeatsTheSideOffset) {
    Vec3 t = TrickShotPointFor(1, 0.5f);
    EXPECT_FLOAT_EQ(t.x, 0.05f);
    EXPECT_FLOAT_EQ(t.y, 0.05f);
    // 0.5 / 20 = 0.025, negated: a marker above the centre gives a negative z.
    EXPECT_FLOAT_EQ(t.z, -0.025f);
    EXPECT_EQ(TrickShotPointFor(0, 0), Vec3::zero());
}

} // namespace
