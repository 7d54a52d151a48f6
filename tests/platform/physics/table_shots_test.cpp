// Shots on the table, as tables of cases: pots, first contacts, ghost-ball casts, spin, tunnelling,
// energy, breaks that come to rest, and balls that rest without creeping.
#include "table_fixture.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

using namespace zb;
using namespace zb::test;

namespace {

constexpr float kR = 0.24f;

std::string firstBallHitBy(const TableFixture& t, const std::string& tag) {
    for (auto& e : t.events)
        if (e.kind == "enter" && e.self == tag && e.other.find("Ball") != std::string::npos)
            return e.other;
    return {};
}

int countEvents(const TableFixture& t, const std::string& kind, const std::string& self,
                const std::string& other) {
    int n = 0;
    for (auto& e : t.events)
        n += e.kind == kind && e.self == self && e.other == other;
    return n;
}

Vec2 rotate(Vec2 v, float degrees) {
    float a = degrees * kDegToRad;
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

// ---------------------------------------------------------------------------------------------------------
// A straight shot into a pocket enters its trigger.

struct PotCase {
    const char* name;
    Vec2 cue;
    int pocket;       // index into TableFixture::pockets
    bool objectBall;  // pot ball 5 placed between cue and pocket instead of the cue ball itself
    float cutDegrees; // cue ball comes in this far off the object ball's line to the pocket
    float impulse;
};

class StraightPot : public ::testing::TestWithParam<PotCase> {};

TEST_P(StraightPot, EntersThePocketsTrigger) {
    const auto& c = GetParam();
    TableFixture t;
    const auto& L = t.layout();
    Vec2 cue{L.left + c.cue.x, L.top + c.cue.y};
    if (c.cue.y < 0 && c.pocket >= 2)
        cue = {L.left + c.cue.x, L.bottom - c.cue.y};
    t.addBall(0, cue);
    // The cases number the pockets top left, top right, bottom left, bottom right, top middle, bottom
    // middle; the table's own order is top left, top middle, top right, then the bottom row.
    constexpr int kTableIndex[6] = {0, 2, 3, 5, 1, 4};
    Vec2 pocket = t.pockets[std::size_t(kTableIndex[c.pocket])]->position().xy();
    Vec2 aim = pocket - cue;
    int potter = 0;
    if (c.objectBall) {
        Vec2 toPocket = (pocket - cue).normalized();
        Vec2 object = cue + toPocket * 1.8f;
        t.addBall(5, object);
        // Ghost ball: where the cue ball must be to send the object ball at the pocket.
        Vec2 line = (pocket - object).normalized();
        Vec2 ghost = object - line * (2 * kR);
        t.ball(0)->setPosition({ghost.x - rotate(line, c.cutDegrees).x * 1.6f,
                                ghost.y - rotate(line, c.cutDegrees).y * 1.6f, L.ballZ});
        aim = ghost - t.ball(0)->position().xy();
        potter = 5;
    }
    t.frame();
    t.strike(0, aim, c.impulse);
    std::string pottedBy;
    for (int i = 0; i < 200 && pottedBy.empty(); ++i) {
        t.frame();
        for (auto& e : t.events)
            if (e.kind == "trigger" && e.other == "Pot")
                pottedBy = e.self;
    }
    EXPECT_EQ(pottedBy, potter == 0 ? "CueBall" : "Ball5") << c.name;
    EXPECT_FALSE(t.keeper(potter).ballActive) << c.name;
    if (c.objectBall) {
        EXPECT_EQ(firstBallHitBy(t, "CueBall"), "Ball5") << c.name;
        EXPECT_TRUE(t.keeper(0).ballActive) << c.name; // the cue ball stays up
    }
    EXPECT_EQ(countEvents(t, "enter", potter == 0 ? "CueBall" : "Ball5", "bumper"), 0)
        << c.name << ": clean pot";
}

// Pockets: 0 top left, 1 top right, 2 bottom left, 3 bottom right, 4 top middle, 5 bottom middle.
INSTANTIATE_TEST_SUITE_P(Shots, StraightPot,
                         ::testing::Values(PotCase{"corner_slow", {2.5f, -2.5f}, 0, false, 0, 0.6f},
                                           PotCase{"corner_firm", {2.0f, -2.0f}, 0, false, 0, 1.5f},
                                           PotCase{"corner_full_power", {3.0f, -3.0f}, 0, false, 0, 2.75f},
                                           PotCase{"corner_low_left", {2.5f, -2.5f}, 2, false, 0, 1.2f},
                                           PotCase{"side_top", {5.424f, -2.5f}, 4, false, 0, 1.0f},
                                           PotCase{"side_top_angled", {4.9f, -3.2f}, 4, false, 0, 1.5f},
                                           PotCase{"side_bottom", {5.424f, -2.2f}, 5, false, 0, 2.75f},
                                           PotCase{"object_straight", {3.5f, -3.5f}, 0, true, 0, 1.2f},
                                           PotCase{"object_cut_20", {3.5f, -3.5f}, 0, true, 20, 1.8f},
                                           PotCase{"object_cut_minus_30", {3.5f, -3.5f}, 0, true, -30, 2.2f},
                                           PotCase{"object_side_pocket", {5.0f, -3.0f}, 4, true, 10, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------
// The first ball the cue ball touches is the one the sphere cast (the aim line) shows.

struct ContactCase {
    const char* name;
    Vec2 cue;
    int target;
    float offset; // impact parameter as a fraction of 2R (0 full ball, 0.95 a thin cut)
    float impulse;
};

class FirstContact : public ::testing::TestWithParam<ContactCase> {};

// A crowded table: balls close to each other so that thin cuts pass near their neighbours. The spots (and
// the cue positions of the cases) are moved by kCrowdShift to sit well inside the cloth.
constexpr Vec2 kCrowdShift{0, -0.95f};
void crowd(TableFixture& t) {
    const Vec2 spots[] = {{0.0f, -0.6f}, {0.62f, -0.35f}, {0.55f, -1.05f}, {1.3f, -0.6f}, {-0.8f, 0.4f},
                          {-0.3f, 0.9f}, {1.0f, 0.5f},    {-1.2f, -1.6f},  {0.2f, -1.7f}};
    int n = 1;
    for (Vec2 s : spots)
        t.addBall(n++, s + kCrowdShift);
}

TEST_P(FirstContact, IsTheBallTheAimLineShows) {
    const auto& c = GetParam();
    TableFixture t;
    crowd(t);
    const Vec2 cue = c.cue + kCrowdShift;
    t.addBall(0, cue);
    t.frame();
    Vec2 target = t.ball(c.target)->position().xy();
    Vec2 toTarget = target - cue;
    Vec2 side = rotate(toTarget.normalized(), 90);
    // Aim so that the cue ball's centre passes `offset * 2R` beside the target's centre.
    Vec2 aimPoint = target + side * (c.offset * 2 * kR);
    Vec2 d = (aimPoint - cue).normalized();
    auto cast =
        t.world().sphereCast({cue.x, cue.y, t.layout().ballZ}, kR, {d.x, d.y, 0}, kInfinity,
                             layerBit(kBallLayer) | layerBit(kWallLayer), QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(cast) << c.name;
    ASSERT_EQ(cast->object().tag(), "Ball" + std::to_string(c.target)) << c.name << ": the aim line shows it";
    t.strike(0, d, c.impulse);
    for (int i = 0; i < 100 && firstBallHitBy(t, "CueBall").empty(); ++i)
        t.frame();
    EXPECT_EQ(firstBallHitBy(t, "CueBall"), "Ball" + std::to_string(c.target)) << c.name;
    for (auto& e : t.events)
        if (e.kind == "enter" && e.self == "CueBall") {
            EXPECT_TRUE(approxEqual(e.collision.otherVelocityBefore, {})) << c.name << ": target was at rest";
            EXPECT_GT(dot(e.collision.velocityBefore, Vec3{d.x, d.y, 0}),
                      0.9f * e.collision.velocityBefore.length());
            break;
        }
}

INSTANTIATE_TEST_SUITE_P(Shots, FirstContact,
                         ::testing::Values(ContactCase{"full_ball", {-3, -0.6f}, 1, 0, 1.5f},
                                           ContactCase{"half_ball", {-3, -0.6f}, 1, 0.5f, 1.5f},
                                           ContactCase{
                                               "thin_cut_past_neighbour", {-3, -0.6f}, 1, -0.93f, 2.0f},
                                           ContactCase{"between_two", {3.5f, -0.9f}, 4, 0.9f, 2.75f},
                                           ContactCase{"long_and_thin", {4.5f, 1.4f}, 7, 0.8f, 2.75f},
                                           ContactCase{"from_below", {0.55f, -2.9f}, 9, -0.6f, 1.0f},
                                           ContactCase{"soft_full", {-2.5f, 0.4f}, 5, 0.1f, 0.4f},
                                           ContactCase{"hard_near", {1.9f, 0.1f}, 7, 0.7f, 2.75f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FirstContact, ABallStruckAwayFromABallItRestsAgainstNeverTouchesIt) {
    for (float away : {1.0f, -1.0f}) {
        TableFixture t;
        t.addBall(1, {0.0f, -0.6f});
        t.addBall(0, {-2 * kR, -0.6f}); // frozen to ball 1
        t.frame();
        t.strike(0, {-away, 0.3f}, 1.0f);
        for (int i = 0; i < 10; ++i)
            t.frame();
        EXPECT_EQ(firstBallHitBy(t, "CueBall"), away > 0 ? "" : "Ball1") << away;
    }
}

// The two-player shot controller's first-contact correction: the struck cue ball travels on a layer that
// passes object balls; once a sweep along its path finds the first ball, it is moved to the ghost-ball
// spot the aim line showed and put back on its own layer, and the contact starts from there.
class TravelCorrection : public Component {
public:
    Vec3 from, ghost, direction;
    bool pending = false;

protected:
    void fixedUpdate() override {
        if (!pending || object().layer() != kTravelLayer)
            return;
        Vec3 now = object().position();
        float travelled = distance(now.xy(), from.xy());
        auto hit = engine().system<PhysicsWorld>()->sphereCast(from, kR, direction, travelled,
                                                               layerBit(kBallLayer) | layerBit(kWallLayer));
        if (hit && !hit->collider->isTrigger() && hit->object().tag() != object().tag()) {
            object().getComponent<Rigidbody>()->movePosition({ghost.x, ghost.y, now.z});
            object().setLayer(kCueLayer);
            pending = false;
        }
    }
};

struct TravelCase {
    const char* name;
    unsigned seed;
    Vec2 cue;
    float aimDegrees; // off the line to the rack's apex
    float impulse;
};

class TravelLayer : public ::testing::TestWithParam<TravelCase> {};

TEST_P(TravelLayer, FirstContactStartsAtTheGhostBall) {
    const auto& c = GetParam();
    TableFixture t;
    const auto& L = t.layout();
    Vec2 apex{2.6f, L.centerY()};
    t.rack(apex, c.seed, c.cue);
    auto& correction = t.ball(0)->addComponent<TravelCorrection>();
    t.frame();
    Vec2 d2 = rotate((apex - c.cue).normalized(), c.aimDegrees);
    Vec3 d{d2.x, d2.y, 0};
    Vec3 origin = t.ball(0)->position();
    auto aim = t.world().sphereCast(origin, kR, d, 15, layerBit(kBallLayer) | layerBit(kWallLayer));
    ASSERT_TRUE(aim) << c.name;
    ASSERT_NE(aim->object().tag().find("Ball"), std::string::npos) << c.name;
    Object& target = aim->object();
    Vec3 ghost = origin + d * aim->distance;
    correction.from = origin;
    correction.ghost = ghost;
    correction.direction = d;
    correction.pending = true;
    t.ball(0)->setLayer(kTravelLayer);
    t.strike(0, d2, c.impulse);
    for (int i = 0; i < 60 && firstBallHitBy(t, "CueBall").empty(); ++i)
        t.frame();
    EXPECT_EQ(firstBallHitBy(t, "CueBall"), target.tag()) << c.name;
    EXPECT_EQ(t.ball(0)->layer(), kCueLayer) << c.name;
    // The target leaves along the line of centres from the ghost ball (give or take the few degrees of
    // throw that ball-to-ball friction adds on a cut).
    for (auto& e : t.events)
        if (e.kind == "enter" && e.self == target.tag() && e.other == "CueBall") {
            Vec3 line = (e.collision.point - ghost).normalized();
            EXPECT_GT(dot(line, e.collision.velocity.normalized()), std::cos(4 * kDegToRad)) << c.name;
            break;
        }
}

INSTANTIATE_TEST_SUITE_P(Shots, TravelLayer,
                         ::testing::Values(TravelCase{"break", 1, {-2.7f, -0.647f}, 0, 2.75f},
                                           TravelCase{"thin_on_the_rack", 2, {-2.7f, -0.4f}, 4, 2.0f},
                                           TravelCase{"other_side", 3, {-1.0f, -2.6f}, -9, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------
// Sphere-cast hit distance against the analytic ghost-ball distance.

struct GhostCase {
    Vec2 cue, target;
    float offset; // impact parameter as a fraction of 2R
};

class GhostBall : public ::testing::TestWithParam<GhostCase> {};

TEST_P(GhostBall, CastDistanceMatchesTheGeometry) {
    const auto& c = GetParam();
    TableFixture t;
    t.addBall(0, c.cue);
    t.addBall(3, c.target);
    Vec2 to = c.target - c.cue;
    Vec2 side = rotate(to.normalized(), 90);
    Vec2 d = (c.target + side * (c.offset * 2 * kR) - c.cue).normalized();
    float along = dot(to, d);
    float perp2 = to.sqrLength() - along * along;
    float expected = along - std::sqrt(4 * kR * kR - perp2);
    Vec3 origin{c.cue.x, c.cue.y, t.layout().ballZ};
    auto hit = t.world().sphereCast(origin, kR, {d.x, d.y, 0}, kInfinity, kDefaultRaycastLayers,
                                    QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().tag(), "Ball3");
    EXPECT_NEAR(hit->distance, expected, 0.001f);
    // The ghost ball (point + R * normal) is where the cue ball's centre is at the touch.
    Vec3 ghost = hit->point + hit->normal * kR;
    Vec3 centre = origin + Vec3{d.x, d.y, 0} * expected;
    EXPECT_NEAR(distance(ghost, centre), 0.0f, 0.001f);
    EXPECT_NEAR(distance(ghost, t.ball(3)->position()), 2 * kR, 0.001f);
    // The same cast with a length limit just short of the touch finds nothing.
    EXPECT_FALSE(t.world().sphereCast(origin, kR, {d.x, d.y, 0}, expected - 0.002f, kDefaultRaycastLayers,
                                      QueryTriggerInteraction::Ignore));
    // And the simulated shot touches there: the contact point is the cast's point.
    t.frame();
    t.strike(0, d, 1.0f);
    for (int i = 0; i < 100 && firstBallHitBy(t, "CueBall").empty(); ++i)
        t.frame();
    for (auto& e : t.events)
        if (e.kind == "enter" && e.self == "CueBall") {
            EXPECT_NEAR(distance(e.collision.point, hit->point), 0.0f, 0.02f);
            break;
        }
}

INSTANTIATE_TEST_SUITE_P(Cuts, GhostBall,
                         ::testing::Values(GhostCase{{-3, -0.6f}, {1, -0.6f}, 0},
                                           GhostCase{{-3, -0.6f}, {1, -0.6f}, 0.3f},
                                           GhostCase{{-3, -0.6f}, {1, -0.6f}, -0.6f},
                                           GhostCase{{-3, -0.6f}, {1, -0.6f}, 0.9f},
                                           GhostCase{{-3, -0.6f}, {1, -0.6f}, 0.99f},
                                           GhostCase{{-4.1f, 0.25f}, {3.3f, -3.35f}, 0.45f},
                                           GhostCase{{2.2f, 0.15f}, {2.0f, -0.75f}, -0.75f},
                                           GhostCase{{0.3f, -3.75f}, {0.31f, 0.55f}, 0.2f}));

TEST(GhostBall, CastAtACushionStopsOneRadiusShortOfItsFace) {
    TableFixture t;
    const auto& L = t.layout();
    Vec3 origin{-3.2f, -0.4f, L.ballZ}; // every cast meets the top cushion clear of the pockets
    for (float degrees : {90.0f, 60.0f, 30.0f, 120.0f}) {
        Vec2 d = rotate({1, 0}, degrees);
        auto hit = t.world().sphereCast(origin, kR, {d.x, d.y, 0}, kInfinity, layerBit(kWallLayer));
        ASSERT_TRUE(hit) << degrees;
        EXPECT_EQ(hit->object().tag(), "bumper");
        EXPECT_NEAR(hit->distance, (L.top - kR - origin.y) / d.y, 0.001f) << degrees;
        EXPECT_NEAR(hit->normal.y, -1.0f, 1e-4f) << degrees;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Draw, stun and follow after a full hit; side spin off a cushion.

// Where the cue ball is 0.6 s after a full hit (before any cushion), from the point where it touched.
float cueAfterFullHit(float offsetZ) {
    TableFixture t;
    t.addBall(0, {-2.0f, -0.6f});
    t.addBall(1, {0.5f, -0.6f});
    t.frame();
    // Offsets are along the depth axis: +z is toward the cloth (below centre), -z toward the camera.
    t.strike(0, {1, 0}, 18.3f * t.world().settings().ballMass, {0, 0, offsetZ}); // a firm 2.2 m/s
    for (int i = 0; i < 100 && firstBallHitBy(t, "CueBall").empty(); ++i)
        t.frame();
    for (int i = 0; i < 30; ++i)
        t.frame();
    return t.ball(0)->position().x - (0.5f - 2 * kR);
}

TEST(Spin, DrawComesBackStunStaysFollowGoesOn) {
    float draw = cueAfterFullHit(0.08f);
    float stun = cueAfterFullHit(0.0f);
    float follow = cueAfterFullHit(-0.08f);
    std::printf("      cue ball 0.6 s after a full hit: draw %.2f, centre %.2f, follow %.2f (units from the "
                "contact)\n",
                draw, stun, follow);
    EXPECT_LT(draw, -0.5f);
    EXPECT_GT(follow, 0.5f);
    EXPECT_LT(draw + 0.5f, stun);
    EXPECT_LT(stun + 0.5f, follow);
}

float vxOffTopCushion(float sideOffset) {
    TableFixture t;
    const auto& L = t.layout();
    Vec2 start{-2.0f, L.top - 1.6f};
    t.addBall(0, start);
    t.frame();
    Vec2 d = Vec2{1, 1}.normalized();
    Vec2 left = rotate(d, 90);
    t.strike(0, d, 1.2f, {left.x * sideOffset, left.y * sideOffset, 0});
    for (int i = 0; i < 100; ++i) {
        t.frame();
        for (auto& e : t.events)
            if (e.kind == "enter" && e.self == "CueBall" && e.other == "bumper")
                return e.collision.velocity.x / std::abs(e.collision.velocityBefore.y);
    }
    return NAN;
}

TEST(Spin, SideSpinChangesTheAngleOffACushion) {
    float withLeft = vxOffTopCushion(0.08f);
    float plain = vxOffTopCushion(0.0f);
    float withRight = vxOffTopCushion(-0.08f);
    std::printf("      along-rail speed / approach speed after the rail: left %.3f, none %.3f, right %.3f\n",
                withLeft, plain, withRight);
    EXPECT_LT(withLeft + 0.05f, plain);
    EXPECT_LT(plain + 0.05f, withRight);
}

// ---------------------------------------------------------------------------------------------------------
// No tunnelling at twice the strongest impulse (5.5), at every phase of the substeps.

struct TunnelCase {
    const char* name;
    float degrees; // approach angle off the cushion's normal
    int phases;
};

class NoTunnelling : public ::testing::TestWithParam<TunnelCase> {};

TEST_P(NoTunnelling, ThroughCushions) {
    const auto& c = GetParam();
    for (int phase = 0; phase < c.phases; ++phase) {
        TableFixture t;
        const auto& L = t.layout();
        Vec2 d = rotate({1, 0}, c.degrees);
        float v = 5.5f / t.world().settings().ballMass;
        // Start so that the ball reaches the right cushion at a different moment of a substep in each run.
        float shift = v * t.world().settings().maxSubstepSeconds * float(phase) / float(c.phases);
        Vec2 touch{L.right - kR, L.centerY()};
        Vec2 start = touch - d * (1.6f + shift);
        t.addBall(0, start);
        t.keeper(0).sleepsWhenSlow = false;
        t.frame();
        t.strike(0, d, 5.5f);
        float deepest = 0;
        for (int i = 0; i < 30; ++i) {
            t.frame();
            deepest = std::max(deepest, t.ball(0)->position().x - (L.right - kR));
        }
        EXPECT_LT(deepest, 1e-3f) << c.name << " phase " << phase;
        EXPECT_FALSE(t.anyBallOffTable(1e-3f)) << c.name << " phase " << phase;
        // The rebound keeps the cushion's restitution for the normal speed.
        bool seen = false;
        for (auto& e : t.events)
            if (e.kind == "enter" && e.self == "CueBall" && e.other == "bumper" && !seen) {
                seen = true;
                EXPECT_NEAR(-e.collision.velocity.x / e.collision.velocityBefore.x, 0.8f, 0.02f)
                    << c.name << " phase " << phase;
            }
        EXPECT_TRUE(seen) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, NoTunnelling,
                         ::testing::Values(TunnelCase{"head_on", 0, 8}, TunnelCase{"at_30", 30, 6},
                                           TunnelCase{"at_60", 60, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NoTunnelling, ThroughBallsAtEveryPhase) {
    for (int phase = 0; phase < 8; ++phase) {
        TableFixture t;
        // Twice the strongest strike, meeting the ball at a different moment of a substep in each run.
        float v = 5.5f / t.world().settings().ballMass;
        float shift = v * t.world().settings().maxSubstepSeconds * float(phase) / 8;
        t.addBall(0, {-1.5f - shift, -0.6f});
        t.addBall(1, {1.0f, -0.6f});
        t.frame();
        t.strike(0, {1, 0}, 5.5f);
        float worst = 0;
        for (int i = 0; i < 12; ++i) {
            t.frame();
            worst = std::max(worst, t.deepestBallOverlap());
            EXPECT_LT(t.ball(0)->position().x, t.ball(1)->position().x) << "phase " << phase;
        }
        EXPECT_LT(worst, 1e-3f) << "phase " << phase;
        const Collision* hit = nullptr;
        for (auto& e : t.events)
            if (e.kind == "enter" && e.self == "Ball1") {
                hit = &e.collision;
                break;
            }
        ASSERT_TRUE(hit) << "phase " << phase;
        float before = hit->otherVelocityBefore.x;
        EXPECT_NEAR(hit->velocity.x / before, (1 + 0.95f) / 2, 0.02f) << "phase " << phase;
        EXPECT_NEAR(hit->otherVelocity.x / before, (1 - 0.95f) / 2, 0.02f) << "phase " << phase;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Energy never grows: total kinetic energy (with spin) never rises from one step to the next.

struct EnergyCase {
    const char* name;
    bool rack;
    Vec2 direction;
    float impulse;
    Vec3 offset;
};

class EnergyNeverGrows : public ::testing::TestWithParam<EnergyCase> {};

TEST_P(EnergyNeverGrows, OverAnyStep) {
    const auto& c = GetParam();
    TableFixture t;
    const auto& L = t.layout();
    if (c.rack) {
        t.rack({2.6f, L.centerY()}, 3, {-2.7f, L.centerY() + 0.03f});
    } else {
        t.addBall(0, {-2.0f, -0.3f});
        t.addBall(1, {0.0f, -0.6f});
        t.addBall(2, {1.5f, 0.8f});
        t.addBall(3, {3.0f, -2.0f});
    }
    t.frame();
    t.strike(0, c.direction, c.impulse, c.offset);
    t.frame();
    float previous = t.kineticEnergy();
    float start = previous;
    for (int i = 0; i < 300; ++i) {
        t.frame();
        float now = t.kineticEnergy();
        ASSERT_LE(now, previous + 1e-5f * start) << c.name << " at step " << i;
        previous = now;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shots, EnergyNeverGrows,
    ::testing::Values(EnergyCase{"break", true, {1, 0}, 2.75f, {}},
                      EnergyCase{"break_twice_power", true, {1, 0}, 5.5f, {}},
                      EnergyCase{"break_with_draw", true, {1, 0}, 2.75f, {0, 0, 0.08f}},
                      EnergyCase{"bank_with_side", false, {0.3f, 1}, 2.75f, {0.06f, 0.06f, 0}},
                      EnergyCase{"follow_into_balls", false, {1, -0.15f}, 2.0f, {0, 0, -0.08f}},
                      EnergyCase{"spin_cap_offset", false, {1, -0.15f}, 2.75f, {0, -1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EnergyNeverGrows, TextbookExchangesWithoutTheCloth) {
    TableFixture t;
    t.addBall(0, {-2.0f, -0.6f});
    t.addBall(1, {0.0f, -0.6f});
    for (int n : {0, 1})
        t.body(n).setRollsOnCloth(false);
    t.frame();
    t.strike(0, {1, 0}, 10 * t.world().settings().ballMass);
    t.frame();
    float v = t.body(0).velocity().x;
    float before = t.kineticEnergy();
    for (int i = 0; i < 20; ++i)
        t.frame();
    EXPECT_NEAR(t.body(0).velocity().x, v * 0.025f, 0.002f * v);
    EXPECT_NEAR(t.body(1).velocity().x, v * 0.975f, 0.002f * v);
    EXPECT_NEAR(t.kineticEnergy() / before, (1 + 0.95f * 0.95f) / 2, 0.002f);
}

// ---------------------------------------------------------------------------------------------------------
// A full break always ends with every ball asleep.

struct BreakCase {
    unsigned seed;
    float impulse;
    float cueOffsetY;
    Vec3 spin;
};

class FullBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(FullBreak, EndsWithEveryBallAsleep) {
    const auto& c = GetParam();
    TableFixture t;
    const auto& L = t.layout();
    Vec2 apex{2.6f, L.centerY()};
    t.rack(apex, c.seed, {-2.7f, L.centerY() + c.cueOffsetY});
    t.frame();
    t.strike(0, apex - t.ball(0)->position().xy(), c.impulse, c.spin);
    float rest = t.runToRest(15);
    int potted = 0;
    for (int n = 0; n < 16; ++n)
        potted += !t.keeper(n).ballActive;
    std::printf("      seed %u impulse %.2f: at rest after %.2f s, %d potted\n", c.seed, c.impulse, rest,
                potted);
    EXPECT_GT(rest, 0.0f) << "still rolling after 15 s";
    EXPECT_LT(rest, c.impulse > 2.75f ? 15.0f : 10.0f); // twice the strongest strike rolls longer
    EXPECT_TRUE(t.allInPlayAsleep());
    EXPECT_TRUE(t.allInPlayAtRest());
    EXPECT_FALSE(t.anyBallOffTable());
    EXPECT_LT(t.deepestBallOverlap(), 0.01f);
    // Asleep means asleep: nothing moves afterwards.
    std::vector<Vec3> at;
    for (int n = 0; n < 16; ++n)
        at.push_back(t.ball(n)->position());
    for (int i = 0; i < 25; ++i)
        t.frame();
    for (int n = 0; n < 16; ++n) {
        if (t.keeper(n).ballActive) {
            EXPECT_EQ(t.ball(n)->position(), at[std::size_t(n)]) << "ball " << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Racks, FullBreak,
                         ::testing::Values(BreakCase{1, 2.75f, 0, {}}, BreakCase{2, 2.75f, 0.05f, {}},
                                           BreakCase{3, 2.75f, -0.12f, {0, 0, 0.08f}},
                                           BreakCase{4, 2.75f, 0.3f, {0.05f, 0.05f, -0.05f}},
                                           BreakCase{5, 5.5f, 0, {}}, BreakCase{6, 5.5f, -0.2f, {0, -1, 0}},
                                           BreakCase{7, 2.55f, 0.02f, {}}));

// ---------------------------------------------------------------------------------------------------------
// A resting ball never creeps, jitters or sticks.

struct RestCase {
    const char* name;
    std::vector<Vec2> balls; // relative to the top-right corner of the playing surface
};

class RestingBalls : public ::testing::TestWithParam<RestCase> {};

TEST_P(RestingBalls, StayExactlyWhereTheyAre) {
    const auto& c = GetParam();
    TableFixture t;
    const auto& L = t.layout();
    for (std::size_t i = 0; i < c.balls.size(); ++i) {
        t.addBall(int(i) + 1, {L.right - 1.5f + c.balls[i].x, L.top - 1.5f + c.balls[i].y});
        t.keeper(int(i) + 1).sleepsWhenSlow = false; // awake the whole time: the hard case
        t.body(int(i) + 1).setSleepThreshold(0);
    }
    t.frame();
    t.frame(); // a placement that overlapped by rounding has been pushed apart now
    std::vector<Vec3> at;
    for (std::size_t i = 0; i < c.balls.size(); ++i)
        at.push_back(t.ball(int(i) + 1)->position());
    for (int step = 0; step < 150; ++step) {
        t.frame();
        for (std::size_t i = 0; i < c.balls.size(); ++i) {
            ASSERT_LT(distance(t.ball(int(i) + 1)->position(), at[i]), 1e-5f) << c.name << " ball " << i;
            ASSERT_TRUE(approxEqual(t.body(int(i) + 1).velocity(), {})) << c.name;
            ASSERT_TRUE(approxEqual(t.body(int(i) + 1).angularVelocity(), {})) << c.name;
        }
    }
}

// Offsets put balls exactly against the cushions (1.5 - R from the corner) and against each other (2R).
INSTANTIATE_TEST_SUITE_P(
    Placements, RestingBalls,
    ::testing::Values(
        RestCase{"against_top_cushion", {{0, 1.5f - kR}}},
        RestCase{"against_right_cushion", {{1.5f - kR, 0}}},
        RestCase{"on_two_rails", {{1.5f - kR, -0.8f}, {0.5f, 1.5f - kR}}},
        RestCase{"against_each_other", {{-1, -1}, {-1 + 2 * kR, -1}}},
        RestCase{"row_on_a_cushion", {{-1, 1.5f - kR}, {-1 + 2 * kR, 1.5f - kR}, {-1 + 4 * kR, 1.5f - kR}}},
        RestCase{"triangle_cluster", {{-1, -1}, {-1 + 2 * kR, -1}, {-1 + kR, -1 + 1.7320508f * kR}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RestingBalls, SlowBallsBounceOffCushionsAndSettleClearOfThem) {
    for (float speed : {0.6f, 0.25f, 0.08f}) {
        TableFixture t;
        const auto& L = t.layout();
        t.addBall(1, {L.right - kR - 0.001f, -0.6f});
        t.frame();
        t.body(1).setVelocity({speed, 0, 0});
        t.body(1).setAngularVelocity({0, -speed / kR, 0}); // rolling
        float rest = t.runToRest(5);
        EXPECT_GT(rest, 0.0f) << speed;
        EXPECT_EQ(countEvents(t, "enter", "Ball1", "bumper"), 1) << speed;
        EXPECT_LT(t.ball(1)->position().x, L.right - kR) << speed << ": it came back off the rail";
    }
}

TEST(TablePace, FullPowerCrossesTheTableWellUnderASecond) {
    TableFixture t;
    const auto& L = t.layout();
    t.addBall(0, {L.left + kR + 0.01f, L.centerY() + 0.4f});
    t.frame();
    t.strike(0, {1, 0}, 2.75f);
    float seconds = 0;
    for (int i = 1; i <= 100 && seconds == 0; ++i) {
        t.frame();
        if (countEvents(t, "enter", "CueBall", "bumper") > 0)
            seconds = float(i) * 0.02f;
    }
    std::printf("      full power crosses %.2f units in %.2f s\n", L.right - L.left - 2 * kR, seconds);
    EXPECT_GT(seconds, 0.0f);
    EXPECT_LT(seconds, 0.7f);
}

} // namespace
