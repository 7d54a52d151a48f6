/*
 * Checks CardDeck as a plain container of cards: building, querying, moving between decks, and the
 * compact form. Most tests work on cards without scene objects; the position test needs a table,
 * because x positions and layers are read from each card's object. Packs come from
 * CardDealer::BuildPack, which reads the potted ranks from GameManager, so that shared state must
 * be reset before each test.
 */
#include "cards_fixture.h"
#include "game/card_dealer.h"
#include "game/card_deck.h"

#include <cfloat>
#include <climits>
#include <gtest/gtest.h>
#include <set>

using Suit = Card::Suit;

namespace {
struct CardDeckTest : ::testing::Test {
    // Pictures are provided before any card is made, since the tests expect cards to have one. The
    // reset clears potted ranks that would shrink the pack, and the fixed seed makes random picks
    // repeatable.
    void SetUp() override {
        cards_test::provideCardPictures();
        GameManager::ResetInstance();
        zb::random::seed(7);
    }
    // Keeps the cards in the order given, which the order-sensitive queries below rely on.
    static CardDeck deckOf(std::vector<std::pair<Suit, int>> cards) {
        CardDeck d;
        for (auto [s, r] : cards)
            d.Add(Card(s, r));
        return d;
    }
};
} // namespace

TEST_F(CardDeckTest, FreshPackHolds52DistinctCardsInSuitOrder) {
    CardDeck pack = CardDealer::BuildPack();
    ASSERT_EQ(pack.Count(), 52);
    std::set<std::pair<int, int>> distinct;
    for (int i = 0; i < 52; ++i) {
        const Card& c = pack.GetByIndex(i);
        // The index gives both values: 13 is suit 1 with rank 1, and 51 is suit 3 with rank 13.
        EXPECT_EQ(static_cast<int>(c.suit), i / 13) << i;
        EXPECT_EQ(c.rank, i % 13 + 1) << i;
        EXPECT_TRUE(c.FacePicture());
        distinct.insert({static_cast<int>(c.suit), c.rank});
    }
    EXPECT_EQ(distinct.size(), 52u);
    EXPECT_EQ(pack.cardsfilepath, "Cards_Image/");
    // A picture's name is the path, then the rank, then the suit, and the first card of the pack
    // is the first one asked for.
    EXPECT_EQ(cards_test::requestedPictures().front(), "Cards_Image/1diamonds");
}

TEST_F(CardDeckTest, PackLeavesOutThePottedRanks) {
    const std::vector<std::vector<int>> table = {
        {}, {3, 9}, {1, 13}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    for (const auto& potted : table) {
        GameManager::Instance().CurrentPottedBalls = potted;
        CardDeck pack = CardDealer::BuildPack();
        // Each potted rank takes out four cards: two leave 4 * 11 = 44, twelve leave 4.
        EXPECT_EQ(pack.Count(), int(4 * (13 - potted.size())));
        for (const auto& c : pack.cards) {
            EXPECT_EQ(std::count(potted.begin(), potted.end(), c.rank), 0) << c.rank;
        }
    }
}

TEST_F(CardDeckTest, RankQueries) {
    CardDeck hand = deckOf({{Suit::Hearts, 5}, {Suit::Spades, 5}, {Suit::Clubs, 9}});
    // A rank held twice is listed once.
    EXPECT_EQ(hand.GetListNumber(), (std::vector<int>{5, 9}));
    EXPECT_EQ(hand.GetHighestRank(), 9);
    EXPECT_TRUE(hand.Contian(5));
    EXPECT_FALSE(hand.Contian(6));
    // Cards of equal rank come back in hand order, hearts before spades here.
    auto fives = hand.GetByNumber(5);
    ASSERT_EQ(fives.size(), 2u);
    EXPECT_EQ(fives[0].suit, Suit::Hearts);
    EXPECT_EQ(fives[1].suit, Suit::Spades);
    EXPECT_EQ(&hand.GetList(), &hand.cards) << "the live list, not a copy";

    CardDeck mixed = deckOf({{Suit::Clubs, 9}, {Suit::Hearts, 2}, {Suit::Spades, 9}, {Suit::Clubs, 4}});
    EXPECT_EQ(mixed.GetListNumber(), (std::vector<int>{9, 2, 4})) << "order of first appearance";
}

TEST_F(CardDeckTest, EmptyDeckExtremes) {
    CardDeck empty;
    EXPECT_EQ(empty.Count(), 0);
    // With no cards the extremes keep their starting values: the lowest possible number for a
    // highest, the largest float for a lowest. A caller has to check for an empty deck before
    // using them as positions or layers.
    EXPECT_EQ(empty.GetHighestRank(), INT_MIN);
    EXPECT_EQ(empty.GetHighestPostX(), -3.4028235e38f);
    EXPECT_EQ(empty.GetLowestPostX(), 3.4028235e38f);
    EXPECT_EQ(empty.GetHighestLayer(), INT_MIN);
    EXPECT_TRUE(empty.GetListNumber().empty());
    EXPECT_FALSE(empty.RandomCardFromMainDeck(true).has_value()) << "nothing to pick, and no crash";
    CardDeck target;
    // Asking for more cards than the source holds moves what there is, here nothing.
    CardDeck::PassCardsFromDeckToDeck(empty, target, 7);
    EXPECT_EQ(target.Count(), 0);
}

TEST_F(CardDeckTest, PositionsAndLayersComeFromTheCardObjects) {
    cards_test::Table t;
    CardDeck hand;
    // Pairs of x position and layer. The largest of both sits in the middle, so taking the first
    // or last card would give a wrong answer.
    const std::vector<std::pair<float, int>> placed = {{-1.5f, 3}, {2.25f, 7}, {0.5f, 5}};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        hand.Add(cards_test::cardWithObject(*t.cards, Suit::Clubs, int(i) + 1, {placed[i].first, 0, 0}));
        // Set through the card inside the hand, whose object is the one the queries look at.
        hand.cards.back().cardObject->getComponent<zb::SpriteRenderer>()->setSortingOrder(placed[i].second);
    }
    hand.Add(Card(Suit::Hearts, 13)); // no object yet: ignored by the position and layer queries
    EXPECT_FLOAT_EQ(hand.GetHighestPostX(), 2.25f);
    EXPECT_FLOAT_EQ(hand.GetLowestPostX(), -1.5f);
    EXPECT_EQ(hand.GetHighestLayer(), 7);
}

TEST_F(CardDeckTest, DrawsAndMovesByPosition) {
    CardDeck pack = CardDealer::BuildPack();
    // The false argument leaves the card in the pack, so the count stays at 52. Position 13 is the
    // first card of the second suit.
    Card picked = pack.SpecificCardFromMainDeck(false, 13);
    EXPECT_EQ(pack.Count(), 52);
    EXPECT_EQ(picked.suit, Suit::Clubs);
    EXPECT_EQ(picked.rank, 1);

    CardDeck hand;
    // Position 51 is the last card. It leaves the pack as it enters the hand, unlike the look-up
    // above.
    CardDeck::PassCardNoToDeckNo(pack, hand, 51);
    EXPECT_EQ(pack.Count(), 51);
    ASSERT_EQ(hand.Count(), 1);
    EXPECT_EQ(hand.cards[0].suit, Suit::Spades);
    EXPECT_EQ(hand.cards[0].rank, 13);

    std::set<std::pair<int, int>> seen;
    // 51 - 20 leaves 31 in the pack, and 1 + 20 gives 21 in the hand. Hand and pack then go into
    // one set, so a card present in both would fail to insert.
    CardDeck::PassCardsFromDeckToDeck(pack, hand, 20);
    EXPECT_EQ(pack.Count(), 31);
    EXPECT_EQ(hand.Count(), 21);
    for (const auto& c : hand.cards) {
        EXPECT_TRUE(seen.insert({int(c.suit), c.rank}).second) << "a card is dealt once";
    }
    for (const auto& c : pack.cards) {
        EXPECT_TRUE(seen.insert({int(c.suit), c.rank}).second) << "nothing is lost or doubled";
    }
    EXPECT_EQ(seen.size(), 52u);

    // Picked without removal, so the pack still holds 31 until RemoveByIndex takes one.
    auto random = pack.RandomCardFromMainDeck(false);
    ASSERT_TRUE(random.has_value());
    EXPECT_EQ(pack.Count(), 31);
    pack.RemoveByIndex(0);
    EXPECT_EQ(pack.Count(), 30);
    pack.Clear();
    EXPECT_EQ(pack.Count(), 0);
}

TEST_F(CardDeckTest, CompactFormRoundTrips) {
    CardDeck original =
        deckOf({{Suit::Spades, 12}, {Suit::Diamonds, 1}, {Suit::Hearts, 10}, {Suit::Clubs, 13}});
    auto compact = original.DeckToNetworkCardArray();
    ASSERT_EQ(compact.size(), 4u);
    // Suit number first, then rank: spades is 3 and diamonds is 0.
    EXPECT_EQ(compact[0], (NetworkCard{3, 12}));
    EXPECT_EQ(compact[1], (NetworkCard{0, 1}));
    CardDeck copy(compact);
    ASSERT_EQ(copy.Count(), original.Count());
    for (int i = 0; i < copy.Count(); ++i) {
        EXPECT_EQ(copy.GetByIndex(i), original.GetByIndex(i));
        // The compact form carries two numbers per card and no picture, so the copy has to find
        // its pictures again from suit and rank.
        EXPECT_TRUE(copy.GetByIndex(i).FacePicture());
    }
    // Sends the whole pack through the compact form and back, so all 52 cards must survive in
    // order.
    EXPECT_EQ(CardDeck(CardDealer::BuildPack().DeckToNetworkCardArray()).DeckToNetworkCardArray(),
              CardDealer::BuildPack().DeckToNetworkCardArray());
}

TEST_F(CardDeckTest, RemovingARankWithoutTheStrike) {
    // Two fours stand side by side and one is last, which would expose a removal loop that skips
    // the card after an erased one.
    CardDeck hand = deckOf({{Suit::Hearts, 4}, {Suit::Spades, 4}, {Suit::Clubs, 8}, {Suit::Diamonds, 4}});
    EXPECT_TRUE(hand.RemoveAllCardsByRank(4, false));
    EXPECT_EQ(hand.Count(), 1);
    EXPECT_EQ(hand.cards[0].rank, 8);
    // The result tells whether anything was removed, so a second call for the same rank gives
    // false.
    EXPECT_FALSE(hand.RemoveAllCardsByRank(4, false));
}
