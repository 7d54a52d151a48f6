// Red cards: the counter and its text, the bar slots and their blinking, the foul picture, the extra card
// after the presentation, and the fourth red card that ends the match without one.
#include "game/card_deck.h"
#include "game/game_manager.h"
#include "game/static_string.h"
#include "match/game_controller.h"
#include "match/red_cards.h"
#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "table/cue_controller.h"
#include "table/shot_controller.h"
#include "tests/table/table_fixture.h"

#include <gtest/gtest.h>

namespace {

// A foul of the shot in progress, judged at once.
void foul(TableFixture& t, const std::string& message) {
    // The shot's flags are written by hand, with no strike and no frame run, so a test picks the
    // exact message that is judged. All of them must be set before CheckLogic is called at the
    // end.
    GameController& g = t.game();
    g.BallsStriked = true;
    g.FirstBallTouched = true;
    g.BallTouchedBand = 1;
    g.WasFault = true;
    g.FaultMessage = message;
    t.controller().HideAllControls(); // as the strike did
    t.controller().CheckLogic();
}

// Looks at the first n slots only, so a test that cares about slot n must check it separately. The
// index is unchecked: n may not exceed the bar's size.
bool allSlots(const std::vector<zb::SpriteRenderer*>& bar, int n, zb::Color c) {
    for (int i = 0; i < n; ++i)
        if (!(bar[std::size_t(i)]->color() == c))
            return false;
    return true;
}

} // namespace

TEST(FoulPicture, FollowsTheMessageTable) {
    struct Row {
        std::string message;
        int picture;
    };
    // Messages may share a picture, and -1 marks one that has none of its own.
    const Row rows[] = {{StaticString::invalidShotNoBandContact, 0},
                        {StaticString::invalidStrike, 0},
                        {StaticString::noJkPoted, 1},
                        {StaticString::noLicsense, 1},
                        {StaticString::potedCueBall, 2},
                        {StaticString::wrongNumber, 3},
                        {StaticString::faultCueBallDidntStrike, -1}};
    for (const Row& r : rows)
        EXPECT_EQ(RedCards::FoulPictureIndex(r.message), r.picture) << r.message;
}

TEST(SoloRedCards, DidntHitBallAfterCueDropKeepsTheCueDropPictureWithItsOwnText) {
    TableFixture t(true, 61);
    ASSERT_TRUE(t.waitReady());
    foul(t, StaticString::potedCueBall);
    // The first foul has to play out before the second is judged as a new shot.
    ASSERT_TRUE(t.waitReady(10));
    foul(t, StaticString::faultCueBallDidntStrike);
    // The second message maps to -1, so the 2 set by the cue ball foul stays while the text is
    // replaced.
    EXPECT_EQ(t.redCards().shownPicture, 2);
    EXPECT_EQ(t.redCards().FoulImage->picture(), t.redCards().RedCardsImg[2]);
    EXPECT_EQ(t.redCards().FoulInfo->text(), StaticString::faultCueBallDidntStrike);
}

TEST(SoloRedCards, EachRedCardFillsItsSlotAndDealsOneCardAfterThePresentation) {
    TableFixture t(true, 62);
    ASSERT_TRUE(t.waitReady());
    GameController& g = t.game();
    // Both numbers are read before the foul, so the test holds whatever hand the seed dealt.
    int hand = g.SoloDeck->Count();
    int left = g.CardsLeftCount;
    foul(t, StaticString::wrongNumber);
    EXPECT_EQ(g.RedCardCount, 1);
    EXPECT_EQ(g.RedCardCountText->text(), "1/4");
    EXPECT_TRUE(allSlots(g.RedCardsBar, 1, RedCards::kRed));
    EXPECT_FALSE(g.RedCardsBar[1]->color() == RedCards::kRed);
    EXPECT_EQ(g.SoloDeck->Count(), hand) << "the card comes after the presentation";
    // These six seconds cover the presentation; the hand and its counter must then have grown
    // together by one.
    t.run(2.0f + 4);
    EXPECT_EQ(g.SoloDeck->Count(), hand + 1);
    EXPECT_EQ(g.CardsLeftCount, left + 1);
    EXPECT_EQ(g.CardsLeftCountText->text(), "Left : " + std::to_string(left + 1));
    EXPECT_EQ(t.redCards().cardsDealt, 1);
}

TEST(SoloRedCards, ThirdBlinksSixTimesAndFourthEndsTheMatchWithoutACard) {
    TableFixture t(true, 63);
    t.frameStep = 0.05f; // the blink's half-periods of 0.5 s, measured in small frames
    ASSERT_TRUE(t.waitReady());
    GameController& g = t.game();
    // The third foul stays outside this loop because the blink times below are measured from it.
    for (int i = 0; i < 2; ++i) {
        foul(t, StaticString::invalidShotNoBandContact);
        ASSERT_TRUE(t.waitReady(10));
    }
    foul(t, StaticString::invalidShotNoBandContact);
    EXPECT_EQ(g.RedCardCount, 3);
    t.run(0.3f);
    // The phase is left open this early, but the three slots must share one colour.
    EXPECT_TRUE(allSlots(g.RedCardsBar, 3, RedCards::kRed) || allSlots(g.RedCardsBar, 3, RedCards::kBlack));
    // 0.3 + 5.5 = 5.8 s, which falls in the twelfth half-period (5.5 to 6.0 s).
    t.run(5.5f);
    // 5.8 s in: the sixth dark half-period; then red for good.
    EXPECT_EQ(t.redCards().blinkCycles, 6);
    EXPECT_TRUE(allSlots(g.RedCardsBar, 3, RedCards::kBlack));
    // Now 7.3 s in, past the 6 s that six cycles take, so the count must have stopped.
    t.run(1.5f);
    EXPECT_EQ(t.redCards().blinkCycles, 6);
    EXPECT_TRUE(allSlots(g.RedCardsBar, 3, RedCards::kRed)) << "the slots end red";
    ASSERT_TRUE(t.waitReady(10));
    int dealt = t.redCards().cardsDealt;
    int hand = g.SoloDeck->Count();
    EXPECT_EQ(dealt, 3);

    foul(t, StaticString::invalidShotNoBandContact);
    // The counter, its text and the loss are checked before any frame runs: they come from the
    // judging call itself. The result is read only after the run below.
    EXPECT_EQ(g.RedCardCount, 4);
    EXPECT_EQ(g.RedCardCountText->text(), "4/4");
    EXPECT_TRUE(GameManager::Instance().iLost);
    EXPECT_FALSE(g.isplayRing);
    t.run(11.5f);
    // The blink after the fourth red card goes on beyond the six cycles of the third.
    EXPECT_EQ(t.redCards().blinkCycles, 11);
    EXPECT_TRUE(allSlots(g.RedCardsBar, 4, RedCards::kRed));
    EXPECT_EQ(t.redCards().cardsDealt, dealt) << "no extra card after the fourth red card";
    EXPECT_EQ(g.SoloDeck->Count(), hand);
    EXPECT_FALSE(t.controller().controlsShown) << "no next shot after the loss";
    EXPECT_EQ(g.result, "LOSE");
}

TEST(TwoPlayerRedCards, OpponentsFourthRedCardIsTheLocalPlayersWin) {
    TableFixture t(false, 64);
    ASSERT_TRUE(t.waitReady());
    GameController& g = t.game();
    // Setting the counter directly skips three presentations and deals no cards, which is why
    // cardsDealt is still 0 at the end.
    g.R_RedCardCount = 3;
    auto* cue = &t.twoPlayerController();
    // The side must change before the foul, since the red card goes to whoever is shooting.
    cue->isLocalPlayer = false;
    foul(t, StaticString::wrongNumber);
    EXPECT_EQ(g.R_RedCardCount, 4);
    EXPECT_EQ(g.R_RedCardCountText->text(), "4/4");
    EXPECT_EQ(g.L_RedCardCount, 0);
    EXPECT_TRUE(GameManager::Instance().iWon);
    t.run(8);
    EXPECT_EQ(g.result, "WIN");
    EXPECT_EQ(t.redCards().cardsDealt, 0);
}
