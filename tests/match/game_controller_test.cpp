// The match controller's small rules: cue pictures, the aiming circle's material, the counters after the
// deal, and the outcome test.
#include "game/balls_manager.h"
#include "game/card_deck.h"
#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "platform/core/object.h"
#include "platform/render/text_label.h"
#include "table/cue_controller.h"
#include "tests/table/table_fixture.h"

#include <gtest/gtest.h>

TEST(GameController, CuePicturePaths) {
    TableFixture t(true, 91);
    GameController& g = t.game();
    // The cue number picks the folder: 20 comes from Standard and 21 from Dragon. Passing true as
    // the second argument overrides that choice, and the number still ends the path.
    EXPECT_EQ(g.CuePicturePath(20), "Cues/Standard/cue20");
    EXPECT_EQ(g.CuePicturePath(21), "Cues/Dragon/cue21");
    EXPECT_EQ(g.CuePicturePath(23, true), "Cues/Standard/cue23") << "the opponent's cue is always standard";
}

TEST(GameController, CircleMaterialByBallNumber) {
    struct Row {
        int ball, current, expected;
    };
    // Balls 1 to 8 keep their own number and 9 to 15 fold back by eight, so 12 gives 4. Ball 0
    // gives 0 whatever the current index is. A number outside 0 to 15 keeps the current index,
    // which is why 16 returns 3 and -1 returns 6.
    for (Row r : {Row{0, 5, 0}, Row{1, 0, 1}, Row{7, 0, 7}, Row{8, 0, 8}, Row{9, 0, 1}, Row{12, 0, 4},
                  Row{15, 0, 7}, Row{16, 3, 3}, Row{-1, 6, 6}})
        EXPECT_EQ(GameController::CircleMaterialIndex(r.ball, r.current), r.expected) << r.ball;
}

TEST(GameController, CountersAfterTheDeals) {
    {
        TableFixture t(true, 92);
        ASSERT_TRUE(t.waitReady());
        EXPECT_EQ(t.game().CardsLeftCount, 7);
        // The solo label and the two-player labels below differ in letter case, and the texts are
        // compared exactly.
        EXPECT_EQ(t.game().CardsLeftCountText->text(), "Left : 7");
        EXPECT_EQ(t.game().DroppedCardsCount->text(), "Dropped : 0");
        EXPECT_EQ(t.game().RedCardCountText->text(), "0/4");
        EXPECT_TRUE(t.game().isplayRing);
        EXPECT_TRUE(t.registry().CUE_DROP);
    }
    {
        TableFixture t(false, 93);
        ASSERT_TRUE(t.waitReady());
        EXPECT_EQ(t.game().L_CardsLeftCountText->text(), "LEFT : 7");
        EXPECT_EQ(t.game().R_CardsLeftCountText->text(), "LEFT : 7");
        EXPECT_TRUE(t.game().onlineCuecontrol->IsLocalPlayer());
    }
}

TEST(GameController, BothHandsEmptyIsAWinAndRedCardsAreNotLookedAt) {
    TableFixture t(false, 94);
    ASSERT_TRUE(t.waitReady());
    GameController& g = t.game();
    // Matches the full count in the "0/4" label and stays set through all three checks, so any
    // influence of the red cards on the outcome would show.
    g.L_RedCardCount = 4;
    t.cards().leftDeckEmpty = true;
    t.cards().rightDeckEmpty = true;
    EXPECT_TRUE(g.CheckCardsEmptynessAndRedCards());
    EXPECT_TRUE(GameManager::Instance().iWon);
    EXPECT_FALSE(GameManager::Instance().iLost);
    // Only the right hand is empty now, which counts as a loss. The flag of the previous outcome
    // is cleared by hand so that each check starts without one.
    t.cards().leftDeckEmpty = false;
    GameManager::Instance().iWon = false;
    EXPECT_TRUE(g.CheckCardsEmptynessAndRedCards());
    EXPECT_TRUE(GameManager::Instance().iLost);
    t.cards().rightDeckEmpty = false;
    GameManager::Instance().iLost = false;
    // With neither hand empty there is no outcome, although the left side still holds its four red
    // cards.
    EXPECT_FALSE(g.CheckCardsEmptynessAndRedCards());
}

TEST(GameController, FinishWithoutAnOutcomeOnlyStopsTheAimingHints) {
    TableFixture t(true, 95);
    ASSERT_TRUE(t.waitReady());
    GameController& g = t.game();
    float level = GameManager::Instance().MyLevel;
    // Neither iWon nor iLost is set here, so the call has no result to show.
    g.FinishGame();
    EXPECT_FALSE(g.isplayRing);
    // Five seconds leave time for a delayed result or level change to turn up before the checks.
    t.run(5);
    EXPECT_EQ(GameManager::Instance().MyLevel, level);
    EXPECT_TRUE(g.result.empty());
}
