/*
 * Runs the solo and two-player deals of CardsManager on a clock driven by hand and checks what is
 * on the table at given moments. A deal starts inside the DealDeck call and goes on as frames
 * pass, so the tests set their tunables first, start the deal, step to a time and then look at
 * places, alphas, sorting orders and the recorded hook calls. Expected times are worked out from
 * the move and flip durations. Two short tests cover how partners are found in the scene and which
 * manager Instance points to.
 */
#include "cards_fixture.h"

#include <gtest/gtest.h>

using Suit = Card::Suit;
using cards_test::Table;

namespace {

struct DealTimes {
    float dealmoveSpeed;
    float cardsFliptime;
    double readyShotAt; // from the step list: 7 x 0.5d + 4d + 7 x 0.5f + f + 0.1
};

struct SoloDealTest : ::testing::TestWithParam<DealTimes> {};

// Deals a chosen hand instead of one drawn from the pack, so the expected order is fixed. These
// cards are not taken out of the pack, which keeps its own copies of them.
void dealSolo(Table& t, std::vector<std::pair<Suit, int>> cards) {
    CardDeck pack = CardDealer::BuildPack(), solo;
    for (auto [s, r] : cards)
        solo.Add(Card(s, r));
    t.cards->DealDeck_Solo(std::move(pack), std::move(solo));
}

// Both pairs arrive against suit order (spades before diamonds, hearts before diamonds), so
// sorting by rank alone would not reliably give the expected hand.
const std::vector<std::pair<Suit, int>> kUnsortedHand = {
    {Suit::Spades, 10}, {Suit::Hearts, 2}, {Suit::Diamonds, 10}, {Suit::Clubs, 13},
    {Suit::Hearts, 7},  {Suit::Clubs, 1},  {Suit::Diamonds, 7}};

} // namespace

TEST_P(SoloDealTest, SevenSortedCardsTheJokerAndTheFirstShotOnTime) {
    const DealTimes& c = GetParam();
    Table t;
    // Both durations must be in place before dealSolo, because the deal begins inside that call.
    t.cards->dealmoveSpeed = c.dealmoveSpeed;
    t.cards->cardsFliptime = c.cardsFliptime;
    dealSolo(t, kUnsortedHand);
    EXPECT_TRUE(t.middlePack->activeSelf());
    EXPECT_EQ(t.sounds->played.front(), "all@0.3");

    // Looks just before and just after the due time. Waits end on a 10 ms frame at or after their
    // deadline, so the shot may come slightly late; the 0.015 tolerance allows about one frame of
    // that.
    t.runUntil(c.readyShotAt - 0.03);
    EXPECT_EQ(t.match->readyShots, 0);
    EXPECT_EQ(t.match->soloLeft, 7) << "one count per dealt card";
    t.runUntil(c.readyShotAt + 0.03);
    ASSERT_EQ(t.match->readyShots, 1);
    EXPECT_NEAR(t.match->readyShotAt, c.readyShotAt, 0.015);
    EXPECT_EQ(t.match->soloHand, &t.cards->SoloDeck);
    EXPECT_EQ(t.match->jokerCard, t.cards->joker1);
    EXPECT_FALSE(t.middlePack->activeSelf());
    EXPECT_EQ(t.sounds->count("single"), 1);

    // Runs on past the first shot, so that the final places and alphas below are read once
    // movement has ended.
    t.runFor(2 * c.cardsFliptime + c.dealmoveSpeed);
    const CardDeck& hand = t.cards->SoloDeck;
    ASSERT_EQ(hand.Count(), 7);
    const std::vector<std::pair<int, Suit>> sorted = {
        {1, Suit::Clubs},     {2, Suit::Hearts},  {7, Suit::Diamonds}, {7, Suit::Hearts},
        {10, Suit::Diamonds}, {10, Suit::Spades}, {13, Suit::Clubs}};
    for (int k = 0; k < 7; ++k) {
        const Card& card = hand.cards[std::size_t(k)];
        SCOPED_TRACE(k);
        EXPECT_EQ(card.rank, sorted[std::size_t(k)].first);
        EXPECT_EQ(card.suit, sorted[std::size_t(k)].second);
        zb::Object& go = *card.cardObject;
        EXPECT_EQ(go.name(), card.ObjectName());
        EXPECT_EQ(go.tag(), "Ball" + std::to_string(card.rank));
        EXPECT_NEAR(go.position().x, t.cards->SoloTemp.x + t.cards->cardGap * float(k), 1e-4);
        EXPECT_NEAR(go.position().y, t.cards->SoloTemp.y, 1e-4);
        EXPECT_NEAR(go.position().z, -2, 1e-4);
        EXPECT_NEAR(cards_test::turn(go), 0, 1e-3);
        EXPECT_NEAR(cards_test::faceAlpha(go), 1, 1e-5);
        EXPECT_NEAR(cards_test::backAlpha(go), 0, 1e-5);
        // Face and back share one sorting order, counted from 1 along the sorted hand; which of
        // them is visible depends on their alphas alone.
        EXPECT_EQ(cards_test::faceOrder(go), k + 1);
        EXPECT_EQ(cards_test::backOrder(go), k + 1);
    }
    ASSERT_NE(t.cards->joker1, nullptr);
    zb::Vec3 joker = t.cards->joker1->position();
    EXPECT_NEAR(joker.x, t.cards->JokerTemp1.x, 1e-4);
    EXPECT_NEAR(joker.y, t.cards->JokerTemp1.y, 1e-4);
    // Child 0 is the face and child 1 the back, following the order in which the fixture builds
    // the joker template.
    EXPECT_EQ(t.cards->joker1->child(0)->getComponent<zb::SpriteRenderer>()->picture(), t.cards->JokerSprite);
    EXPECT_EQ(t.cards->joker1->child(1)->getComponent<zb::SpriteRenderer>()->picture(),
              t.cards->CardBackSprites[0]);
    // The joker is not listed in cardGOs, so the count stays at the seven hand cards.
    EXPECT_EQ(t.cards->cardGOs.size(), 7u);
}

// For the second row, d = 0.5 and f = 0.8 give 1.75 + 2 + 2.8 + 0.8 + 0.1 = 7.45 seconds.
INSTANTIATE_TEST_SUITE_P(Tunables, SoloDealTest,
                         ::testing::Values(DealTimes{1, 1, 12.1}, DealTimes{0.5f, 0.8f, 7.45},
                                           DealTimes{2, 0.5f, 17.35}));

TEST(SoloDealTest, CardsComeFromTheMiddleFaceDownAndTurnUpOneByOne) {
    Table t;
    // Must follow the Table, which resets GameManager, and precede the deal. The number is an
    // index into both the card back and the middle pack pictures.
    GameManager::Instance().cardBackNumber = 1;
    dealSolo(t, kUnsortedHand);
    // The first card is made within the deal call itself, before any frame has run.
    ASSERT_EQ(t.cards->cardGOs.size(), 1u) << "one card at a time";
    zb::Object& first = *t.cards->cardGOs[0];
    EXPECT_EQ(first.position(), zb::Vec3{}) << "made at the scene origin";
    EXPECT_NEAR(cards_test::turn(first), 90, 1e-3);
    EXPECT_EQ(cards_test::faceAlpha(first), 0);
    EXPECT_EQ(cards_test::backAlpha(first), 0);
    EXPECT_EQ(first.findChild("BackCard")->getComponent<zb::SpriteRenderer>()->picture(),
              t.cards->CardBackSprites[1]);
    EXPECT_EQ(t.middlePack->getComponent<zb::SpriteRenderer>()->picture(), t.cards->MiddleDeckSpirtes[1]);
    // Cards are made at 0, 0.5 and 1.0 s and so on, so just before one second there are two. The
    // seventh comes at 3.0 s.
    t.runUntil(0.95);
    EXPECT_EQ(t.cards->cardGOs.size(), 2u) << "the next card every half second";
    t.runUntil(1.02);
    EXPECT_NEAR(first.position().x, t.cards->SoloTemp.x, 1e-4);
    EXPECT_NEAR(first.position().y, t.cards->SoloTemp.y, 1e-4);
    EXPECT_NEAR(first.position().z, -2, 1e-4);
    EXPECT_NEAR(cards_test::turn(first), 0, 1e-3);
    EXPECT_NEAR(cards_test::backAlpha(first), 1, 1e-4);
    t.runUntil(3.45);
    EXPECT_EQ(t.cards->cardGOs.size(), 7u);
    // Face down until the flips start at 7.5 s; the third card starts its turn at 8.5 s.
    t.runUntil(7.45);
    for (auto* go : t.cards->cardGOs) {
        EXPECT_EQ(cards_test::faceAlpha(*go), 0);
    }
    // The first flip began at 7.5 s and is nearly done after 0.95 s, while the third has not
    // begun. One second after its start at 8.5 s, the third face must be fully visible.
    t.runUntil(8.45);
    zb::Object& third = *t.cards->SoloDeck.cards[2].cardObject;
    EXPECT_EQ(cards_test::faceAlpha(third), 0);
    EXPECT_GT(cards_test::faceAlpha(*t.cards->SoloDeck.cards[0].cardObject), 0.9f);
    t.runUntil(9.5);
    EXPECT_NEAR(cards_test::faceAlpha(third), 1, 1e-4);
}

// The hooks are not set on the manager, yet the match and sound components exist in the scene. The
// same count, shot and shuffle sound must arrive, which shows that the deal looked them up itself.
TEST(SoloDealTest, PartnersAreFoundInTheSceneWhenNotWired) {
    Table t(false);
    dealSolo(t, kUnsortedHand);
    t.runUntil(12.2);
    EXPECT_EQ(t.match->readyShots, 1);
    EXPECT_EQ(t.match->soloLeft, 7);
    EXPECT_EQ(t.sounds->count("all"), 1);
}

TEST(SoloDealTest, ALaterCardTableReplacesTheInstance) {
    Table t;
    EXPECT_EQ(CardsManager::Instance, t.cards);
    auto& second = t.engine.createObject("CardsManager2").addComponent<CardsManager>();
    EXPECT_EQ(CardsManager::Instance, &second);
}

// ---------------------------------------------------------------- two-player deal

TEST(TwoPlayerDealTest, AlternatesLeftAndRightAndNeverShowsTheRightFaces) {
    Table t;
    CardDeck pack = CardDealer::BuildPack(), left, right;
    CardDeck::PassCardsFromDeckToDeck(pack, left, 7);
    CardDeck::PassCardsFromDeckToDeck(pack, right, 7);
    // Keeps the dealt order, since the deal takes the deck over and sorts the hand.
    std::vector<Card> dealtRight = right.cards;
    t.cards->DealDeck_2V(std::move(pack), std::move(left), std::move(right));
    EXPECT_EQ(t.sounds->played.front(), "all@0.3");

    // Frames of 1/300 s, so the waits of a third of a second end on time.
    const float dt = 1.0f / 300;
    // Fourteen cards 0.1 s apart, seven steps of a third of a second and a final 0.5 s: 1.4 +
    // 2.333 + 0.5, about 4.23 s.
    const double ready = 14 * 0.1 + 7.0 / 3 + 0.5;
    std::vector<zb::Object*> rightObjects;
    bool firstLanded = false, lastLanded = false;
    while (t.now() < ready + 2) {
        t.engine.frame(dt);
        // Checked on every frame, up to two seconds past the first shot, so even a brief glimpse
        // of a right face fails. A card has no object until it is dealt, hence the null check.
        for (auto& c : t.cards->rightDeck.cards) {
            if (c.cardObject) {
                ASSERT_EQ(cards_test::faceAlpha(*c.cardObject), 0) << "at " << t.now();
            }
        }
        if (t.now() < ready - 0.01) {
            ASSERT_EQ(t.match->readyShots, 0) << "at " << t.now();
        }
        // The first card dealt lands at the left row's start after one move; the fourteenth, dealt 1.3 s
        // later, at the right row's last dealt place.
        if (!firstLanded && t.now() >= 1.0 + 0.01) {
            firstLanded = true;
            zb::Vec3 p = t.cards->cardGOs.front()->position();
            EXPECT_NEAR(p.x, t.cards->CardTemp1.x, 1e-4);
            EXPECT_NEAR(p.y, t.cards->CardTemp1.y, 1e-4);
            EXPECT_NEAR(p.z, -2, 1e-4);
        }
        if (!lastLanded && t.now() >= 2.3 + 0.01) {
            lastLanded = true;
            ASSERT_EQ(t.cards->cardGOs.size(), 14u);
            zb::Vec3 p = t.cards->cardGOs.back()->position();
            // Right cards lie at their dealt index plus half a gap; the seventh has index 6, which
            // gives 6.5.
            EXPECT_NEAR(p.x, t.cards->CardTemp2.x - 0.21f + t.cards->cardGap * 6.5f, 1e-4);
            EXPECT_NEAR(p.y, t.cards->CardTemp2.y, 1e-4);
        }
    }
    EXPECT_EQ(t.match->raised,
              (std::vector<char>{'L', 'R', 'L', 'R', 'L', 'R', 'L', 'R', 'L', 'R', 'L', 'R', 'L', 'R'}));
    EXPECT_EQ(t.match->left, 7);
    EXPECT_EQ(t.match->right, 7);
    ASSERT_EQ(t.match->readyShots, 1);
    EXPECT_NEAR(t.match->readyShotAt, ready, 0.01);
    EXPECT_EQ(t.match->leftHand, &t.cards->leftDeck);
    EXPECT_EQ(t.match->rightHand, &t.cards->rightDeck);
    EXPECT_EQ(t.match->leftJoker, t.cards->joker1);
    EXPECT_EQ(t.match->rightJoker, t.cards->joker2);
    EXPECT_EQ(t.sounds->count("single"), 2);

    ASSERT_EQ(t.cards->cardGOs.size(), 14u);
    for (std::size_t i = 0; i < 14; ++i) {
        // cardGOs keeps the order of dealing, so even positions belong to the left hand and odd
        // ones to the right.
        const CardDeck& side = i % 2 == 0 ? t.cards->leftDeck : t.cards->rightDeck;
        EXPECT_TRUE(std::any_of(side.cards.begin(), side.cards.end(),
                                [&](const Card& c) { return c.cardObject == t.cards->cardGOs[i]; }))
            << "card " << i << " went to the " << (i % 2 == 0 ? "left" : "right");
    }

    // Left: sorted, face up, laid out at the full gap. Right: face down, at their dealt places.
    const float gap = t.cards->cardGap;
    for (int k = 0; k < 7; ++k) {
        zb::Object& l = *t.cards->leftDeck.cards[std::size_t(k)].cardObject;
        EXPECT_NEAR(l.position().x, t.cards->CardTemp1.x + gap * float(k), 1e-4);
        EXPECT_NEAR(cards_test::faceAlpha(l), 1, 1e-4);
        EXPECT_NEAR(cards_test::backAlpha(l), 0, 1e-4);
        EXPECT_EQ(cards_test::faceOrder(l), k + 1);
        if (k > 0) {
            EXPECT_FALSE(t.cards->leftDeck.cards[std::size_t(k)] <
                         t.cards->leftDeck.cards[std::size_t(k) - 1]);
        }
    }
    // Here k is the dealt index, not the place in the sorted hand. The right deck is sorted but
    // its objects stay where they landed, so each dealt card is looked up by value before its
    // place is checked. The sorting orders run 1, 3, 5 up to 13.
    for (std::size_t k = 0; k < 7; ++k) {
        const Card& dealt = dealtRight[k];
        auto it = std::find(t.cards->rightDeck.cards.begin(), t.cards->rightDeck.cards.end(), dealt);
        ASSERT_NE(it, t.cards->rightDeck.cards.end());
        zb::Object& r = *it->cardObject;
        EXPECT_NEAR(r.position().x, t.cards->CardTemp2.x - 0.21f + gap * (float(k) + 0.5f), 1e-4);
        EXPECT_NEAR(r.position().y, t.cards->CardTemp2.y, 1e-4);
        EXPECT_NEAR(cards_test::backAlpha(r), 1, 1e-4);
        EXPECT_EQ(cards_test::faceOrder(r), int(2 * k + 1));
    }
    for (std::size_t k = 1; k < 7; ++k) {
        EXPECT_FALSE(t.cards->rightDeck.cards[k] < t.cards->rightDeck.cards[k - 1]) << "the hand is sorted";
    }
    EXPECT_NEAR(t.cards->joker1->position().x, t.cards->JokerTemp1.x, 1e-4);
    EXPECT_NEAR(t.cards->joker2->position().x, t.cards->JokerTemp2.x, 1e-4);
    EXPECT_FALSE(t.middlePack->activeSelf());
}
