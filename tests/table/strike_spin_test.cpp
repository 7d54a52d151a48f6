// The strike's spin: the selector's striking point is taken in the shot's own frame, so side spin, draw
// and follow come out the same at every aim angle, and a point beyond the ball is brought back to the
// edge of the reachable face without changing its direction.
#include "app/scenes/table_scene.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "table/power/power_rules.h"
#include "table/shot_controller.h"
#include "tests/table/table_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

using zb::Vec3;

namespace {

// The cue ball's spin just after a strike along `degrees` with the shot-frame point `point`: about the
// table normal (side spin) and about the horizontal axis across the shot (positive: follow).
struct Spin {
    float side, roll;
};
Spin spinAfterStrike(float degrees, Vec3 point) {
    TableFixture t(true, 9);
    t.waitReady();
    t.clearTableExcept({});
    Vec3 at{TableLayout::kFieldCentre.x, TableLayout::kFieldCentre.y, TableLayout::kBallZ};
    t.place(0, at);
    float a = degrees * zb::kDegToRad;
    Vec3 d{std::cos(a), std::sin(a), 0};
    t.strike(at + d * 3, 20, point);
    t.engine.frame(0.02f); // the physics step that applies it
    t.engine.frame(0.02f); // and the one that moves the ball with it
    Vec3 w = t.ball(0).getComponent<zb::Rigidbody>()->angularVelocity();
    Vec3 across{d.y, -d.x, 0}; // the shooter's right
    return {w.z, dot(w, across)};
}

} // namespace

TEST(StrikeSpin, SideSpinDrawAndFollowAreTheSameAtEveryAimAngle) {
    struct Case {
        const char* name;
        Vec3 point; // as the selector sets it: (dx / 20, dx / 20, -dy / 20)
    };
    const Case cases[] = {{"right side", power::TrickShotPointFor(1.2f, 0)},
                          {"left side", power::TrickShotPointFor(-1.2f, 0)},
                          {"follow", power::TrickShotPointFor(0, 1.2f)},
                          {"draw", power::TrickShotPointFor(0, -1.2f)}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Spin straight = spinAfterStrike(0, k.point);
        for (float degrees : {45.0f, 90.0f, 135.0f, 225.0f, 300.0f}) {
            Spin s = spinAfterStrike(degrees, k.point);
            EXPECT_NEAR(s.side, straight.side, 0.02f * std::abs(straight.side) + 0.05f) << degrees;
            EXPECT_NEAR(s.roll, straight.roll, 0.02f * std::abs(straight.roll) + 0.05f) << degrees;
        }
        if (k.point.x != 0) {
            EXPECT_GT(std::abs(straight.side), 5.0f) << "side spin is there";
        }
    }
    // Struck right of its centre the ball's right side is pushed forward: it turns counterclockwise as seen
    // from above (x toward y).
    EXPECT_GT(spinAfterStrike(0, power::TrickShotPointFor(1.2f, 0)).side, 0);
    EXPECT_LT(spinAfterStrike(0, power::TrickShotPointFor(-1.2f, 0)).side, 0);
}

TEST(StrikeSpin, AStrikingPointBeyondTheBallIsBroughtToTheEdgeOfTheFace) {
    // The opponent's point lies four radii out, along the cue: it is the middle of the ball's back.
    Spin behind = spinAfterStrike(30, {0, -1, 0});
    EXPECT_NEAR(behind.side, 0, 0.05f);
    EXPECT_LT(std::abs(behind.roll), 150.0f);
    // Far out to the side: kept at half a radius, so the spin stays under the cap and equals that of a
    // point placed there.
    Spin far = spinAfterStrike(30, {1, 0, 0});
    Spin edge = spinAfterStrike(30, {power::kMaxStrikeOffsetRadii * TableLayout::kBallRadius, 0, 0});
    EXPECT_LT(std::abs(far.side), 150.0f);
    EXPECT_NEAR(far.side, edge.side, 1e-3f * std::abs(edge.side) + 1e-3f);
}
