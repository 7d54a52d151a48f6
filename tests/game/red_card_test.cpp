/*
 * Follows a struck red card from the pack into a hand, on a simulated solo or two-player table,
 * then checks how hands are spaced and how a joker is taken back. The red card tests run the table
 * past its deal, note the hand's edges and the time, strike, and then step the clock to just
 * before and just after each expected change. The hand and the match's counter are separate state
 * that change at different moments: in solo the card is in the hand before it is counted. The
 * layout tests matter to both modes, because landed cards end up in rows spaced by the same rules.
 */
#include "cards_fixture.h"

#include <gtest/gtest.h>

using Suit = Card::Suit;
using cards_test::Table;

namespace {

CardDeck oneCard(Suit s, int rank) {
    CardDeck d;
    d.Add(Card(s, rank));
    return d;
}

using Hand = std::vector<std::pair<Suit, int>>;

// Seven cards of seven ranks, none of them 5 (the red card the tests strike).
const Hand kSevenRanks = {{Suit::Clubs, 2},  {Suit::Hearts, 4},  {Suit::Clubs, 6},    {Suit::Spades, 8},
                          {Suit::Clubs, 10}, {Suit::Hearts, 11}, {Suit::Diamonds, 12}};

// A solo table after its deal, with the given ranks struck from the hand.
void soloTableAfterDeal(Table& t, const Hand& hand) {
    GameManager::Instance().Solo = true;
    // The hand's cards are added as new cards and not taken out of the pack, so the pack still
    // holds its own copies of them.
    CardDeck pack = CardDealer::BuildPack(), solo;
    for (auto [s, r] : hand)
        solo.Add(Card(s, r));
    t.cards->DealDeck_Solo(std::move(pack), std::move(solo));
    // The deal's own length plus three seconds, so that positions read by a test come from a hand
    // at rest.
    t.runFor(t.cards->SoloDealSeconds() + 3);
}

// Unlike the solo helper, this one passes both hands out of the pack itself, seven cards each, so
// which cards they hold follows from the pack's order.
void twoPlayerTableAfterDeal(Table& t) {
    CardDeck pack = CardDealer::BuildPack(), left, right;
    CardDeck::PassCardsFromDeckToDeck(pack, left, 7);
    CardDeck::PassCardsFromDeckToDeck(pack, right, 7);
    t.cards->DealDeck_2V(std::move(pack), std::move(left), std::move(right));
    t.runFor(t.cards->TwoPlayerDealSeconds() + 2);
}

// Returns the first match from the front, so of two equal cards, such as the two nines of clubs in
// one hand below, the second is not found. Null means the hand has no such card, and a caller has
// to check that before using the pointer.
zb::Object* objectOf(const CardDeck& hand, Suit s, int rank) {
    for (auto& c : hand.cards)
        if (c.suit == s && c.rank == rank)
            return c.cardObject;
    return nullptr;
}

} // namespace

TEST(SoloRedCardTest, LandsBesideTheHandThenJoinsItSorted) {
    Table t;
    soloTableAfterDeal(t, kSevenRanks);
    // Read before the strike: the new card joins the deck at once, so a later reading could
    // include it.
    const float highest = t.cards->SoloDeck.GetHighestPostX();
    const double start = t.now();
    t.cards->SolFaultDeck(oneCard(Suit::Hearts, 5));
    // The strike stores the right edge of the old hand, its x and its layer. Seven cards lie on
    // layers 1 to 7, so the newcomer is drawn on layer 8.
    EXPECT_FLOAT_EQ(t.cards->RightHX, highest);
    EXPECT_EQ(t.cards->RightHL, 7);
    EXPECT_TRUE(t.middlePack->activeSelf());
    EXPECT_EQ(t.sounds->played.back(), "single@0");
    zb::Object* red = objectOf(t.cards->SoloDeck, Suit::Hearts, 5);
    ASSERT_NE(red, nullptr) << "joins the hand at once";
    EXPECT_EQ(cards_test::faceOrder(*red), 8);

    // 0.85 s and 0.92 s enclose the step at 0.9 s, when the counter goes from 7 to 8 and the
    // middle pack is hidden. Until then the face is fully transparent.
    t.runUntil(start + 0.85);
    EXPECT_EQ(cards_test::faceAlpha(*red), 0);
    EXPECT_EQ(t.match->soloLeft, 7);
    EXPECT_TRUE(t.middlePack->activeSelf());
    t.runUntil(start + 0.92);
    EXPECT_EQ(t.match->soloLeft, 8) << "counted after 0.9 s, when it starts turning up";
    EXPECT_FALSE(t.middlePack->activeSelf());
    // By now the card has landed one gap to the right of the old last card, while the hand is not
    // yet sorted.
    t.runUntil(start + 1.02);
    EXPECT_NEAR(red->position().x, highest + t.cards->cardGap, 1e-4);
    EXPECT_NEAR(red->position().y, t.cards->SoloTemp.y, 1e-4);
    EXPECT_NEAR(red->position().z, -2, 1e-4);
    EXPECT_NEAR(cards_test::turn(*red), 0, 1e-3);

    // The 0.9 s wait, 1 s of turning up, 0.5 s for the row to slide into place and a small margin:
    // 2.45 s.
    t.runUntil(start + 0.9 + 1 + 0.5 + 0.05);
    EXPECT_NEAR(cards_test::faceAlpha(*red), 1, 1e-4);
    // Must stop the test on failure, since the loop below indexes eight cards.
    ASSERT_EQ(t.cards->SoloDeck.Count(), 8);
    for (int k = 0; k < 8; ++k) {
        zb::Object& go = *t.cards->SoloDeck.cards[std::size_t(k)].cardObject;
        // The solo row keeps the full gap with eight cards, where HandSpacing would take 0.1 off
        // it.
        EXPECT_NEAR(go.position().x, t.cards->SoloTemp.x + t.cards->cardGap * float(k), 1e-4) << k;
        EXPECT_EQ(cards_test::faceOrder(go), k + 1);
    }
    // The ranks now run 2, 4, 5, 6, 8, 10, 11, 12, so the five sits at index 2.
    EXPECT_EQ(t.cards->SoloDeck.cards[2].cardObject, red) << "sorted into third place";
}

TEST(SoloRedCardTest, AnEmptiedHandGetsItAtTheRowStartPlusOneGap) {
    Table t;
    // Seven cards of just two ranks, three threes and four nines, so that two strikes empty the
    // hand.
    soloTableAfterDeal(t, {{Suit::Clubs, 3},
                           {Suit::Hearts, 3},
                           {Suit::Clubs, 9},
                           {Suit::Spades, 9},
                           {Suit::Clubs, 9},
                           {Suit::Hearts, 3},
                           {Suit::Diamonds, 9}});
    // SoloDestroyRank returns whether the hand is now empty. The test has to store that in the
    // flag itself, and the first strike leaves four nines, so it is still false.
    t.cards->leftDeckEmpty = t.cards->SoloDestroyRank(3);
    EXPECT_FALSE(t.cards->leftDeckEmpty);
    t.cards->leftDeckEmpty = t.cards->SoloDestroyRank(9);
    ASSERT_TRUE(t.cards->leftDeckEmpty);
    t.runFor(1);
    const double start = t.now();
    t.cards->SolFaultDeck(oneCard(Suit::Spades, 1));
    zb::Object* red = objectOf(t.cards->SoloDeck, Suit::Spades, 1);
    ASSERT_NE(red, nullptr);
    t.runUntil(start + 1.02);
    // With no last card to measure from, the landing place is counted from the start of the row,
    // and the layer starts again at 1.
    EXPECT_NEAR(red->position().x, t.cards->SoloTemp.x + t.cards->cardGap, 1e-4);
    EXPECT_NEAR(red->position().y, t.cards->SoloTemp.y, 1e-4);
    EXPECT_EQ(cards_test::faceOrder(*red), 1);
    t.runFor(3);
    EXPECT_NEAR(red->position().x, t.cards->SoloTemp.x, 1e-4) << "then laid out as the hand's only card";
}

TEST(SoloRedCardTest, ACardStruckBeforeItTurnsUpIsLeftAlone) {
    Table t;
    soloTableAfterDeal(t, kSevenRanks);
    t.cards->SolFaultDeck(oneCard(Suit::Hearts, 5));
    // Half a second is before the 0.9 s step, so the card is in the hand but neither counted nor
    // turned up.
    t.runFor(0.5);
    // No other card of the hand is a five, so this removes just the red card. It returns false
    // because seven cards remain.
    EXPECT_FALSE(t.cards->SoloDestroyRank(5));
    // Long enough for the steps still pending from the strike to have come due; none of them may
    // bring the card back.
    t.runFor(4);
    EXPECT_EQ(t.cards->SoloDeck.Count(), 7);
    EXPECT_FALSE(t.cards->SoloDeck.Contian(5));
}

struct TwoPlayerRedCardCase {
    const char* name;
    // Whether the local player shot. Their hand is leftDeck in the row at CardTemp1; the
    // opponent's is rightDeck at CardTemp2.
    bool local;
    // Strikes all ranks of that hand first, so that the card has no neighbour to land beside.
    bool handEmptied;
};

struct TwoPlayerRedCardTest : ::testing::TestWithParam<TwoPlayerRedCardCase> {};

TEST_P(TwoPlayerRedCardTest, LandsBesideTheShootersHandThenTheTurnChanges) {
    const auto& c = GetParam();
    Table t;
    twoPlayerTableAfterDeal(t);
    CardDeck& hand = c.local ? t.cards->leftDeck : t.cards->rightDeck;
    const zb::Vec3 row = c.local ? t.cards->CardTemp1 : t.cards->CardTemp2;
    if (c.handEmptied) {
        // Each call overwrites the flag with its own answer, so what remains is the answer after
        // the last rank.
        for (int rank : hand.GetListNumber())
            (c.local ? t.cards->leftDeckEmpty : t.cards->rightDeckEmpty) =
                c.local ? t.cards->LeftDestroyRank(rank) : t.cards->RightDestroyRank(rank);
        ASSERT_TRUE(c.local ? t.cards->leftDeckEmpty : t.cards->rightDeckEmpty);
        t.runFor(1);
    }
    // The two hands grow in opposite directions: the local player's card lands left of the lowest
    // card, the opponent's right of the highest. Both edges are read before the strike moves
    // anything.
    const float lowest = t.cards->leftDeck.GetLowestPostX();
    const float highest = t.cards->rightDeck.GetHighestPostX();
    const int highestLayer = t.cards->rightDeck.GetHighestLayer();
    const int countedBefore = c.local ? t.match->left : t.match->right;
    // FaultDeck2V is given just the card, so the side it goes to is chosen here, before the call.
    t.turnHooks->local = c.local;
    const int heldBefore = hand.Count();
    const double start = t.now();
    t.cards->FaultDeck2V(oneCard(Suit::Spades, 13));
    EXPECT_TRUE(t.middlePack->activeSelf());
    EXPECT_EQ(hand.Count(), heldBefore) << "joins the hand only when it has landed";
    // The card is not in the hand yet, so objectOf could not find it; its object is the newest one
    // in the list.
    zb::Object* red = t.cards->cardGOs.back();

    const float gap = t.cards->cardGap;
    // An emptied hand gets the card one gap right of its row's start on both sides, even for the
    // local player, whose card otherwise lands to the left.
    float expectedX = c.handEmptied ? row.x + gap : c.local ? lowest - gap : highest + gap;
    t.runUntil(start + 1.05);
    EXPECT_NEAR(red->position().x, expectedX, 1e-4);
    EXPECT_NEAR(red->position().y, row.y, 1e-4);
    EXPECT_NEAR(red->position().z, -2, 1e-4);
    EXPECT_NEAR(cards_test::backAlpha(*red), 1, 1e-4);
    // The local player's card is drawn on layer 12 whether or not the hand was emptied. The
    // opponent's goes one above the highest layer, or on 1 when there is none.
    const int expectedOrder = c.local ? 12 : c.handEmptied ? 1 : highestLayer + 1;
    EXPECT_EQ(cards_test::faceOrder(*red), expectedOrder);
    // The flag is cleared by the landing, while the hand itself still holds no card until 1.5 s.
    if (c.handEmptied) {
        EXPECT_FALSE(c.local ? t.cards->leftDeckEmpty : t.cards->rightDeckEmpty)
            << "the empty flag is cleared";
    }

    // 1.45 s and 1.55 s enclose the moment the card joins the hand, is counted and the pack is
    // hidden.
    t.runUntil(start + 1.45);
    EXPECT_EQ(t.turnHooks->turnChanges, 0);
    EXPECT_EQ(hand.Count(), heldBefore);
    EXPECT_TRUE(t.middlePack->activeSelf());
    t.runUntil(start + 1.55);
    EXPECT_FALSE(t.middlePack->activeSelf());
    EXPECT_EQ(hand.Count(), heldBefore + 1);
    EXPECT_EQ(c.local ? t.match->left : t.match->right, countedBefore + 1);
    const double turnAt = c.local ? 1.5 + 1 : 1.5; // the local player's card turns up first
    if (!c.local) {
        EXPECT_EQ(t.turnHooks->turnChanges, 1);
    } else {
        EXPECT_EQ(t.turnHooks->turnChanges, 0);
        t.runUntil(start + turnAt + 0.05);
        EXPECT_EQ(t.turnHooks->turnChanges, 1);
    }
    // The steps above only place the change within a tenth of a second; the time noted by the hook
    // narrows that to 15 ms.
    EXPECT_NEAR(t.turnHooks->turnChangedAt - start, turnAt, 0.015);

    t.runFor(1);
    EXPECT_NEAR(cards_test::faceAlpha(*red), c.local ? 1 : 0, 1e-4) << "only the player's own cards show";
    // The spacing follows the match's counter and not hand.Count(), so the expected row is
    // computed from the counter too.
    const float s = CardsManager::HandSpacing(c.local ? t.match->left : t.match->right, gap);
    for (int k = 0; k < hand.Count(); ++k) {
        zb::Object& go = *hand.cards[std::size_t(k)].cardObject;
        EXPECT_NEAR(go.position().x, row.x + s * float(k), 1e-4) << k;
        if (c.local) {
            EXPECT_EQ(cards_test::faceOrder(go), k + 1);
        }
        EXPECT_EQ(cards_test::backOrder(go), k + 1);
    }
    EXPECT_EQ(hand.cards.back().cardObject, red) << "the king of spades sorts last";
    for (auto& card : t.cards->rightDeck.cards) {
        EXPECT_EQ(cards_test::faceAlpha(*card.cardObject), 0);
    }
}

// Both sides, each with a full and an emptied hand. The names become part of the test names, which
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Sides, TwoPlayerRedCardTest,
                         ::testing::Values(TwoPlayerRedCardCase{"LocalPlayer", true, false},
                                           TwoPlayerRedCardCase{"Opponent", false, false},
                                           TwoPlayerRedCardCase{"LocalPlayerEmptied", true, true},
                                           TwoPlayerRedCardCase{"OpponentEmptied", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- layouts

TEST(HandLayoutTest, SpacingFollowsTheCardsLeftCounter) {
    const float g = 0.6f;
    // Up to six cards keep the full gap, the 7th, 8th and 9th each take 0.05 off, and the spacing
    // then holds until 11. With a gap of 0.6 that is 0.55, 0.5 and 0.45. From 12 it is the full
    // gap again.
    const std::vector<std::pair<int, float>> table = {
        {0, g},         {1, g},          {6, g},          {7, g - 0.05f}, {8, g - 0.1f},
        {9, g - 0.15f}, {10, g - 0.15f}, {11, g - 0.15f}, {12, g},        {13, g}};
    for (auto [counter, spacing] : table) {
        EXPECT_FLOAT_EQ(CardsManager::HandSpacing(counter, g), spacing) << counter;
    }
}

TEST(HandLayoutTest, TwoPlayerHandsAreLaidOutByTheirCounter) {
    // The hand holds six cards in each case while the counter differs, which shows that the
    // counter sets the spacing: counter 8 gives gap minus 0.1 even for six cards.
    struct Case {
        bool right;
        int counter;
        float spacingFromGap; // spacing minus cardGap
    };
    for (const Case& c : {Case{false, 8, -0.1f}, Case{false, 6, 0}, Case{false, 12, 0},
                          Case{false, 7, -0.05f}, Case{true, 10, -0.15f}, Case{true, 5, 0}}) {
        Table t;
        CardsManager& cards = *t.cards;
        CardDeck& hand = c.right ? cards.rightDeck : cards.leftDeck;
        for (int rank = 1; rank <= 6; ++rank)
            hand.Add(cards_test::cardWithObject(cards, Suit::Hearts, rank, {0, 0, -2 + 0.1f * float(rank)}));
        (c.right ? t.match->right : t.match->left) = c.counter;
        c.right ? cards.RightCardsBackToTheirPlaces() : cards.LeftCardsBackToTheirPlaces();
        t.runFor(0.45);
        // The last card has to be off its place at 0.45 s and on it at 0.55 s, which pins the
        // slide to about half a second.
        EXPECT_GT(std::abs(hand.cards[5].cardObject->position().x -
                           ((c.right ? cards.CardTemp2.x : cards.CardTemp1.x) +
                            5 * (cards.cardGap + c.spacingFromGap))),
                  1e-3)
            << "still moving";
        t.runFor(0.1);
        const zb::Vec3 row = c.right ? cards.CardTemp2 : cards.CardTemp1;
        for (int k = 0; k < 6; ++k) {
            zb::Object& go = *hand.cards[std::size_t(k)].cardObject;
            SCOPED_TRACE(testing::Message()
                         << "right " << c.right << " counter " << c.counter << " card " << k);
            EXPECT_NEAR(go.position().x, row.x + (cards.cardGap + c.spacingFromGap) * float(k), 1e-4);
            EXPECT_NEAR(go.position().y, row.y, 1e-4);
            // Rank k + 1 was created at this depth, so the slide may change x and y but not z.
            EXPECT_NEAR(go.position().z, -2 + 0.1f * float(k + 1), 1e-4) << "depth kept";
            if (c.right) {
                EXPECT_EQ(cards_test::backOrder(go), k + 1);
            }
        }
    }
}

TEST(HandLayoutTest, TheRecommendedGapKeepsEveryHandOfUpToElevenCountedCardsApart) {
    const float gap = CardsManager::kRecommendedCardGap;
    for (int counter = 1; counter <= 11; ++counter) {
        const float s = CardsManager::HandSpacing(counter, gap);
        // The small allowance is for float rounding when the spacing equals the card's width.
        EXPECT_GE(s, CardsManager::kCardSize.x - 1e-6f) << counter << " counted cards overlap";
    }
    // Nine cards take 0.15 off the gap, so a gap of 0.1 gives -0.05 and each card would lie left
    // of the one before.
    EXPECT_LT(CardsManager::HandSpacing(9, 0.1f), 0)
        << "the construction default lays such hands out backwards";
}

// ---------------------------------------------------------------- joker revokes

TEST(JokerRevokeTest, SoloJokerGoesBackToThePackThenTheCongratulation) {
    // Three stages are checked from the call on: a wait of 0.25 s, about a second of moving and
    // turning to the pack, and the congratulation at 2.75 s, by when joker and pack are both
    // hidden.
    Table t;
    soloTableAfterDeal(t, kSevenRanks);
    zb::Object* joker = t.cards->joker1;
    ASSERT_NE(joker, nullptr);
    joker->setEulerAngles({0, 180, 0}); // face up
    const double start = t.now();
    t.cards->SoloJokerRevoke();
    EXPECT_TRUE(t.middlePack->activeSelf());
    t.runUntil(start + 0.24);
    EXPECT_NEAR(joker->position().x, t.cards->JokerTemp1.x, 1e-4) << "waits a quarter second";
    t.runUntil(start + 0.25 + 1.05);
    EXPECT_NEAR(joker->position().x, t.middlePack->position().x, 1e-4);
    EXPECT_NEAR(joker->position().y, t.middlePack->position().y, 1e-4);
    EXPECT_NEAR(joker->eulerAngles().y, 0, 1e-3);
    EXPECT_NEAR(joker->child(0)->getComponent<zb::SpriteRenderer>()->alpha(), 1, 1e-4);
    t.runUntil(start + 2.73);
    EXPECT_EQ(t.match->congratulations, 0);
    EXPECT_TRUE(joker->activeSelf());
    t.runUntil(start + 2.77);
    EXPECT_EQ(t.match->congratulations, 1);
    EXPECT_NEAR(t.match->congratulatedAt - start, 2.75, 0.015);
    EXPECT_FALSE(joker->activeSelf());
    EXPECT_FALSE(t.middlePack->activeSelf());
}

TEST(JokerRevokeTest, TwoPlayerRevokeStampsTheResultAfterItsWaits) {
    for (bool win : {true, false}) {
        Table t;
        const double start = t.now();
        // There is no joker object here, and the stamp still has to come at the same 2.75 s.
        t.cards->V2JokerRevoke(nullptr, win);
        t.runUntil(start + 2.73);
        EXPECT_TRUE(t.match->stamps.empty());
        t.runUntil(start + 2.77);
        // Comparing the whole list checks the value and also that there was exactly one stamp.
        EXPECT_EQ(t.match->stamps, std::vector<bool>{win});
        EXPECT_NEAR(t.match->stampedAt - start, 2.75, 0.015);
    }
}
