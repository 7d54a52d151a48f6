/*
 * Checks a card as a value, then what is built from several of them: the sorted hand and the list
 * of ball ranks. Sorting compares ranks first and settles ties by suit. Tests that may load
 * pictures first call provideCardPictures, which answers Cards_Image paths with a tiny picture and
 * records each path it is asked for.
 */
#include "cards_fixture.h"
#include "game/card.h"
#include "game/destroy_ball.h"
#include "game/network_card.h"

#include <algorithm>
#include <gtest/gtest.h>

using Suit = Card::Suit;

// Only 11, 12 and 13 become letters; rank 1 stays the digit 1.
TEST(CardTest, TextForm) {
    const std::vector<std::pair<int, std::string>> table = {{1, "1"},  {2, "2"},  {9, "9"}, {10, "10"},
                                                            {11, "J"}, {12, "Q"}, {13, "K"}};
    for (const auto& [rank, text] : table) {
        EXPECT_EQ(Card(Suit::Hearts, rank).ToString(), text) << rank;
    }
}

TEST(CardTest, PicturePathsAndObjectNames) {
    cards_test::provideCardPictures();
    struct Case {
        Suit suit;
        int rank;
        const char* path;
        const char* name;
    };
    for (const Case& c : {Case{Suit::Diamonds, 1, "Cards_Image/1diamonds", "1Diamonds"},
                          Case{Suit::Spades, 12, "Cards_Image/12spades", "12Spades"},
                          Case{Suit::Clubs, 10, "Cards_Image/10clubs", "10Clubs"},
                          Case{Suit::Hearts, 13, "Cards_Image/13hearts", "13Hearts"}}) {
        Card card(c.suit, c.rank);
        EXPECT_EQ(card.PicturePath(), c.path);
        EXPECT_EQ(card.ObjectName(), c.name);
        EXPECT_FALSE(card.sprite) << "a card not yet shown holds no pixels";
        EXPECT_TRUE(card.FacePicture()) << "the face picture is loaded by its path";
        // FacePicture was called just above, so the newest recorded path must be this card's.
        EXPECT_EQ(cards_test::requestedPictures().back(), c.path);
    }
}

TEST(CardTest, HandOrderIsRankThenSuit) {
    struct Case {
        std::vector<Card> hand;
        std::vector<std::pair<int, Suit>> sorted;
    };
    const std::vector<Case> table = {
        {{Card(Suit::Spades, 10), Card(Suit::Hearts, 2), Card(Suit::Diamonds, 10)},
         {{2, Suit::Hearts}, {10, Suit::Diamonds}, {10, Suit::Spades}}},
        {{Card(Suit::Spades, 1), Card(Suit::Clubs, 1), Card(Suit::Hearts, 1), Card(Suit::Diamonds, 1)},
         {{1, Suit::Diamonds}, {1, Suit::Clubs}, {1, Suit::Hearts}, {1, Suit::Spades}}},
        {{Card(Suit::Diamonds, 13), Card(Suit::Spades, 12), Card(Suit::Clubs, 11)},
         {{11, Suit::Clubs}, {12, Suit::Spades}, {13, Suit::Diamonds}}},
    };
    for (const auto& c : table) {
        CardDeck deck;
        // Assigned directly instead of through Add, so Sort receives the cards in exactly the
        // order written in the table.
        deck.cards = c.hand;
        deck.Sort();
        ASSERT_EQ(deck.Count(), int(c.sorted.size()));
        for (std::size_t i = 0; i < c.sorted.size(); ++i) {
            EXPECT_EQ(deck.cards[i].rank, c.sorted[i].first);
            EXPECT_EQ(deck.cards[i].suit, c.sorted[i].second);
        }
    }
    // A strict order never puts a card before an equal one; standard sorting algorithms depend on
    // that.
    EXPECT_FALSE(Card(Suit::Clubs, 5) < Card(Suit::Clubs, 5));
    EXPECT_TRUE(Card(Suit::Clubs, 5) == Card(Suit::Clubs, 5));
    EXPECT_FALSE(Card(Suit::Clubs, 5) == Card(Suit::Hearts, 5));
}

// These numbers rise in the same order as the tie-break in a sorted hand: diamonds, clubs, hearts,
// spades.
TEST(CardTest, SuitValuesAndNames) {
    EXPECT_EQ(static_cast<int>(Suit::Diamonds), 0);
    EXPECT_EQ(static_cast<int>(Suit::Clubs), 1);
    EXPECT_EQ(static_cast<int>(Suit::Hearts), 2);
    EXPECT_EQ(static_cast<int>(Suit::Spades), 3);
    EXPECT_EQ(SuitName(Suit::Clubs), "Clubs");
}

TEST(CardTest, BallListIsSortedWithDuplicatesKept) {
    cards_test::provideCardPictures();
    CardDeck hand;
    for (auto [suit, rank] : std::vector<std::pair<Suit, int>>{
             {Suit::Spades, 9}, {Suit::Hearts, 5}, {Suit::Clubs, 13}, {Suit::Diamonds, 5}, {Suit::Clubs, 1}})
        hand.Add(Card(suit, rank));
    // The list is as long as the hand: five cards, two of them fives, give five entries. An empty
    // hand gives an empty list.
    auto balls = CardsManager::GenerateBallsNumberFromDeck(hand);
    std::vector<int> ranks;
    for (auto b : balls)
        ranks.push_back(b.rank);
    EXPECT_EQ(ranks, (std::vector<int>{1, 5, 5, 9, 13}));
    EXPECT_TRUE(CardsManager::GenerateBallsNumberFromDeck(CardDeck{}).empty());
}
