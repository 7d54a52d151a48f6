// How the table plays: impacts at their exact moment, a row of touching balls, pockets that take a ball
// once its centre passes the fall line, and the world resting while everything sleeps.
#include "platform/physics/ball_contacts.h"
#include "table_fixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace zb::test {
namespace {

constexpr float kR = 0.24f;

Vec2 rotate(Vec2 v, float degrees) {
    float a = degrees * kDegToRad;
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

bool potted(const TableFixture& t, const std::string& tag) {
    for (auto& e : t.events)
        if (e.kind == "trigger" && e.self == tag)
            return true;
    return false;
}

const Collision* firstEnter(const TableFixture& t, const std::string& self, const std::string& other) {
    for (auto& e : t.events)
        if (e.kind == "enter" && e.self == self && e.other == other)
            return &e.collision;
    return nullptr;
}

// ---- the wall time of impact ----

struct WallCase {
    const char* name;
    physics_detail::SolverWall wall;
    Vec3 from, velocity;
    float expected; // seconds, or < 0 for no impact within 2 s
};

physics_detail::SolverWall box(Vec2 centre, Vec2 half, float degrees) {
    physics_detail::SolverWall w;
    w.centre = {centre.x, centre.y, 0};
    w.axisX = rotate({1, 0}, degrees);
    w.inner = half;
    w.zMin = -1;
    w.zMax = 1;
    return w;
}

class WallImpact : public ::testing::TestWithParam<WallCase> {};

TEST_P(WallImpact, ComesWhenTheSurfacesMeet) {
    const auto& c = GetParam();
    float t = physics_detail::BallContactSolver::wallImpactTime(c.wall, c.from, c.velocity, kR, 2.0f);
    if (c.expected < 0)
        EXPECT_LT(t, 0.0f) << c.name;
    else
        EXPECT_NEAR(t, c.expected, 1e-5f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WallImpact,
    ::testing::Values(
        WallCase{"face_head_on", box({2, 0}, {0.5f, 1}, 0), {0, 0, 0}, {1, 0, 0}, 1.5f - kR},
        WallCase{
            "corner_glancing", box({2, 0}, {0.5f, 1}, 0), {0, 1 + kR * 0.6f, 0}, {1, 0, 0}, 1.5f - kR * 0.8f},
        WallCase{"turned_45",
                 box({2, 0}, {0.5f, 0.5f}, 45),
                 {0, 0, 0},
                 {1, 0, 0},
                 2 - 0.5f * std::sqrt(2.0f) - kR},
        WallCase{"parallel_miss", box({2, 0}, {0.5f, 1}, 0), {0, 1.3f, 0}, {1, 0, 0}, -1},
        WallCase{"moving_away", box({2, 0}, {0.5f, 1}, 0), {0, 0, 0}, {-1, 0, 0}, -1},
        WallCase{"touching_and_pressing", box({2, 0}, {0.5f, 1}, 0), {1.5f - kR, 0, 0}, {1, 0, 0}, 0},
        WallCase{"too_far_this_substep", box({5, 0}, {0.5f, 1}, 0), {0, 0, 0}, {1, 0, 0}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- contacts at the moment of impact ----

// The object ball leaves along the exact line of centres (ball friction off), whatever the cut and speed.
TEST(ImpactMoment, ObjectBallLeavesAlongTheExactLineOfCentres) {
    for (float metresPerSecond : {0.5f, 2.0f, 12.5f})
        for (int cut = 0; cut <= 80; cut += 20) {
            TablePhysics physics;
            physics.speedDependentBallFriction = false;
            physics.ballBallFriction = 0;
            TableFixture t{physics};
            Vec2 object{1, -1.6f};
            float b = 2 * kR * std::sin(float(cut) * kDegToRad);
            Vec2 cue{object.x - 3, object.y + b};
            t.addBall(0, cue);
            t.addBall(1, object);
            t.frame();
            t.strike(0, {1, 0}, metresPerSecond * physics.unitsPerMetre * physics.ballMass);
            for (int i = 0; i < 100 && !firstEnter(t, "Ball1", "CueBall"); ++i)
                t.frame();
            const Collision* hit = firstEnter(t, "Ball1", "CueBall");
            ASSERT_TRUE(hit) << cut;
            Vec2 ghost{object.x - std::sqrt(4 * kR * kR - b * b), cue.y};
            float c = dot((object - ghost).normalized(), hit->velocity.xy().normalized());
            EXPECT_LT(std::acos(std::min(c, 1.0f)) * kRadToDeg, 0.3f)
                << metresPerSecond << " m/s, cut " << cut;
            EXPECT_NEAR(distance(hit->point.xy(), (ghost + object) * 0.5f), 0.0f, 1e-3f) << cut;
        }
}

// With the table's ball friction a cut throws the object ball a little off the line of centres, as
// measured on real balls: a few degrees on a slow half-ball hit, less when it is fast.
TEST(ImpactMoment, ThrowIsRealAndFallsWithSpeed) {
    float throwAt[2];
    int k = 0;
    for (float metresPerSecond : {0.5f, 6.0f}) {
        TableFixture t;
        const auto& physics = t.world().settings();
        Vec2 object{1, -1.6f};
        float b = kR; // half-ball: 30 degrees
        Vec2 cue{object.x - 0.8f, object.y + b};
        t.addBall(0, cue);
        t.addBall(1, object);
        t.frame();
        t.body(0).setVelocity({metresPerSecond * physics.unitsPerMetre, 0, 0}); // sliding, no spin (stun)
        for (int i = 0; i < 20 && !firstEnter(t, "Ball1", "CueBall"); ++i)
            t.frame();
        const Collision* hit = firstEnter(t, "Ball1", "CueBall");
        ASSERT_TRUE(hit);
        Vec2 ghost{object.x - std::sqrt(4 * kR * kR - b * b), cue.y};
        float c = dot((object - ghost).normalized(), hit->velocity.xy().normalized());
        throwAt[k++] = std::acos(std::min(c, 1.0f)) * kRadToDeg;
    }
    EXPECT_GT(throwAt[0], 2.0f);
    EXPECT_LT(throwAt[0], 6.0f);
    EXPECT_LT(throwAt[1], throwAt[0]);
}

// Struck full along a row of three touching balls, the last one leaves with nearly all the speed and the
// others stay almost still, as a real row does.
TEST(ImpactMoment, ARowOfTouchingBallsPassesTheSpeedOn) {
    TableFixture t;
    Vec2 start{-1, -1.6f};
    t.addBall(0, start);
    for (int k = 0; k < 3; ++k)
        t.addBall(k + 1, {start.x + 1 + 2 * kR * float(k), start.y});
    t.frame();
    float v = 2 * t.world().settings().unitsPerMetre;
    t.body(0).setVelocity({v, 0, 0});
    for (int i = 0; i < 6 && !firstEnter(t, "Ball3", "Ball2"); ++i)
        t.frame();
    const Collision* last = firstEnter(t, "Ball3", "Ball2");
    ASSERT_TRUE(last);
    EXPECT_GT(last->velocity.x, 0.85f * v);
    for (int n : {0, 1, 2})
        EXPECT_LT(std::abs(t.body(n).velocity().x), 0.06f * v) << n;
    EXPECT_LT(t.deepestBallOverlap(), 1e-4f);
}

// ---- pockets ----

// A ball rolled straight at a pocket along lines beside its centre line: it drops inside the real window
// (about half a ball each side for a corner, a little more for a side pocket) and not far outside it.
struct WindowCase {
    const char* name;
    int pocket;
    float offsetDiameters;
    float metresPerSecond;
    bool drops;
};

class PocketWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(PocketWindow, DropsOnlyWithinIt) {
    const auto& c = GetParam();
    TableFixture t;
    TablePocket p = t.geometry().pocket(c.pocket);
    Vec2 side = rotate(p.outward, 90);
    float approach = 2.5f;
    Vec2 from = p.mouthCentre - p.outward * approach + side * (c.offsetDiameters * 2 * kR);
    t.addBall(5, from);
    t.frame();
    const auto& physics = t.world().settings();
    float arrival = c.metresPerSecond * physics.unitsPerMetre;
    float v0 = std::sqrt(arrival * arrival + 2 * physics.rollingResistance * physics.clothGravity * approach);
    Vec2 v = p.outward * v0;
    t.body(5).setVelocity({v.x, v.y, 0});
    t.body(5).setAngularVelocity(Vec3{v.y, -v.x, 0} * (1 / kR)); // rolling
    for (int i = 0; i < 250 && !potted(t, "Ball5"); ++i)
        t.frame();
    EXPECT_EQ(potted(t, "Ball5"), c.drops) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Pockets, PocketWindow,
                         ::testing::Values(WindowCase{"corner_centre_slow", 0, 0, 0.5f, true},
                                           WindowCase{"corner_half_ball_off_medium", 2, 0.45f, 1.5f, true},
                                           WindowCase{"corner_wide_fast", 5, -0.75f, 3.0f, false},
                                           WindowCase{"side_centre_fast", 1, 0, 3.0f, true},
                                           WindowCase{"side_off_medium", 4, 0.6f, 1.5f, true},
                                           WindowCase{"side_wide_slow", 1, 0.9f, 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A ball that stops on the shelf of a corner pocket with its centre short of the hole's edge stays on the
// table; one whose centre just passes the edge drops.
TEST(Pocket, TakesABallOnceItsCentrePassesTheFallLine) {
    for (float beyond : {-0.03f, 0.03f}) {
        TableFixture t;
        TablePocket p = t.geometry().pocket(0);
        Vec2 edge = p.holeCentre - p.outward * p.holeRadius; // the fall line on the centre line
        Vec2 at = edge + p.outward * beyond;
        t.addBall(5, at - p.outward * 1.0f);
        t.frame();
        t.ball(5)->setPosition({at.x, at.y, t.layout().ballZ}); // placed at rest there
        t.body(5).wakeUp();
        for (int i = 0; i < 5; ++i)
            t.frame();
        EXPECT_EQ(potted(t, "Ball5"), beyond > 0) << beyond;
    }
}

// ---- resting ----

TEST(Resting, StepsWhileEverythingSleepsChangeNothingAndAnyPushWakesIt) {
    TableFixture t;
    t.addBall(0, {-1, -1.6f});
    t.addBall(1, {1, -1.6f});
    t.frame();
    t.body(0).sleep();
    t.body(1).sleep();
    t.frame();
    Vec3 before = t.ball(0)->position();
    for (int i = 0; i < 10; ++i)
        t.frame();
    EXPECT_EQ(t.ball(0)->position(), before);
    EXPECT_TRUE(t.body(0).isSleeping());
    t.strike(0, {1, 0}, 10 * t.world().settings().ballMass);
    for (int i = 0; i < 30 && !firstEnter(t, "Ball1", "CueBall"); ++i)
        t.frame();
    EXPECT_TRUE(firstEnter(t, "Ball1", "CueBall"));
    EXPECT_GT(t.body(1).velocity().x, 5.0f);
}

} // namespace
} // namespace zb::test
