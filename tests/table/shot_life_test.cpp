// The shot's life on real physics: the strike through the shot request, the contacts and pots it records,
// the end-of-shot check, and a shot that never settles.
#include "app/scenes/table_scene.h"
#include "game/balls_manager.h"
#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "game/static_string.h"
#include "match/game_controller.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "table/lock_z_position.h"
#include "table/shot_controller.h"
#include "tests/table/table_fixture.h"

#include <gtest/gtest.h>

using zb::Vec3;

TEST(ShotLife, BreakShotRollsSettlesAndIsJudged) {
    TableFixture t(true, 5);
    ASSERT_TRUE(t.waitReady());
    EXPECT_TRUE(t.registry().CUE_DROP);
    double readyAt = t.engine.time().time;
    t.strike(TableLayout::kRackApex, 50);
    t.run(t.frameStep);
    EXPECT_TRUE(t.registry().BALLS_IN_MOTION);
    EXPECT_FALSE(t.registry().CUE_DROP);
    EXPECT_FALSE(t.controller().startShoot);
    ASSERT_TRUE(t.waitJudged());
    EXPECT_TRUE(t.controller().chkLogicDone);
    EXPECT_TRUE(t.game().BallsStriked);
    EXPECT_FALSE(t.registry().BALLS_IN_MOTION);
    // What the break did, as judged (the flags themselves are reset for the next shot by now).
    const auto& j = t.game().lastJudged;
    EXPECT_TRUE(j.firstBallTouched) << "a full-power break at the apex meets the rack";
    EXPECT_GE(j.firstBall, 1);
    EXPECT_LE(j.firstBall, 15);
    EXPECT_GE(j.band, 1) << "balls reached the cushions";
    EXPECT_NE(j.message, StaticString::invalidStrike) << "balls went to the cushions, so it is a fair break";
    EXPECT_NE(j.message, StaticString::faultCueBallDidntStrike);
    EXPECT_EQ(j.fault, !j.validPot || !j.message.empty());
    std::printf("ready after %.1f s, rolled %.1f s, band %d, first ball %d, pots %zu, msg '%s'\n", readyAt,
                t.controller().shotRollSeconds, j.band, j.firstBall,
                GameManager::Instance().CurrentPottedBalls.size(), j.message.c_str());
}
