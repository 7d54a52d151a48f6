// How a turn ends on the two-player table when it does not end in a judged shot of its own: a turn clock
// that runs out, a press on the spin button out of turn, a red card without its animation, and a potted
// ball whose hint was held on.
#include "app/scenes/table_scene.h"
#include "audio/table_sounds.h"
#include "game/balls_manager.h"
#include "game/game_manager.h"
#include "game/static_string.h"
#include "match/game_controller.h"
#include "match/online_turn_timer.h"
#include "match/red_cards.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/table_geometry.h"
#include "table/aiming/ball_focus_circle.h"
#include "table/balls_controller.h"
#include "table/cue_controller.h"
#include "table/power/cue_spin_show.h"
#include "tests/table/table_fixture.h"

#include <gtest/gtest.h>

namespace {

// Holds the opponent's turns still, so nothing but the rule under test moves.
class IdleOpponent : public AI_SimuleHook {
public:
    void StartAI(CueController&) override { ++turns; }
    int turns = 0;
};

struct TwoPlayerTable {
    TableFixture t{false, 33};
    IdleOpponent opponent;
    CueController* c = nullptr;
    AI_SimuleHook* planner = nullptr;
    TwoPlayerTable() {
        planner = BallsController::logicAI;
        BallsController::logicAI = &opponent;
        EXPECT_TRUE(t.waitReady());
        c = &t.twoPlayerController();
    }
    ~TwoPlayerTable() { BallsController::logicAI = planner; }
    // Runs the turn clock out within a frame too short for a physics step.
    void timeOut() {
        Online_TurnTimer& clock = *c->turntimerscript;
        (clock.currentImage == 1 ? clock.fill1 : clock.fill2) = 1e-6f;
        t.engine.frame(0.001f);
    }
};

} // namespace

TEST(TurnEnds, ATimedOutTurnDropsItsPendingReleaseAndTheBallInHandMarker) {
    TwoPlayerTable table;
    auto& t = table.t;
    CueController& c = *table.c;
    ASSERT_TRUE(t.registry().CUE_DROP);
    ASSERT_TRUE(c.ballHand->activeSelf()) << "the break is played from the hand";
    // A release in the very frame the clock runs out: its physics step has not come yet.
    c.shotBarSteps = 30;
    c.startShoot = true;
    int struck = c.strikes;
    table.timeOut();
    EXPECT_FALSE(c.isLocalPlayer) << "the turn passed";
    EXPECT_EQ(table.opponent.turns, 1);
    EXPECT_FALSE(c.startShoot);
    t.run(2);
    EXPECT_EQ(c.strikes, struck) << "nothing struck during the opponent's turn";
    EXPECT_FALSE(c.ballHand->activeSelf()) << "the opponent never has the ball in hand";
    EXPECT_FALSE(t.registry().CUE_DROP);
}

TEST(TurnEnds, ASpinButtonPressOutOfTurnOpensNothingAndKeepsTheKeysTurningTheCue) {
    TwoPlayerTable table;
    auto& t = table.t;
    CueController& c = *table.c;
    table.timeOut(); // the opponent's turn
    ASSERT_FALSE(c.isLocalPlayer);
    auto* button = t.engine.findComponent<CueSpinShow>();
    ASSERT_NE(button, nullptr);
    button->onPointerDown({});
    EXPECT_FALSE(c.spinShowed);
    table.timeOut(); // back to the player
    ASSERT_TRUE(c.isLocalPlayer);
    ASSERT_TRUE(t.waitReady());
    EXPECT_FALSE(c.spinShowed);
    button->onPointerDown({});
    EXPECT_TRUE(c.spinShowed) << "on the player's own turn it opens";
}

TEST(TurnEnds, TheFourthRedCardWithoutItsAnimationDealsNoCardAndFinishesOnce) {
    struct Case {
        const char* name;
        bool local;
    };
    for (const Case& k : {Case{"the player's fourth", true}, Case{"the opponent's fourth", false}}) {
        SCOPED_TRACE(k.name);
        TwoPlayerTable table;
        auto& t = table.t;
        GameController& g = t.game();
        CueController& c = *table.c;
        TableSounds::ResetCounts();
        t.redCards().RedCard = nullptr; // a foul display without its "RedCard" state
        (k.local ? g.L_RedCardCount : g.R_RedCardCount) = 3;
        c.isLocalPlayer = k.local;
        g.BallsStriked = g.FirstBallTouched = true;
        g.BallTouchedBand = 1;
        g.WasFault = true;
        g.FaultMessage = StaticString::wrongNumber;
        c.HideAllControls();
        c.CheckLogic();
        EXPECT_EQ(k.local ? g.L_RedCardCount : g.R_RedCardCount, 4);
        EXPECT_EQ(t.redCards().cardsDealt, 0);
        t.run(8);
        EXPECT_EQ(g.result, k.local ? "LOSE" : "WIN");
        EXPECT_EQ(TableSounds::PlayCount("impact"), 1) << "the match is finished once";
    }
}

TEST(TurnEnds, APottedBallLetsGoOfItsHeldHintRing) {
    TwoPlayerTable table;
    auto& t = table.t;
    zb::Object& seven = t.ball(7);
    auto* hint = seven.getComponent<BallFocusCircle>();
    ASSERT_NE(hint, nullptr);
    hint->PressHashButton();
    ASSERT_TRUE(hint->hasHpress);
    // Rolled into the top-left pocket through the middle of its mouth.
    const zb::TablePocket pocket = TableLayout::Geometry().pocket(0);
    zb::Vec2 from = pocket.mouthCentre - pocket.outward * 0.6f;
    t.place(7, {from.x, from.y, TableLayout::kBallZ});
    zb::Vec2 v = pocket.outward * 4.0f;
    seven.getComponent<zb::Rigidbody>()->setVelocity({v.x, v.y, 0});
    t.run(1.0f);
    EXPECT_FALSE(t.inPlay(7));
    EXPECT_FALSE(hint->hasHpress);
    EXPECT_TRUE(!hint->ring || !hint->ring->activeSelf());
}
