// The referee drives the shot controller only through ShotTurnHooks: these tests run it with a stand-in
// on "CueBall" and no table at all.
#include "game/balls_manager.h"
#include "game/card_deck.h"
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "match/online_turn_timer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "tests/match_referee/fake_shot.h"

#include <gtest/gtest.h>

namespace {

struct Referee {
    zb::Engine engine;
    FakeShot* shot = nullptr;
    GameController* game = nullptr;
    BallsManager* balls = nullptr;
    CardDeck hand, opponentHand;
    zb::Object* joker = nullptr;
    zb::Object* opponentJoker = nullptr;

    explicit Referee(bool solo) {
        zb::log::setQuiet(true);
        // The game record is shared by the whole process. It is reset before the two flags are
        // written, so that a result left by another test, such as iWon, does not carry over and
        // the flags are not wiped again.
        GameManager::ResetInstance();
        GameManager::Instance().Solo = solo;
        GameManager::Instance().OppBot = !solo;
        balls = &engine.createObject("Balls").addComponent<BallsManager>();
        shot = &engine.createObject("CueBall").addComponent<FakeShot>();
        joker = &engine.createObject("JokerCard");
        opponentJoker = &engine.createObject("OpponentJokerCard");
        game = &engine.createObject("GameController").addComponent<GameController>();
        // One frame lets the components start before the referee is given the hands.
        engine.frame(0.02f);
        if (solo) {
            game->TakeSoloHand(hand, joker);
        } else {
            game->TakeTwoPlayerHands(hand, opponentHand, joker, opponentJoker);
        }
    }
};

} // namespace

TEST(RefereeTurn, FindsTheShotControllerOnTheCueBallOfEitherTable) {
    for (bool solo : {true, false}) {
        Referee r(solo);
        EXPECT_EQ(r.game->ActiveCueController(), r.shot) << (solo ? "solo" : "two-player");
        // Just one of the two fields is filled, depending on the kind of match;
        // ActiveCueController has to return that one.
        EXPECT_EQ(r.game->soloCuecontrol, solo ? r.shot : nullptr);
        EXPECT_EQ(r.game->onlineCuecontrol, solo ? nullptr : r.shot);
    }
}

TEST(RefereeTurn, ReadyShotHandsOverTheHandAndBringsUpTheControls) {
    {
        Referee r(true);
        r.game->ReadyShot();
        // Comparing the whole list also shows that a solo shot starts no turn clock.
        EXPECT_EQ(r.shot->asked, (std::vector<std::string>{"TakeHand", "ShowControls"}));
        EXPECT_EQ(r.shot->hand, &r.hand);
        EXPECT_EQ(r.shot->joker, r.joker);
        // TakeSoloHand was given one joker, so there is none to pass on for an opponent.
        EXPECT_EQ(r.shot->opponentJoker, nullptr);
        EXPECT_TRUE(r.balls->CUE_DROP);
        EXPECT_TRUE(r.game->isplayRing);
    }
    {
        Referee r(false);
        r.game->ReadyShot();
        // The first turn's clock starts with the first shot, not with the deal.
        EXPECT_EQ(r.shot->asked, (std::vector<std::string>{"TakeHand", "ShowControls", "ResetTurnClock"}));
        EXPECT_EQ(r.shot->hand, &r.hand);
        EXPECT_EQ(r.shot->joker, r.joker);
        EXPECT_EQ(r.shot->opponentJoker, r.opponentJoker);
        EXPECT_TRUE(r.balls->CUE_DROP);
    }
}

TEST(RefereeTurn, ARedCardCountsForWhoeverHasTheTurn) {
    for (bool local : {true, false}) {
        Referee r(false);
        r.shot->local = local;
        r.game->FaultMessage = "WRONG NUMBER";
        r.game->ShowRedCard();
        EXPECT_EQ(r.game->L_RedCardCount, local ? 1 : 0);
        EXPECT_EQ(r.game->R_RedCardCount, local ? 0 : 1);
    }
}

TEST(RefereeTurn, TheDragAndTheTapTurnAreTheShotControllers) {
    Referee r(true);
    EXPECT_FALSE(r.game->isDragging());
    // No frame runs between the two checks, so the referee must ask the controller each time and
    // not keep an earlier answer.
    r.shot->dragging = true;
    EXPECT_TRUE(r.game->isDragging());
    r.game->TouchToGo();
    EXPECT_TRUE(r.shot->wasAsked("TapTurn"));
}

TEST(RefereeTurn, ADecidedMatchStopsTheShotAndTheTurnClock) {
    Referee r(false);
    // Set before FinishGame, which takes the result from it.
    GameManager::Instance().iWon = true;
    r.game->FinishGame();
    EXPECT_TRUE(r.game->matchOver);
    EXPECT_TRUE(r.shot->wasAsked("StopShot"));
    EXPECT_TRUE(r.shot->wasAsked("StopTurnClock"));
    EXPECT_TRUE(r.shot->wasAsked("HideAllControls"));
    EXPECT_EQ(r.game->result, "WIN") << "without a card table the stamp is given at once";
}

TEST(RefereeTurn, ARunOutTurnIsAFaultThatDropsTheShotAndPassesTheTurn) {
    // Side 1 is the player and side 2 the opponent, which the drop receives as playersTurn true
    // and false.
    for (int side : {1, 2}) {
        Referee r(false);
        auto& clock = r.engine.createObject("TurnTimer").addComponent<Online_TurnTimer>();
        clock.TurnTime = 1;
        // The clock was added after the fixture's own frame, so it needs one to start before its
        // timers are reset.
        r.engine.frame(0.02f);
        clock.resetTimers(side);
        // Up to 100 steps of 0.1 give a turn of 1 ample time to run out; the bound ends the loop
        // if the turn is never passed.
        for (int i = 0; i < 100 && !r.shot->wasAsked("NextTurn"); ++i)
            r.engine.frame(0.1f);
        // The order matters: the shot is dropped while the turn still belongs to the side that ran
        // out of time. ReadyShot is not called here, so the list holds nothing from it.
        EXPECT_EQ(r.shot->asked, (std::vector<std::string>{"DropTimedOutShot", "NextTurn"}))
            << "side " << side;
        EXPECT_EQ(r.shot->droppedForPlayer, side == 1);
        EXPECT_TRUE(r.game->WasFault);
        EXPECT_TRUE(clock.stopTimer);
    }
}
