// Whole solo matches on the headless engine with real physics: a scripted player aims at the balls of its
// hand and shoots through the shot request, until the match is won or lost. After every shot the flags and
// counters must agree with the table, the hand and the cards.
#include "game/balls_manager.h"
#include "game/card_deck.h"
#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "match/joker_flip.h"
#include "match/red_cards.h"
#include "match/solo_game_timer.h"
#include "platform/core/object.h"
#include "table/shot_controller.h"
#include "tests/table/scripted_player.h"
#include "tests/table/table_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The table agrees with the referee's counters (checked while aiming, once the red-card flow is done).
void checkConsistent(TableFixture& t, int fouls, int shot) {
    GameController& g = t.game();
    GameManager& gm = GameManager::Instance();
    SCOPED_TRACE("shot " + std::to_string(shot));
    auto* joker = g.JokerCard->getComponent<JokerFlip>();
    EXPECT_EQ(g.P1firstBallPot, joker->Face) << "the joker right and the card's face go together";
    EXPECT_EQ(g.CardsLeftCount, g.SoloDeck->Count() + (joker->Face ? 1 : 0));
    EXPECT_EQ(g.CardsDroppedCount, int(g.SoloDeck->CopyList.size()));
    EXPECT_EQ(g.RedCardCount, fouls);
    EXPECT_LT(g.RedCardCount, 4);
    EXPECT_EQ(t.redCards().cardsDealt, fouls) << "one extra card per red card";
    EXPECT_FALSE(t.registry().BALLS_IN_MOTION);
    EXPECT_FALSE(g.WasFault);
    EXPECT_TRUE(g.FaultMessage.empty());
    EXPECT_TRUE(g.JokerPoted.empty());
    // No rank of the hand has left the table; every potted ball is out of play.
    for (int rank : g.SoloDeck->GetListNumber())
        EXPECT_TRUE(std::find(gm.CurrentPottedBalls.begin(), gm.CurrentPottedBalls.end(), rank) ==
                    gm.CurrentPottedBalls.end())
            << "rank " << rank << " potted but still in the hand";
    for (int n : gm.CurrentPottedBalls)
        EXPECT_FALSE(t.inPlay(n)) << n;
    EXPECT_TRUE(t.inPlay(0)) << "the cue ball is back for the shot";
    EXPECT_TRUE(t.inPlay(14) && t.inPlay(15)) << "joker balls always come back";
    EXPECT_TRUE(g.isplayRing);
}

SoloMatchRun playMatch(std::uint64_t seed, float clockSeconds) {
    TableFixture t(true, seed, [](zb::TablePhysics& p) { p.maxSubstepSeconds = 1.0f / 200; });
    ScriptedPlayer player(seed);
    EXPECT_TRUE(t.waitReady());
    t.game().sologamertimer->timeRemaining = clockSeconds;
    GameController& g = t.game();
    GameManager& gm = GameManager::Instance();
    SoloMatchRun m = PlaySoloMatch(
        t, player, [&](const SoloMatchRun& run) { checkConsistent(t, run.fouls, run.shots); },
        [&](const SoloMatchRun& run) {
            const auto& j = g.lastJudged;
            // A plain fault (nothing potted) never costs a red card; a message always does.
            EXPECT_EQ(g.RedCardCount, std::min(run.fouls, 4));
            if (j.message.empty()) {
                EXPECT_EQ(j.fault, !j.validPot) << "shot " << run.shots;
            }
            if (g.RedCardCount >= 4) {
                EXPECT_TRUE(gm.iLost);
            }
        });
    EXPECT_FALSE(m.stuck) << "seed " << seed << " stuck at shot " << m.shots;
    EXPECT_FALSE(m.result.empty()) << "seed " << seed << " undecided after " << m.shots << " shots";
    if (m.result == "WIN") {
        EXPECT_EQ(g.SoloDeck->Count(), 0);
        EXPECT_TRUE(g.lastJudged.jokerDropped);
    } else if (m.result == "LOSE") {
        EXPECT_TRUE(g.RedCardCount >= 4 || !g.CheckSoloGameTimerAlive());
    }
    return m;
}

} // namespace

TEST(SoloMatch, ScriptedPlayerPlaysToAnEndOverManySeeds) {
    int decided = 0, pots = 0, shots = 0;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SoloMatchRun m = playMatch(seed, 30);
        decided += m.result.empty() ? 0 : 1;
        pots += m.pots;
        shots += m.shots;
        std::printf("seed %llu: %s after %d shots, %d fouls, %d pots\n", (unsigned long long)seed,
                    m.result.c_str(), m.shots, m.fouls, m.pots);
    }
    EXPECT_EQ(decided, 8);
    EXPECT_GT(pots, 0) << "the player never potted anything";
}
