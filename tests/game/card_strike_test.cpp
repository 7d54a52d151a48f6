/*
 * Strikes a rank out of a solo, left or right hand and checks what is left: the hand, match
 * counters, sounds, grey copies in the drop row and the closed-up layout. A parameter table
 * supplies hands and expected numbers, while small helpers map a side to its deck and anchors so
 * that one test body serves all three. Card objects are made without a deal, then the strike is
 * called and the clock is run by hand until the copies have moved. Two plain tests cover a rank
 * not held and a new deal after a strike.
 */
#include "cards_fixture.h"

#include <gtest/gtest.h>

using Suit = Card::Suit;
using cards_test::Table;

namespace {

enum class Side { Solo, Left, Right };

struct StrikeCase {
    const char* name;
    Side side;
    std::vector<std::pair<Suit, int>> hand; // sorted, as a dealt hand is
    int rank;
    int copiesBefore; // grey copies already in the drop row
    int struck;       // cards of the rank in the hand
};

struct StrikeTest : ::testing::TestWithParam<StrikeCase> {};

CardDeck& handOf(CardsManager& cards, Side side) {
    return side == Side::Solo ? cards.SoloDeck : side == Side::Left ? cards.leftDeck : cards.rightDeck;
}

zb::Vec3 dropAnchor(const CardsManager& cards, Side side) {
    return side == Side::Solo ? cards.SoloDropTemp : side == Side::Left ? cards.L_DropTemp : cards.R_DropTemp;
}

zb::Vec3 rowOf(const CardsManager& cards, Side side) {
    return side == Side::Solo ? cards.SoloTemp : side == Side::Left ? cards.CardTemp1 : cards.CardTemp2;
}

} // namespace

TEST_P(StrikeTest, StrikesEveryCardOfTheRankLeavingOneGreyCopyEach) {
    const StrikeCase& c = GetParam();
    Table t;
    // Set only after the Table exists, because its constructor resets the GameManager instance and
    // would lose an earlier value.
    GameManager::Instance().Solo = c.side == Side::Solo;
    CardsManager& cards = *t.cards;
    CardDeck& hand = handOf(cards, c.side);
    zb::Vec3 row = rowOf(cards, c.side);
    for (std::size_t k = 0; k < c.hand.size(); ++k)
        hand.Add(cards_test::cardWithObject(cards, c.hand[k].first, c.hand[k].second,
                                            {row.x + cards.cardGap * float(k), row.y, -2}));
    for (int i = 0; i < c.copiesBefore; ++i)
        hand.CopyList.push_back(&t.engine.createObject("older copy"));
    const int counted = int(c.hand.size());
    t.match->soloLeft = t.match->left = t.match->right = counted;

    // Pointers and card values are copied now because the strike takes these cards out of the
    // hand. They are collected in hand order, which is also the order expected of the new copies.
    std::vector<zb::Object*> struckObjects;
    std::vector<Card> struckCards;
    for (auto& card : hand.cards)
        if (card.rank == c.rank) {
            struckObjects.push_back(card.cardObject);
            struckCards.push_back(card);
        }
    // Checks the table row itself: its struck number must agree with its hand.
    ASSERT_EQ(int(struckObjects.size()), c.struck);

    bool empty = c.side == Side::Solo   ? cards.SoloDestroyRank(c.rank)
                 : c.side == Side::Left ? cards.LeftDestroyRank(c.rank)
                                        : cards.RightDestroyRank(c.rank);
    const int remaining = counted - c.struck;
    EXPECT_EQ(empty, remaining == 0);
    EXPECT_EQ(hand.Count(), remaining);
    EXPECT_EQ(hand.cardsCount, remaining);
    EXPECT_FALSE(hand.Contian(c.rank));
    // No frame has run since the strike, so the struck objects can still be asked for their state.
    // Their pointers must already be out of cardGOs.
    for (auto* o : struckObjects) {
        EXPECT_TRUE(o->isDestroyed());
        EXPECT_EQ(std::count(cards.cardGOs.begin(), cards.cardGOs.end(), o), 0);
    }

    // Counters: solo cards left and dropped, or the struck side's cards left.
    switch (c.side) {
    // One UpdateDroppedCount call moves both numbers: with five cards and three struck, soloLeft
    // goes from 5 to 2 and dropped from 0 to 3.
    case Side::Solo:
        EXPECT_EQ(t.match->soloLeft, remaining);
        EXPECT_EQ(t.match->dropped, c.struck);
        break;
    case Side::Left:
        EXPECT_EQ(t.match->left, remaining);
        EXPECT_EQ(t.match->right, counted);
        break;
    case Side::Right:
        EXPECT_EQ(t.match->right, remaining);
        EXPECT_EQ(t.match->left, counted);
        break;
    }
    // FakeSounds trims a delay of 0.000000 to 0, so one undelayed drop sound is recorded as
    // drop@0.
    EXPECT_EQ(t.sounds->count("drop@0"), c.struck);

    ASSERT_EQ(int(hand.CopyList.size()), c.copiesBefore + c.struck);
    t.runFor(CardDeck::kCopyMoveSeconds + 0.05);
    const zb::Vec3 anchor = dropAnchor(cards, c.side);
    for (int i = 0; i < c.struck; ++i) {
        zb::Object& copy = *hand.CopyList[std::size_t(c.copiesBefore + i)];
        // New copies continue the row after the older ones. In SoloAfterEarlierStrikes four copies
        // exist and two cards are struck, so the slots are 4 and 5: x is -2 + 0.25 * 4 = -1, then
        // -0.75, with sorting orders 5 and 6.
        const int slot = c.copiesBefore + i;
        SCOPED_TRACE(copy.name());
        EXPECT_EQ(copy.name(), struckCards[std::size_t(i)].ObjectName());
        EXPECT_NEAR(copy.position().x, anchor.x + 0.25f * float(slot), 1e-4);
        EXPECT_NEAR(copy.position().y, 2.336f, 1e-4);
        EXPECT_NEAR(copy.position().z, -1, 1e-4);
        auto* sprite = copy.getComponent<zb::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->sortingOrder(), slot + 1);
        EXPECT_EQ(sprite->color(), (zb::Color{0.5f, 0.5f, 0.5f, 1}));
        EXPECT_EQ(sprite->picture(), struckCards[std::size_t(i)].sprite);
    }

    // The hand closes up: solo at the full gap, two-player hands by their counter.
    const float spacing =
        c.side == Side::Solo ? cards.cardGap : CardsManager::HandSpacing(remaining, cards.cardGap);
    // An emptied hand skips this loop. In LeftTwice eight cards less two leave six, so HandSpacing
    // is asked for 6, and the first remaining card must move to the row's start, where a struck
    // card lay.
    for (int k = 0; k < hand.Count(); ++k) {
        zb::Vec3 p = hand.cards[std::size_t(k)].cardObject->position();
        EXPECT_NEAR(p.x, row.x + spacing * float(k), 1e-4) << k;
        EXPECT_NEAR(p.y, row.y, 1e-4);
        EXPECT_NEAR(p.z, -2, 1e-4) << "the layout keeps the card's depth";
    }
}

// Values follow the field order: name, side, hand, rank, copiesBefore, struck. SoloLastCard and
// LeftEmptied cover the true result, where no card remains. The names become part of the test
// names, so they must be unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Hands, StrikeTest,
    ::testing::Values(
        StrikeCase{"SoloRankHeldThreeTimes",
                   Side::Solo,
                   {{Suit::Diamonds, 2},
                    {Suit::Diamonds, 5},
                    {Suit::Hearts, 5},
                    {Suit::Spades, 5},
                    {Suit::Clubs, 9}},
                   5,
                   0,
                   3},
        StrikeCase{"SoloAfterEarlierStrikes",
                   Side::Solo,
                   {{Suit::Clubs, 1}, {Suit::Hearts, 1}, {Suit::Clubs, 7}},
                   1,
                   4,
                   2},
        StrikeCase{"SoloLastCard", Side::Solo, {{Suit::Spades, 13}}, 13, 6, 1},
        StrikeCase{"LeftTwice",
                   Side::Left,
                   {{Suit::Clubs, 3},
                    {Suit::Hearts, 3},
                    {Suit::Clubs, 4},
                    {Suit::Clubs, 6},
                    {Suit::Clubs, 8},
                    {Suit::Clubs, 10},
                    {Suit::Clubs, 12},
                    {Suit::Clubs, 13}},
                   3,
                   1,
                   2},
        StrikeCase{"LeftEmptied", Side::Left, {{Suit::Diamonds, 6}, {Suit::Spades, 6}}, 6, 0, 2},
        StrikeCase{"RightOnce",
                   Side::Right,
                   {{Suit::Clubs, 2},
                    {Suit::Hearts, 4},
                    {Suit::Clubs, 6},
                    {Suit::Spades, 7},
                    {Suit::Clubs, 9},
                    {Suit::Diamonds, 11},
                    {Suit::Hearts, 12}},
                   9,
                   2,
                   1},
        StrikeCase{
            "RightFourOfAKind",
            Side::Right,
            {{Suit::Diamonds, 8}, {Suit::Clubs, 8}, {Suit::Hearts, 8}, {Suit::Spades, 8}, {Suit::Clubs, 9}},
            8,
            0,
            4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StrikeTest, ARankNotHeldChangesNothing) {
    for (Side side : {Side::Solo, Side::Left, Side::Right}) {
        Table t;
        GameManager::Instance().Solo = side == Side::Solo;
        CardsManager& cards = *t.cards;
        CardDeck& hand = handOf(cards, side);
        for (int rank : {2, 4, 4, 11})
            hand.Add(cards_test::cardWithObject(cards, Suit::Hearts, rank, {float(rank), 0, -2}));
        // Deliberately wrong, so that the 4 expected below can only come from the calls writing
        // the count, even though no card was removed.
        hand.cardsCount = 99;
        t.match->soloLeft = t.match->left = t.match->right = 4;
        bool empty = side == Side::Solo   ? cards.SoloDestroyRank(7)
                     : side == Side::Left ? cards.LeftDestroyRank(7)
                                          : cards.RightDestroyRank(7);
        EXPECT_FALSE(empty);
        EXPECT_FALSE(hand.RemoveAllCardsByRank(7, side == Side::Right, true));
        EXPECT_EQ(hand.Count(), 4);
        EXPECT_EQ(hand.cardsCount, 4) << "set to the unchanged count";
        EXPECT_TRUE(hand.CopyList.empty());
        EXPECT_TRUE(t.sounds->played.empty());
        EXPECT_EQ(t.match->soloLeft + t.match->left + t.match->right, 12);
        EXPECT_EQ(t.match->dropped, 0);
        for (auto& c : hand.cards) {
            EXPECT_FALSE(c.cardObject->isDestroyed());
        }
    }
}

TEST(StrikeTest, StruckObjectsAreGoneAfterTheFrameAndANewDealIsSafe) {
    Table t;
    GameManager::Instance().Solo = true;
    CardsManager& cards = *t.cards;
    for (int rank : {5, 5, 6})
        cards.SoloDeck.Add(cards_test::cardWithObject(cards, Suit::Clubs, rank, {0, 0, -2}));
    const std::size_t before = t.engine.objectCount();
    EXPECT_FALSE(cards.SoloDestroyRank(5)) << "a 6 is left";
    // Struck objects leave the engine's count only once a frame has run. The count then falls by
    // two: four objects go and two copies come.
    t.engine.frame(0.01f);
    // Two card objects (each with its back) went, two grey copies came.
    EXPECT_EQ(t.engine.objectCount(), before - 4 + 2);
    // The next deal replaces the table: the struck objects must not be destroyed twice, and the old hand's
    // grey copies go with it.
    std::vector<zb::Object*> copies = cards.SoloDeck.CopyList;
    CardDeck pack = CardDealer::BuildPack(), solo;
    CardDeck::PassCardsFromDeckToDeck(pack, solo, 7);
    cards.DealDeck_Solo(std::move(pack), std::move(solo));
    // Read straight after the deal starts, with no frame in between, while the saved pointers can
    // still be asked.
    for (auto* copy : copies) {
        EXPECT_TRUE(copy->isDestroyed());
    }
    t.runFor(cards.SoloDealSeconds());
    std::size_t cardObjects = 0;
    // Card objects are counted by their rank tag. Seven in total means that the old hand's 6 is
    // gone and only the new hand is found.
    for (int rank = 1; rank <= 13; ++rank)
        cardObjects += t.engine.findAllWithTag("Ball" + std::to_string(rank)).size();
    EXPECT_EQ(cardObjects, 7u);
}
