// The computer opponent against the scripted player, whole matches on the headless engine with real
// physics: every opponent turn ends in its own shot, and after every shot the flags, counters, hands and
// turn order agree with the rules.
#include "game/balls_manager.h"
#include "game/card_deck.h"
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "match/joker_flip.h"
#include "match/red_cards.h"
#include "opponent/ai_simule.h"
#include "platform/core/object.h"
#include "table/balls_controller.h"
#include "table/cue_controller.h"
#include "tests/opponent/bot_match.h"
#include "tests/table/scripted_player.h"
#include "tests/table/table_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {
// The flag does not say whose turn it is, so the caller has to combine it with the shooter's side.
bool registryInHand(const TableFixture& t) {
    return t.registry().CUE_DROP;
}
} // namespace

TEST(BotMatch, PlaysToAnEndOverManySeedsWithEveryTurnConsistent) {
    int wins = 0, botShots = 0, botPots = 0;
    // One seed drives both the table and the scripted player. The closing printf spells out the 6,
    // so it has to change together with this bound.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TableFixture t(false, seed, [](zb::TablePhysics& p) { p.maxSubstepSeconds = 1.0f / 200; });
        ScriptedPlayer player(seed);
        GameController& g = t.game();
        GameManager& gm = GameManager::Instance();
        CueController& c = t.twoPlayerController();
        // The cast yields null when another planner is installed. The assertion then leaves the
        // test before the lambda below can dereference it.
        auto* bot = dynamic_cast<AI_Simule*>(BallsController::logicAI);
        ASSERT_NE(bot, nullptr) << "the two-player table carries the planner";
        ASSERT_TRUE(t.waitReady());
        // An independent tally for this match: each judged shot with a message adds one to its
        // shooter's side. After the local player's first such shot leftFouls is 1, and
        // L_RedCardCount must be 1 before the next shot.
        int leftFouls = 0, rightFouls = 0;
        auto faceUp = [](zb::Object* card) { return card->getComponent<JokerFlip>()->Face; };
        auto check = [&](MatchMoment moment, bool local, const BotMatchRun& m) {
            if (moment == MatchMoment::BeforeShot) {
                // Each hand's counter is its cards plus its face-up joker card; the shooter's hand has
                // lost the ranks potted for it.
                EXPECT_EQ(g.L_CardsLeftCount, g.LeftDeck->Count() + (faceUp(g.L_JokerCard) ? 1 : 0));
                EXPECT_EQ(g.R_CardsLeftCount, g.RightDeck->Count() + (faceUp(g.R_JokerCard) ? 1 : 0));
                // The flag and the joker card's face must change together, because the counters
                // above include the joker only while it is face up.
                EXPECT_EQ(g.P1firstBallPot, faceUp(g.L_JokerCard));
                EXPECT_EQ(g.P2firstBallPot, faceUp(g.R_JokerCard));
                EXPECT_TRUE((local ? gm.L_CurrentPottedBalls : gm.R_CurrentPottedBalls).empty());
                // Only the shooter's hand is compared; the other hand gets its check before its
                // own shot.
                for (int r : (local ? g.LeftDeck : g.RightDeck)->GetListNumber())
                    EXPECT_EQ(std::count(gm.CurrentPottedBalls.begin(), gm.CurrentPottedBalls.end(), r), 0);
                EXPECT_EQ(g.L_RedCardCount, leftFouls);
                EXPECT_EQ(g.R_RedCardCount, rightFouls);
                EXPECT_FALSE(c.startShoot) << "no shot request is left over from the last turn";
                EXPECT_FALSE(registryInHand(t) && !local) << "the opponent never has the ball in hand";
                return;
            }
            const auto& j = g.lastJudged;
            EXPECT_EQ(j.localShooter, local) << "shot " << m.shots;
            if (!j.message.empty())
                ++(local ? leftFouls : rightFouls);
            // realHitAngle holds the cosine of the cut, not degrees: 1 is a straight shot, 0.5 a
            // cut of 60 degrees. The upper bound leaves room for float rounding.
            if (!local && bot->haveBallTarget) {
                EXPECT_GT(bot->realHitAngle, 0) << "a chosen cut is under 90 degrees";
                EXPECT_LE(bot->realHitAngle, 1.0001f);
            }
            // A decided match has no next turn, and shots with a message are left out. Otherwise a
            // local fault must leave isLocalPlayer false, and an opponent's fault must make it
            // true.
            if (!gm.iWon && !gm.iLost && j.message.empty()) {
                EXPECT_EQ(c.isLocalPlayer, j.fault ? !local : local) << "the turn passes exactly on a fault";
            }
        };
        BotMatchRun m = PlayBotMatch(t, player, check);
        // Being stuck is checked first, so that a stall is reported with what it waited for and
        // not as an undecided match.
        ASSERT_FALSE(m.stuck) << m.stuckAt;
        ASSERT_FALSE(m.result.empty()) << "undecided after " << m.shots << " shots";
        EXPECT_EQ(m.idleTurns, 0) << "no opponent turn is lost to the clock";
        EXPECT_GT(m.botShots, 0);
        // Several plans for one shot are allowed, a shot without a plan is not.
        EXPECT_GE(bot->plans, m.botShots);
        // A side wins by emptying its own hand or by the other side reaching four red cards.
        if (m.result == "WIN")
            EXPECT_TRUE(g.LeftDeck->Count() == 0 || g.R_RedCardCount >= 4);
        else
            EXPECT_TRUE(g.RightDeck->Count() == 0 || g.L_RedCardCount >= 4);
        wins += m.result == "WIN";
        botShots += m.botShots;
        botPots += m.botPots;
        std::printf("seed %llu: %s after %d shots, the opponent %d shots %d with a pot, red cards %d / %d\n",
                    (unsigned long long)seed, m.result.c_str(), m.shots, m.botShots, m.botPots,
                    g.L_RedCardCount, g.R_RedCardCount);
    }
    // The totals are only printed, so a change in playing strength alone does not fail the test.
    std::printf("scripted player won %d of 6; the opponent potted on %d of %d shots\n", wins, botPots,
                botShots);
}
