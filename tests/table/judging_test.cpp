// Judging a finished shot from its recorded facts, as a table of cases: which foul message it gets, whether
// it is a fault, the red card and the foul picture that follow; and the turn flow of the two-player table.
#include "game/card_deck.h"
#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "game/static_string.h"
#include "match/game_controller.h"
#include "match/joker_flip.h"
#include "match/red_cards.h"
#include "platform/core/object.h"
#include "platform/physics/sphere_collider.h"
#include "table/cue_controller.h"
#include "table/lock_z_position.h"
#include "table/shot_controller.h"
#include "tests/table/table_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct Facts {
    bool opening = false;       // no shot of the match judged yet
    bool firstTouched = true;   // the cue ball hit an object ball
    int band = 1;               // cushion contacts after it (and pots)
    bool cushionBefore = false; // an object ball reached a cushion (BallTouchBeforeStrike)
    bool validPot = false;
    bool jokerTouched = false;
    bool jokerDropped = false;
    std::string message;  // a foul message the contacts or pots already set
    bool cueDrop = false; // the cue ball was potted
};

struct Case {
    const char* name;
    Facts facts;
    std::string expected; // the shot's foul message
    bool fault;
};

void record(GameController& g, const Facts& f) {
    g.BallsStriked = !f.opening;
    g.FirstBallTouched = f.firstTouched;
    g.BallTouchedBand = f.band;
    g.BallTouchBeforeStrike =
        f.cushionBefore ? std::vector<std::string>{"Ball3"} : std::vector<std::string>{};
    g.ValidPot = f.validPot;
    g.isJokerTouched = f.jokerTouched;
    g.isJokeerDropped = f.jokerDropped;
    g.FaultMessage = f.message;
    g.WasFault = !f.message.empty();
    if (f.cueDrop) {
        g.PickUpMessage = StaticString::potedCueBall;
        g.FaultMessage = StaticString::potedCueBall;
        g.WasFault = true;
    }
}

const std::string kNone;
const std::string& kInvalid = StaticString::invalidStrike;
const std::string& kMissed = StaticString::faultCueBallDidntStrike;
const std::string& kNoContact = StaticString::invalidShotNoBandContact;
const std::string& kJokerFail = StaticString::noJkPoted;
const std::string& kNoJoker = StaticString::noLicsense;
const std::string& kCueDrop = StaticString::potedCueBall;
const std::string& kWrong = StaticString::wrongNumber;

const Case kCases[] = {
    {"OpeningPotsNothingAndNoCushion", {.opening = true, .band = 0}, kInvalid, true},
    {"OpeningMissesEverything", {.opening = true, .firstTouched = false, .band = 0}, kInvalid, true},
    {"OpeningCueBallPotted", {.opening = true, .firstTouched = false, .cueDrop = true}, kCueDrop, true},
    {"OpeningObjectBallReachedCushion", {.opening = true, .band = 2, .cushionBefore = true}, kNone, true},
    {"OpeningLegalPot", {.opening = true, .band = 1, .validPot = true}, kNone, false},
    {"LaterMissesEverything", {.firstTouched = false, .band = 0}, kMissed, true},
    {"LaterMissesAfterCueDrop", {.firstTouched = false, .band = 1, .cueDrop = true}, kCueDrop, true},
    {"LaterContactWithoutCushion", {.band = 0}, kNoContact, true},
    {"LaterContactAndCushionPotsNothing", {.band = 3}, kNone, true},
    {"LaterLegalPot", {.band = 2, .validPot = true}, kNone, false},
    {"LaterWrongNumber", {.band = 2, .message = StaticString::wrongNumber}, kWrong, true},
    {"LaterWrongNumberWithLegalPot",
     {.band = 2, .validPot = true, .message = StaticString::wrongNumber},
     kWrong,
     true},
    {"JokerFirstNotPotted", {.band = 2, .jokerTouched = true}, kJokerFail, true},
    {"JokerFirstNotPottedOverridesCueDrop",
     {.band = 2, .jokerTouched = true, .cueDrop = true},
     kJokerFail,
     true},
    {"JokerFirstNotPottedKeepsNoJoker",
     {.band = 2, .jokerTouched = true, .message = StaticString::noLicsense},
     kNoJoker,
     true},
    {"JokerFirstAndPotted",
     {.band = 2, .validPot = true, .jokerTouched = true, .jokerDropped = true},
     kNone,
     false},
    {"JokerPottedWithoutRight",
     {.band = 2, .jokerDropped = true, .message = StaticString::noLicsense},
     kNoJoker,
     true},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SoloJudging : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(SoloJudging, MessageFaultRedCardAndPicture) {
    const Case& c = GetParam();
    TableFixture t(true, 11);
    ASSERT_TRUE(t.waitReady());
    GameController& g = t.game();
    // The player holds the joker right, so a lost right shows.
    auto* joker = g.JokerCard->getComponent<JokerFlip>();
    g.P1firstBallPot = true;
    joker->Face = true;
    g.UpdateLeftCount(false);
    int leftBefore = g.CardsLeftCount;
    int pictureBefore = t.redCards().shownPicture;

    record(g, c.facts);
    t.controller().CheckLogic();

    EXPECT_EQ(g.lastJudged.message, c.expected);
    EXPECT_EQ(g.lastJudged.fault, c.fault);
    EXPECT_TRUE(g.BallsStriked);
    // The opening-shot rule applies only while nothing has been potted legally or reached a cushion.
    EXPECT_EQ(g.lastJudged.openingShot, c.facts.opening && !c.facts.validPot && !c.facts.cushionBefore);
    // A red card exactly for a shot with a message; a plain fault costs nothing.
    EXPECT_EQ(g.RedCardCount, c.expected.empty() ? 0 : 1);
    EXPECT_EQ(t.redCards().presentations, c.expected.empty() ? 0 : 1);
    int picture = RedCards::FoulPictureIndex(c.expected);
    EXPECT_EQ(t.redCards().shownPicture, picture >= 0 ? picture : pictureBefore);
    // "JOKER FAIL" takes the joker right away and turns the card face down.
    bool lost = c.expected == kJokerFail;
    EXPECT_EQ(g.P1firstBallPot, !lost);
    EXPECT_EQ(joker->Face, !lost);
    EXPECT_EQ(g.CardsLeftCount, leftBefore - (lost ? 1 : 0));
    // The same player shoots again; the facts are fresh for that shot.
    EXPECT_TRUE(t.waitReady(10));
    EXPECT_TRUE(g.FaultMessage.empty());
    EXPECT_FALSE(g.WasFault);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoloJudging, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoloJudging, InvalidStrikeOnlyOnTheFirstJudgedShot) {
    TableFixture t(true, 12);
    ASSERT_TRUE(t.waitReady());
    GameController& g = t.game();
    record(g, {.opening = true, .firstTouched = false, .band = 0});
    t.controller().CheckLogic();
    EXPECT_EQ(g.lastJudged.message, kInvalid);
    ASSERT_TRUE(t.waitReady(10));
    // The very same facts a shot later: the ordinary checks apply.
    record(g, {.opening = false, .firstTouched = false, .band = 0});
    g.BallsStriked = true;
    t.controller().CheckLogic();
    EXPECT_EQ(g.lastJudged.message, kMissed);
    EXPECT_EQ(g.RedCardCount, 2);
}

namespace {

// A rank both hands hold, and one only the opponent holds (seeds are searched for them).
struct Hands {
    int both = 0, rightOnly = 0, leftOnly = 0;
};

Hands handsOf(const GameController& g) {
    Hands h;
    auto left = g.LeftDeck->GetListNumber(), right = g.RightDeck->GetListNumber();
    auto in = [](const std::vector<int>& v, int r) { return std::find(v.begin(), v.end(), r) != v.end(); };
    for (int r = 1; r <= 13; ++r) {
        if (in(left, r) && in(right, r) && !h.both)
            h.both = r;
        if (!in(left, r) && in(right, r) && !h.rightOnly)
            h.rightOnly = r;
        if (in(left, r) && !in(right, r) && !h.leftOnly)
            h.leftOnly = r;
    }
    return h;
}

void pot(TableFixture& t, int n) {
    auto* pocket = t.engine.find("Pocket0")->getComponent<zb::SphereCollider>();
    t.ball(n).getComponent<LockZPosition>()->onTriggerEnter(*pocket);
}

} // namespace

TEST(TwoPlayerJudging, LegalPotKeepsTheTurnAndPottingNothingPassesItWithoutRedCard) {
    TableFixture t(false, 21);
    ASSERT_TRUE(t.waitReady());
    auto& c = static_cast<CueController&>(t.controller());
    GameController& g = t.game();
    ASSERT_TRUE(c.isLocalPlayer);
    record(g, {.band = 2, .validPot = true});
    c.CheckLogic();
    EXPECT_TRUE(c.isLocalPlayer) << "a legal pot keeps the table";
    record(g, {.band = 2});
    c.CheckLogic();
    EXPECT_TRUE(g.lastJudged.fault);
    EXPECT_FALSE(c.isLocalPlayer) << "a shot that pots nothing passes the turn";
    EXPECT_EQ(g.L_RedCardCount, 0);
    EXPECT_EQ(g.R_RedCardCount, 0);
    // The opponent's foul with a message: red card for the opponent, the turn comes back after its card.
    record(g, {.firstTouched = false, .band = 0});
    c.CheckLogic();
    EXPECT_EQ(g.lastJudged.message, kMissed);
    EXPECT_EQ(g.R_RedCardCount, 1);
    EXPECT_FALSE(c.isLocalPlayer) << "the turn waits for the extra card";
    EXPECT_TRUE(t.runUntil([&] { return c.isLocalPlayer; }, 15));
    EXPECT_EQ(g.RightDeck->Count(), 8);
}

TEST(TwoPlayerJudging, PotOfSharedRankIsEnteredForBothAndStruckAtEachOwnersTurn) {
    Hands h;
    std::uint64_t seed = 30;
    std::unique_ptr<TableFixture> t;
    for (; seed < 60; ++seed) {
        t = std::make_unique<TableFixture>(false, seed);
        ASSERT_TRUE(t->waitReady());
        h = handsOf(t->game());
        if (h.both && h.rightOnly)
            break;
    }
    ASSERT_TRUE(h.both && h.rightOnly) << "no seed with a shared rank";
    GameController& g = t->game();
    GameManager& gm = GameManager::Instance();
    auto& c = static_cast<CueController&>(t->controller());
    g.BallsStriked = true;
    g.FirstBallTouched = true;
    g.BallTouchedBand = 1;
    pot(*t, h.both);
    EXPECT_TRUE(g.ValidPot);
    EXPECT_TRUE(g.FaultMessage.empty());
    EXPECT_NE(std::find(gm.L_CurrentPottedBalls.begin(), gm.L_CurrentPottedBalls.end(), h.both),
              gm.L_CurrentPottedBalls.end());
    EXPECT_NE(std::find(gm.R_CurrentPottedBalls.begin(), gm.R_CurrentPottedBalls.end(), h.both),
              gm.R_CurrentPottedBalls.end());
    // The first legal pot turns the player's joker card.
    EXPECT_TRUE(g.P1firstBallPot);
    c.CheckLogic();
    ASSERT_TRUE(c.isLocalPlayer);
    EXPECT_FALSE(g.LeftDeck->Contian(h.both)) << "struck from the player's hand at the player's turn";
    EXPECT_TRUE(g.RightDeck->Contian(h.both)) << "the opponent's hand waits for its own turn";

    // A rank only the opponent holds, potted by the player: wrong number, still entered for the opponent.
    g.BallsStriked = true;
    g.FirstBallTouched = true;
    g.BallTouchedBand = 1;
    pot(*t, h.rightOnly);
    EXPECT_EQ(g.FaultMessage, kWrong);
    EXPECT_NE(std::find(gm.R_CurrentPottedBalls.begin(), gm.R_CurrentPottedBalls.end(), h.rightOnly),
              gm.R_CurrentPottedBalls.end());
    c.CheckLogic();
    EXPECT_EQ(g.L_RedCardCount, 1);
    EXPECT_TRUE(g.RightDeck->Contian(h.both)) << "not before the opponent's turn starts";
    ASSERT_TRUE(t->runUntil([&] { return !c.isLocalPlayer; }, 15));
    EXPECT_FALSE(g.RightDeck->Contian(h.both));
    EXPECT_FALSE(g.RightDeck->Contian(h.rightOnly));
    EXPECT_TRUE(gm.R_CurrentPottedBalls.empty());
}
