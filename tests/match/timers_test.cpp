// The solo clock (rolling time only, its display and blink, time's up at the next shot preparation) and
// the two-player turn clock.
#include "audio/table_sounds.h"
#include "game/balls_manager.h"
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "match/online_turn_timer.h"
#include "match/solo_game_timer.h"
#include "match/solo_timeblinker.h"
#include "platform/core/object.h"
#include "platform/render/text_label.h"
#include "table/cue_controller.h"
#include "tests/table/table_fixture.h"

#include <gtest/gtest.h>

TEST(SoloClock, DisplayOfMinutesAndSeconds) {
    struct Row {
        float t;
        const char* m;
        const char* s;
    };
    // Fractions are cut, not rounded: 65.4 s gives 01 and 05, and 9.9 s stays at 09. A time just
    // below zero shows as zero. Ten minutes give "010", as the leading zero is kept before two
    // digits.
    for (Row r : {Row{65.4f, "01", "05"}, Row{9.9f, "00", "09"}, Row{180, "03", "00"},
                  Row{-0.01f, "00", "00"}, Row{600, "010", "00"}}) {
        EXPECT_EQ(Solo_GameTimer::MinuteText(r.t), r.m) << r.t;
        EXPECT_EQ(Solo_GameTimer::SecondText(r.t), r.s) << r.t;
    }
}

TEST(SoloClock, RunsOnlyWhileBallsRoll) {
    TableFixture t(true, 81);
    ASSERT_TRUE(t.waitReady());
    auto& clock = *t.game().sologamertimer;
    float before = clock.timeRemaining;
    t.run(20);
    EXPECT_FLOAT_EQ(clock.timeRemaining, before) << "aiming costs no time";
    t.strike({0, -1.6f, -0.24f}, 40);
    ASSERT_TRUE(t.waitJudged());
    float rolled = t.controller().shotRollSeconds;
    // The clock's loss is compared with the controller's own measure of the roll, to within half a
    // second.
    EXPECT_NEAR(before - clock.timeRemaining, rolled, 0.5f);
    // The labels must match the time left now; one not refreshed since the strike would fail.
    EXPECT_EQ(clock.digitalmintext->text(), Solo_GameTimer::MinuteText(clock.timeRemaining));
    EXPECT_EQ(clock.digitalsectext->text(), Solo_GameTimer::SecondText(clock.timeRemaining));
}

TEST(SoloClock, ColonBlinksAndTheRunOutDisplayBlinksWhole) {
    TableFixture t(true, 82);
    t.run(0.5f);
    auto& blinker = *t.engine.find("SoloTimer")->getComponent<Solo_Timeblinker>();
    auto* colon = blinker.dotsdigit;
    // Visible for 4 s, hidden for 2 s.
    int shown = 0, hidden = 0;
    // Sixty frames of 0.1 s make 6 s, one whole period of 4 + 2, so the counts come to about 40
    // and 20 wherever in the period the loop starts.
    for (int i = 0; i < 60; ++i) {
        t.engine.frame(0.1f);
        (colon->activeSelf() ? shown : hidden) += 1;
    }
    EXPECT_NEAR(shown, 40, 3);
    EXPECT_NEAR(hidden, 20, 3);
    EXPECT_TRUE(blinker.timemindigit->activeSelf()) << "the fields stay while the clock runs";
    // Only the running flag is cleared, so the blinker is tested without waiting for the time to
    // run out.
    blinker.timer->timerIsRunning = false;
    int fieldsHidden = 0;
    for (int i = 0; i < 60; ++i) {
        t.engine.frame(0.1f);
        fieldsHidden += blinker.timemindigit->activeSelf() ? 0 : 1;
    }
    // The minutes field now follows the colon's rhythm: hidden for about 2 s of the 6.
    EXPECT_NEAR(fieldsHidden, 20, 3);
}

TEST(SoloClock, RunningOutDuringAShotEndsTheMatchAtTheNextPreparation) {
    TableFixture t(true, 83);
    ASSERT_TRUE(t.waitReady());
    auto& clock = *t.game().sologamertimer;
    // Far less than the 3 s run below, so the clock stops while the shot is still being played.
    clock.timeRemaining = 0.6f;
    t.strike({0, -1.6f, -0.24f}, 40);
    t.run(3);
    EXPECT_FALSE(clock.timerIsRunning);
    EXPECT_EQ(clock.digitalmintext->text(), "0E");
    EXPECT_EQ(clock.digitalsectext->text(), "ND");
    // The time left ends at exactly zero, with no negative remainder from the last frame.
    EXPECT_EQ(clock.timeRemaining, 0);
    ASSERT_TRUE(t.waitJudged());
    // The next preparation finds the clock stopped: the sign instead of the controls.
    t.run(0.8f);
    EXPECT_FALSE(t.controller().controlsShown);
    EXPECT_EQ(clock.signState, "ShowRestartMenu");
    EXPECT_GE(TableSounds::PlayCount("timeOut"), 1);
    EXPECT_FALSE(GameManager::Instance().iLost) << "the sign shows for 5 s first";
    // With the 0.8 s before, 5.8 s have passed, enough for the sign to close and the loss to be
    // set. The result follows only later, hence the further 4 s.
    t.run(5);
    EXPECT_TRUE(GameManager::Instance().iLost);
    EXPECT_EQ(clock.signState, "HideRestartMenu");
    t.run(4);
    EXPECT_EQ(t.game().result, "LOSE");
    EXPECT_FALSE(t.controller().controlsShown);
}

TEST(TurnClock, LocalTurnLastsTurnTimePlusTheCueTimeStatAndTicksAtAQuarter) {
    TableFixture t(false, 84);
    GameManager::Instance().qTime = 5;
    ASSERT_TRUE(t.waitReady());
    auto& clock = *t.twoPlayerController().turntimerscript;
    clock.TurnTime = 20;
    // The turn is started afresh so that it runs with the new TurnTime. The stat counts for side 1
    // only: 20 + 5 = 25 s, against 20 s for side 2.
    clock.resetTimers(1);
    EXPECT_FLOAT_EQ(clock.TurnLength(1), 25);
    EXPECT_FLOAT_EQ(clock.TurnLength(2), 20);
    float elapsed = 0;
    int ticksBefore = TableSounds::PlayCount("tick");
    // The 30 s limit lies beyond the whole turn, so a tick that never starts fails the checks
    // instead of hanging the test.
    while (!clock.timeSoundsStarted && elapsed < 30) {
        t.engine.frame(0.05f);
        elapsed += 0.05f;
    }
    // A quarter of 25 s is 6.25 s, so the tick is due after about 18.75 s. It is the
    // stat-lengthened turn that is divided, not TurnTime.
    EXPECT_NEAR(25 - elapsed, 6.25f, 0.1f);
    EXPECT_EQ(TableSounds::PlayCount("tick"), ticksBefore + 1);
}

TEST(TurnClock, ATimedOutTurnPassesWithoutARedCard) {
    TableFixture t(false, 85);
    ASSERT_TRUE(t.waitReady());
    GameController& g = t.game();
    auto& c = t.twoPlayerController();
    auto& clock = *c.turntimerscript;
    // A short turn lets both sides time out within the test, with no shot played.
    clock.TurnTime = 3;
    clock.resetTimers(1);
    ASSERT_TRUE(t.runUntil([&] { return !c.isLocalPlayer; }, 6));
    EXPECT_EQ(g.L_RedCardCount, 0);
    EXPECT_EQ(clock.currentImage, 2);
    EXPECT_EQ(TableSounds::PlayCount("failTurn"), 1);
    // The opponent's turn, untouched by any bot here, runs out after exactly TurnTime and comes back.
    float elapsed = 0;
    // Counting starts on the frame where the turn passed, so elapsed is the length of the
    // opponent's turn. The tolerance below equals three of these 0.05 s steps.
    while (!c.isLocalPlayer && elapsed < 6) {
        t.engine.frame(0.05f);
        elapsed += 0.05f;
    }
    EXPECT_NEAR(elapsed, 3, 0.15f);
    EXPECT_EQ(g.R_RedCardCount, 0);
}
