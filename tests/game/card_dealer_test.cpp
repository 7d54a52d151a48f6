/*
 * Deals cards through CardDealer on a test table and checks where they end up: hands, the
 * remaining pack, the red-card deck and the ball lists that mirror the ranks. A typical test makes
 * the opening deal, runs the engine for as long as that deal takes, and then sets the potted ranks
 * and draws a red card. That order matters, because the pack is built without the potted ranks and
 * the opening hands here are meant to come from a full one. The last tests cover the single dealer
 * kept across scenes and a dealer without a card table.
 */
#include "cards_fixture.h"

#include <gtest/gtest.h>
#include <set>

using cards_test::Table;

namespace {
// Adds a dealer to the common table. The base is constructed first, so the engine exists when the
// dealer is created on it; the engine owns the dealer, and the pointer is valid only as long as
// the table.
struct DealerTable : Table {
    CardDealer* dealer = nullptr;
    DealerTable() { dealer = &engine.createObject("CardDealer").addComponent<CardDealer>(); }
};

// Keeps the list's own order. Comparing it with sortedRanks therefore also checks that the balls
// are listed by ascending rank.
std::vector<int> ranksOf(const std::vector<DestroyBall>& balls) {
    std::vector<int> out;
    for (auto b : balls)
        out.push_back(b.rank);
    return out;
}

// Repeated ranks stay in, so a hand with two fives must have two fives among its balls.
std::vector<int> sortedRanks(const CardDeck& d) {
    std::vector<int> out;
    for (auto& c : d.cards)
        out.push_back(c.rank);
    std::sort(out.begin(), out.end());
    return out;
}

// Both counts are needed: the total alone would miss one card doubled and another lost, and the
// set alone would miss an extra copy.
void expectWholePack(std::initializer_list<const CardDeck*> decks) {
    std::set<std::pair<int, int>> seen;
    std::size_t total = 0;
    for (auto* d : decks)
        for (auto& c : d->cards) {
            seen.insert({int(c.suit), c.rank});
            ++total;
        }
    EXPECT_EQ(total, 52u);
    EXPECT_EQ(seen.size(), 52u) << "every card of the pack exactly once";
}
} // namespace

TEST(CardDealerTest, SoloStartDealsSevenAndKeepsTheRest) {
    DealerTable t;
    t.dealer->Solo_InitialDeck();
    EXPECT_EQ(t.cards->SoloDeck.Count(), 7);
    EXPECT_EQ(t.cards->mainDeck.Count(), 45);
    expectWholePack({&t.cards->SoloDeck, &t.cards->mainDeck});
    EXPECT_EQ(ranksOf(t.dealer->soloDeckBalls), sortedRanks(t.cards->SoloDeck));
}

// 7 + 7 + 38 makes 52, and the check over all three decks shows that the hands do not share a
// card.
TEST(CardDealerTest, TwoPlayerStartDealsSevenEach) {
    DealerTable t;
    t.dealer->Bot_InitialDeck();
    EXPECT_EQ(t.cards->leftDeck.Count(), 7);
    EXPECT_EQ(t.cards->rightDeck.Count(), 7);
    EXPECT_EQ(t.cards->mainDeck.Count(), 38);
    expectWholePack({&t.cards->leftDeck, &t.cards->rightDeck, &t.cards->mainDeck});
    EXPECT_EQ(ranksOf(t.dealer->leftDeckBalls), sortedRanks(t.cards->leftDeck));
    EXPECT_EQ(ranksOf(t.dealer->rightDeckBalls), sortedRanks(t.cards->rightDeck));
}

TEST(CardDealerTest, RedCardsNeverCarryAPottedRank) {
    // The last row leaves rank 3 alone, so each draw there must give a 3.
    const std::vector<std::vector<int>> table = {
        {3, 9}, {1, 2, 3, 4, 5, 6}, {13}, {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}};
    for (const auto& potted : table) {
        DealerTable t;
        GameManager::Instance().Solo = true;
        t.dealer->Solo_InitialDeck();
        // Lets the opening deal finish before the first red card is drawn.
        t.runFor(t.cards->SoloDealSeconds());
        GameManager::Instance().CurrentPottedBalls = potted;
        std::set<int> drawn;
        // Enough draws to see each remaining rank: with 12 ranks left and even draws, the chance
        // of missing one is below one in a million.
        for (int i = 0; i < 200; ++i) {
            t.dealer->Solo_FaulDeck();
            // Exactly one card after each draw, so a new red card replaces the last one and does
            // not pile up. The ball list is replaced in the same way.
            ASSERT_EQ(t.cards->foulDeck.Count(), 1);
            int rank = t.cards->foulDeck.cards[0].rank;
            drawn.insert(rank);
            EXPECT_EQ(std::count(potted.begin(), potted.end(), rank), 0) << rank;
            EXPECT_EQ(ranksOf(t.dealer->soloDeckBalls), std::vector<int>{rank});
        }
        EXPECT_EQ(drawn.size(), 13 - potted.size()) << "every other rank does come";
    }
}

// When the turn is local the shooter is the left hand, otherwise the right. The red card's rank
// becomes the shooter's whole ball list, and the other player's list must stay as it was.
TEST(CardDealerTest, TwoPlayerRedCardGoesToTheShootersBallList) {
    for (bool local : {true, false}) {
        DealerTable t;
        t.dealer->Bot_InitialDeck();
        t.runFor(t.cards->TwoPlayerDealSeconds());
        // Copies taken before the draw, since the dealer changes its lists in place.
        auto leftBefore = t.dealer->leftDeckBalls, rightBefore = t.dealer->rightDeckBalls;
        t.turnHooks->local = local;
        GameManager::Instance().CurrentPottedBalls = {7};
        t.dealer->FaulDeck_2V();
        ASSERT_EQ(t.cards->foulDeck.Count(), 1);
        auto redCard = std::vector<int>{t.cards->foulDeck.cards[0].rank};
        EXPECT_NE(redCard[0], 7);
        EXPECT_EQ(ranksOf(local ? t.dealer->leftDeckBalls : t.dealer->rightDeckBalls), redCard);
        EXPECT_EQ(ranksOf(local ? t.dealer->rightDeckBalls : t.dealer->leftDeckBalls),
                  ranksOf(local ? rightBefore : leftBefore));
    }
}

TEST(CardDealerTest, EveryRankPottedGivesNoCardAndTheFlowGoesOn) {
    std::vector<int> all;
    for (int r = 1; r <= 13; ++r)
        all.push_back(r);
    {
        DealerTable t;
        GameManager::Instance().Solo = true;
        t.dealer->Solo_InitialDeck();
        // Runs past the end of the deal, so that the counts taken below are at rest and a later
        // change can come only from the red-card call.
        t.runFor(t.cards->SoloDealSeconds() + 3);
        GameManager::Instance().CurrentPottedBalls = all;
        const int before = t.cards->SoloDeck.Count();
        const int counter = t.match->soloLeft;
        // With all 13 ranks potted there is no card to draw. Hand and counter stay the same, the
        // ball list is emptied and the middle pack is hidden.
        t.dealer->Solo_FaulDeck();
        t.runFor(5);
        EXPECT_EQ(t.cards->foulDeck.Count(), 0);
        EXPECT_EQ(t.cards->SoloDeck.Count(), before);
        EXPECT_EQ(t.match->soloLeft, counter);
        EXPECT_TRUE(t.dealer->soloDeckBalls.empty());
        EXPECT_FALSE(t.middlePack->activeSelf());
    }
    for (bool local : {true, false}) {
        DealerTable t;
        t.dealer->Bot_InitialDeck();
        t.runFor(t.cards->TwoPlayerDealSeconds() + 2);
        t.turnHooks->local = local;
        GameManager::Instance().CurrentPottedBalls = all;
        t.dealer->FaulDeck_2V();
        // Checked right after the call returns: the turn change must be put off, not made while
        // the dealer is still in its own method.
        EXPECT_EQ(t.turnHooks->turnChanges, 0) << "not from inside the red-card flow";
        t.runFor(0.05);
        EXPECT_EQ(t.turnHooks->turnChanges, 1) << "the turn that waits for the red card still passes";
        // Five more seconds show that the turn passes once and not again.
        t.runFor(5);
        EXPECT_EQ(t.turnHooks->turnChanges, 1);
        EXPECT_EQ(t.cards->leftDeck.Count(), 7);
        EXPECT_EQ(t.cards->rightDeck.Count(), 7);
    }
}

TEST(CardDealerTest, FirstDealerStaysAcrossScenesAndALaterOneRemovesItself) {
    zb::Engine engine;
    zb::log::setQuiet(true);
    CardDealer* first = nullptr;
    // Each scene brings a dealer of its own, so loading the second scene puts a newcomer beside
    // the one that was kept.
    engine.registerScene(
        "3.Solo", [&](zb::Engine& e) { first = &e.createObject("CardDealer").addComponent<CardDealer>(); });
    engine.registerScene("2.Menu",
                         [](zb::Engine& e) { e.createObject("CardDealer").addComponent<CardDealer>(); });
    engine.loadScene("3.Solo");
    engine.frame(0.01f);
    ASSERT_EQ(CardDealer::Instance, first);
    engine.loadScene("2.Menu");
    engine.frame(0.01f);
    // A second frame gives the newcomer's removal time to take effect before the dealers are
    // counted.
    engine.frame(0.01f);
    EXPECT_EQ(CardDealer::Instance, first);
    EXPECT_FALSE(first->isDestroyed());
    EXPECT_EQ(engine.findComponents<CardDealer>().size(), 1u);
}

TEST(CardDealerTest, NoCardTableMeansNoDeal) {
    zb::Engine engine;
    zb::log::setQuiet(true);
    auto& dealer = engine.createObject("CardDealer").addComponent<CardDealer>();
    // A precondition: a card table left over from another test would make the calls below deal for
    // real.
    ASSERT_EQ(CardsManager::Instance, nullptr);
    dealer.Solo_InitialDeck();
    dealer.Bot_InitialDeck();
    dealer.Solo_FaulDeck();
    dealer.FaulDeck_2V();
    EXPECT_TRUE(dealer.soloDeckBalls.empty());
}
