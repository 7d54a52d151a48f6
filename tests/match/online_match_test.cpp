// Two-player matches on the headless engine with real physics: the scripted player shoots on both sides
// (a test stands in for the computer opponent, whose planner is a later piece), the turn passes exactly on
// a fault, red cards arrive before the turn changes, and each hand loses its potted ranks at its own turn.
#include "game/balls_manager.h"
#include "game/card_deck.h"
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "match/joker_flip.h"
#include "match/red_cards.h"
#include "platform/core/object.h"
#include "table/balls_controller.h"
#include "table/cue_controller.h"
#include "tests/table/scripted_player.h"
#include "tests/table/table_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Counts the opponent turns it is asked to play; the test plays them.
class TestOpponent : public AI_SimuleHook {
public:
    void StartAI(CueController&) override { ++turns; }
    int turns = 0;
};

} // namespace

TEST(OnlineMatch, BothSidesPlayToAnEndWithTurnsCardsAndCountersConsistent) {
    for (std::uint64_t seed : {3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TableFixture t(false, seed, [](zb::TablePhysics& p) { p.maxSubstepSeconds = 1.0f / 200; });
        TestOpponent opponent;
        BallsController::logicAI = &opponent;
        ScriptedPlayer player(seed);
        GameController& g = t.game();
        GameManager& gm = GameManager::Instance();
        auto& c = t.twoPlayerController();
        ASSERT_TRUE(t.waitReady());
        int leftFouls = 0, rightFouls = 0, shots = 0, opponentShots = 0;
        auto joker = [](zb::Object* card) { return card->getComponent<JokerFlip>()->Face; };
        while (g.result.empty() && shots < 150) {
            bool ready = t.runUntil(
                [&] {
                    return !g.result.empty() || (c.controlsShown && t.redCards().cardsDealt ==
                                                                        g.L_RedCardCount + g.R_RedCardCount);
                },
                60);
            ASSERT_TRUE(ready) << "stuck before shot " << shots;
            if (!g.result.empty())
                break;
            bool local = c.isLocalPlayer;
            // Each hand's counter is its cards plus its face-up joker card; its turn has struck its ranks.
            EXPECT_EQ(g.L_CardsLeftCount, g.LeftDeck->Count() + (joker(g.L_JokerCard) ? 1 : 0));
            EXPECT_EQ(g.R_CardsLeftCount, g.RightDeck->Count() + (joker(g.R_JokerCard) ? 1 : 0));
            EXPECT_EQ(g.P1firstBallPot, joker(g.L_JokerCard));
            EXPECT_EQ(g.P2firstBallPot, joker(g.R_JokerCard));
            EXPECT_TRUE((local ? gm.L_CurrentPottedBalls : gm.R_CurrentPottedBalls).empty());
            for (int r : (local ? g.LeftDeck : g.RightDeck)->GetListNumber())
                EXPECT_TRUE(std::find(gm.CurrentPottedBalls.begin(), gm.CurrentPottedBalls.end(), r) ==
                            gm.CurrentPottedBalls.end());
            EXPECT_EQ(g.L_RedCardCount, leftFouls);
            EXPECT_EQ(g.R_RedCardCount, rightFouls);
            if (!local)
                ++opponentShots;

            player.play(t);
            ++shots;
            ASSERT_TRUE(t.waitJudged()) << "shot " << shots << " never ended";
            const auto& j = g.lastJudged;
            EXPECT_EQ(j.localShooter, local);
            if (!j.message.empty())
                ++(local ? leftFouls : rightFouls);
            if (g.result.empty() && !gm.iWon && !gm.iLost && j.message.empty()) {
                // Without a red card the turn is decided at once: kept exactly when there was no fault.
                EXPECT_EQ(c.isLocalPlayer, j.fault ? !local : local) << "shot " << shots;
            }
            if (gm.iWon || gm.iLost)
                t.runUntil([&] { return !g.result.empty(); }, 30);
        }
        ASSERT_FALSE(g.result.empty()) << "undecided after " << shots << " shots";
        EXPECT_GE(opponent.turns, opponentShots) << "every opponent turn was handed to its planner";
        if (g.result == "WIN")
            EXPECT_TRUE(g.LeftDeck->Count() == 0 || g.R_RedCardCount >= 4);
        else
            EXPECT_TRUE(g.RightDeck->Count() == 0 || g.L_RedCardCount >= 4);
        std::printf("seed %llu: %s after %d shots (%d by the opponent), red cards %d / %d\n",
                    (unsigned long long)seed, g.result.c_str(), shots, opponentShots, g.L_RedCardCount,
                    g.R_RedCardCount);
        BallsController::logicAI = nullptr;
    }
}
