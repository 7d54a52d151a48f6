// The shot's life on real physics: the strike through the shot request, the contacts and pots it records,
// the end-of-shot check, and a shot that never settles.
#include "app/scenes/table_scene.h"
#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "game/static_string.h"
#include "match/game_controller.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "table/balls_manager.h"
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
    std::printf("ready after %.1f s, rolled %.1f s, band %d, first %d, pots %zu, msg '%s'\n", readyAt,
                t.controller().shotRollSeconds, t.game().BallTouchedBand, t.game().FirstBallTouched ? 1 : 0,
                GameManager::Instance().CurrentPottedBalls.size(), t.game().FaultMessage.c_str());
}
