// The cloth model against the closed forms pool physics uses (slide, roll, spin decay).
#include "platform/physics/cloth_model.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace zb;
using namespace zb::physics_detail;

namespace {

constexpr float kR = 0.24f;
constexpr float kDt = 1.0f / 400;

ClothParams cloth() {
    ClothParams p;
    p.down = {0, 0, 1};
    p.gravity = 82.4f;
    p.slidingFriction = 0.2f;
    p.rollingResistance = 0.01f;
    p.spinDeceleration = 25;
    return p;
}

// Energy per unit mass of a solid ball.
float energy(const BallMotion& b) {
    return 0.5f * b.velocity.sqrLength() + 0.5f * 0.4f * kR * kR * b.angularVelocity.sqrLength();
}

class CentreHit : public ::testing::TestWithParam<float> {};

TEST_P(CentreHit, SlidesThenRollsAsTheClosedFormsSay) {
    const float v0 = GetParam();
    const ClothParams p = cloth();
    const float mug = p.slidingFriction * p.gravity;
    BallMotion b{{v0, 0, 0}, {}};
    float t = 0, x = 0;
    while (clothSlip(b, kR, p.down).length() > 1e-5f && t < 5) {
        applyCloth(b, kR, p, kDt);
        x += b.velocity.x * kDt;
        t += kDt;
    }
    EXPECT_NEAR(t, 2 * v0 / (7 * mug), 2 * kDt);
    // Measured at the end of the substep in which the slip ended: the ball may have rolled for part of it.
    EXPECT_NEAR(b.velocity.x, 5.0f / 7.0f * v0, 1e-3f * v0 + p.rollingResistance * p.gravity * kDt);
    EXPECT_NEAR(x, 12 * v0 * v0 / (49 * mug), 0.01f * x + 2 * v0 * kDt);
    // Rolling: spin matches speed, and the ball slows at mu_r g until it stops dead.
    EXPECT_NEAR(b.angularVelocity.y, -b.velocity.x / kR, 1e-3f);
    float vRoll = b.velocity.x, tRoll = 0;
    while (b.velocity.x > 0 && tRoll < 100) {
        applyCloth(b, kR, p, kDt);
        tRoll += kDt;
    }
    EXPECT_NEAR(tRoll, vRoll / (p.rollingResistance * p.gravity), 2 * kDt);
    EXPECT_EQ(b.velocity, Vec3{});
    EXPECT_EQ(b.angularVelocity, Vec3{});
}

INSTANTIATE_TEST_SUITE_P(Speeds, CentreHit, ::testing::Values(0.5f, 2.0f, 8.0f, 22.9f));

struct SpinCase {
    const char* name;
    Vec3 velocity, spin;
    float expectedDirection; // sign of the x speed once the ball rolls
};

class SpinOnCloth : public ::testing::TestWithParam<SpinCase> {};

TEST_P(SpinOnCloth, SpinDecidesWhereTheBallGoes) {
    const auto& c = GetParam();
    BallMotion b{c.velocity, c.spin};
    for (int i = 0; i < 400; ++i)
        applyCloth(b, kR, cloth(), kDt);
    EXPECT_GT(b.velocity.x * c.expectedDirection, 0.1f) << c.name;
}

// A ball that stopped on a full hit keeps its spin: back spin draws it back, top spin follows through.
INSTANTIATE_TEST_SUITE_P(Cases, SpinOnCloth,
                         ::testing::Values(SpinCase{"draw after a full hit", {0, 0, 0}, {0, 40, 0}, -1},
                                           SpinCase{"follow after a full hit", {0, 0, 0}, {0, -40, 0}, +1},
                                           SpinCase{"heavy back spin reverses", {3, 0, 0}, {0, 60, 0}, -1},
                                           SpinCase{"light back spin only slows", {3, 0, 0}, {0, 5, 0}, +1}));

TEST(ClothModel, SideSpinDecaysAndLeavesThePathAlone) {
    BallMotion b{{2, 0, 0}, {0, -2 / kR, 30}};
    float seconds = 0;
    while (b.angularVelocity.z > 0) {
        applyCloth(b, kR, cloth(), kDt);
        EXPECT_EQ(b.velocity.y, 0.0f); // no swerve on a level cue
        seconds += kDt;
    }
    EXPECT_NEAR(seconds, 30.0f / 25.0f, 2 * kDt);
}

TEST(ClothModel, NeverAddsEnergy) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> u(-30, 30);
    for (int i = 0; i < 2000; ++i) {
        BallMotion b{{u(random), u(random), 0}, {u(random) * 5, u(random) * 5, u(random) * 5}};
        float before = energy(b);
        applyCloth(b, kR, cloth(), kDt);
        EXPECT_LE(energy(b), before * (1 + 1e-6f) + 1e-9f);
        EXPECT_EQ(b.velocity.z, 0.0f);
    }
}

TEST(ClothModel, ARestingBallStaysExactlyAtRest) {
    BallMotion b{};
    for (int i = 0; i < 4000; ++i)
        applyCloth(b, kR, cloth(), kDt);
    EXPECT_EQ(b.velocity, Vec3{});
    EXPECT_EQ(b.angularVelocity, Vec3{});
}

} // namespace

// Angular drag (the engine's default 0.05) takes a little spin every substep; the cloth turns that slip
// straight back into rolling, and the rolling resistance must still slow the ball as before.
TEST(ClothModel, AngularDragDoesNotStopTheRollingResistance) {
    const ClothParams p = cloth();
    const float v0 = 3.0f;
    BallMotion b{{v0, 0, 0}, {0, -v0 / kR, 0}}; // rolling from the start
    float t = 0;
    while (b.velocity.x > 0 && t < 100) {
        b.angularVelocity *= 1.0f - 0.05f * kDt;
        applyCloth(b, kR, p, kDt);
        t += kDt;
    }
    EXPECT_NEAR(t, v0 / (p.rollingResistance * p.gravity), 0.05f * t);
}
