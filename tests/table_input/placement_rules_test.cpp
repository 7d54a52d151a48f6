// Moving the cue ball by hand and putting it back after a pot.
#include "table/placement/placement_rules.h"

#include <gtest/gtest.h>

using namespace placement;
using zb::Vec2;
using zb::Vec3;

namespace {

BreakArea area() {
    BreakArea a;
    a.breakPoint = {-2.5f, -0.6f, -0.24f};
    a.breakYaw = 0;
    a.viewAngle = 180;
    a.viewRadius = 1;
    return a;
}

TEST(ArcPoint, StartsHalfTheViewAngleBackAndAdvancesOneDegree) {
    BreakArea a = area();
    Vec2 p0 = OneOnOneGabPoint(a, 0); // -90 degrees: straight to the left of the marker
    EXPECT_NEAR(p0.x, a.breakPoint.x - 1, 1e-5f);
    EXPECT_NEAR(p0.y, a.breakPoint.y, 1e-5f);
    for (int k = 1; k < 360; k += 37) {
        Vec2 p = OneOnOneGabPoint(a, k);
        EXPECT_NEAR(distance(p, a.breakPoint.xy()), a.viewRadius, 1e-5f);
        float step = distance(OneOnOneGabPoint(a, k - 1), p);
        EXPECT_NEAR(step, 2 * std::sin(0.5f * zb::kDegToRad), 1e-4f);
    }
    a.breakYaw = 90; // the marker's turn about y shifts the arc
    Vec2 turned = OneOnOneGabPoint(a, 0);
    EXPECT_NEAR(turned.x, a.breakPoint.x, 1e-5f);
    EXPECT_NEAR(turned.y, a.breakPoint.y + 1, 1e-5f);
    EXPECT_EQ(GetRightMostAnglePoint(a), a.breakPoint.xy());
}

// The cue ball at the search start plus some object balls.
std::vector<Vec3> table(Vec2 cueAt, std::vector<Vec2> others) {
    std::vector<Vec3> balls{{cueAt.x, cueAt.y, kBallZ}};
    for (Vec2 o : others)
        balls.push_back({o.x, o.y, kBallZ});
    return balls;
}

TEST(Respot, ComesBackOnTheFirstArcPointNotTheZeroOffsetOne) {
    BreakArea a = area();
    Vec2 first = GetRightMostAnglePoint(a);
    RespotResult r = FindRespot(first, table(first, {}), a);
    EXPECT_EQ(r.arcStep, 1);
    EXPECT_FALSE(r.fellBack);
    EXPECT_EQ(r.point, OneOnOneGabPoint(a, 1));
}

TEST(Respot, EachBlockedPointPushesItOneDegreeFurther) {
    BreakArea a = area();
    Vec2 first = GetRightMostAnglePoint(a);
    // A ball on arc point 1 blocks points within 0.44 of it (0.5 in 3D with the depth difference):
    // about 25 one-degree steps.
    Vec2 blocker = OneOnOneGabPoint(a, 1);
    RespotResult r = FindRespot(first, table(first, {blocker}), a);
    EXPECT_GT(r.arcStep, 1);
    EXPECT_EQ(r.point, OneOnOneGabPoint(a, r.arcStep));
    Vec3 probe{r.point.x, r.point.y, 0};
    EXPECT_GE(distance(probe, Vec3{blocker.x, blocker.y, kBallZ}), kRespotClearance);
    Vec2 previous = OneOnOneGabPoint(a, r.arcStep - 1);
    EXPECT_LT(distance(Vec3{previous.x, previous.y, 0}, Vec3{blocker.x, blocker.y, kBallZ}),
              kRespotClearance);
}

TEST(Respot, FullyBlockedArcFallsBackToTheNearestFreePlace) {
    BreakArea a = area();
    Vec2 first = GetRightMostAnglePoint(a);
    // A ring of balls over the whole arc (every 20 degrees at the arc radius) and one on the marker.
    std::vector<Vec2> ring{a.breakPoint.xy()};
    for (int deg = 0; deg < 360; deg += 20) {
        float r = float(deg) * zb::kDegToRad;
        ring.push_back(a.breakPoint.xy() + Vec2{std::cos(r), std::sin(r)} * a.viewRadius);
    }
    auto balls = table(first, ring);
    RespotResult r = FindRespot(first, balls, a);
    EXPECT_TRUE(r.fellBack);
    EXPECT_TRUE(r.found);
    EXPECT_TRUE(TableBounds{}.contains(r.point));
    for (std::size_t i = 1; i < balls.size(); ++i)
        EXPECT_GE(distance(Vec3{r.point.x, r.point.y, 0}, balls[i]), kRespotClearance) << i;
    // Nearest: nothing free closer to the marker than the found point (checked on a fine grid).
    float found = distance(r.point, a.breakPoint.xy());
    for (float x = -1.5f; x <= 1.5f; x += 0.05f)
        for (float y = -1.5f; y <= 1.5f; y += 0.05f) {
            Vec2 p = a.breakPoint.xy() + Vec2{x, y};
            bool free = true;
            for (std::size_t i = 1; i < balls.size(); ++i)
                free = free && distance(Vec3{p.x, p.y, 0}, balls[i]) >= kRespotClearance;
            if (free) {
                EXPECT_GE(distance(p, a.breakPoint.xy()), found - 0.1f) << p.x << "," << p.y;
            }
        }
}

TEST(Respot, NoRoomAnywhereKeepsTheStartAndSaysSo) {
    BreakArea a = area();
    TableBounds tiny{-2.6f, -2.4f, -0.7f, -0.5f};
    Vec2 first = GetRightMostAnglePoint(a);
    std::vector<Vec2> ring{a.breakPoint.xy()};
    for (int deg = 0; deg < 360; deg += 20) {
        float r = float(deg) * zb::kDegToRad;
        ring.push_back(a.breakPoint.xy() + Vec2{std::cos(r), std::sin(r)} * a.viewRadius);
    }
    RespotResult r = FindRespot(first, table(first, ring), a, tiny);
    EXPECT_TRUE(r.fellBack);
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.point, first);
}

TEST(HandDrag, StaysInTheHalfDiscOnTheMarkersSide) {
    Vec3 B{-2.5f, -0.6f, -0.24f};
    struct Case {
        Vec3 pointer;
        bool clampedX;
    };
    for (Case c : {Case{{-2.8f, -0.5f, -0.24f}, false}, Case{{-1.0f, -0.6f, -0.24f}, true},
                   Case{{-9.0f, 3.0f, -0.24f}, false}, Case{{0.0f, -4.0f, -0.24f}, true}}) {
        Vec3 p = HandDragPosition(c.pointer, B, -0.24f);
        EXPECT_LE(p.x, B.x + 1e-6f);
        EXPECT_EQ(p.z, -0.24f);
        // Within the arc of radius 1 around the marker.
        EXPECT_LE(distance(p.xy(), B.xy()), 1.0f + 1e-4f);
        if (c.clampedX) {
            EXPECT_FLOAT_EQ(p.x, B.x);
        }
    }
    // A point near the marker on its side is taken as it is.
    Vec3 inside = HandDragPosition({-2.9f, -0.3f, 0}, B, -0.24f);
    EXPECT_FLOAT_EQ(inside.x, -2.9f);
    EXPECT_FLOAT_EQ(inside.y, -0.3f);
}

TEST(HandDrag, PointerOverABallIsInTheWay) {
    std::vector<Vec3> balls{{1, 1, kBallZ}, {-3, 0, kBallZ}};
    EXPECT_TRUE(NearAnyBall({1.3f, 0.7f}, balls));
    EXPECT_FALSE(NearAnyBall({1.39f, 1.0f}, balls));
    EXPECT_FALSE(NearAnyBall({1.0f, 0.6f}, balls));
    EXPECT_TRUE(NearAnyBall({-3.2f, 0.1f}, balls));
}

TEST(TestModeDrag, ClampsToTheCloth) {
    Vec3 p = TestModePosition({-100, 100, 5}, -0.24f);
    EXPECT_FLOAT_EQ(p.x, -5.165136f);
    EXPECT_FLOAT_EQ(p.y, 1.804678f);
    EXPECT_FLOAT_EQ(p.z, -0.24f);
    Vec3 q = TestModePosition({1, -1, 0}, -0.24f);
    EXPECT_FLOAT_EQ(q.x, 1);
    EXPECT_FLOAT_EQ(q.y, -1);
}

} // namespace
