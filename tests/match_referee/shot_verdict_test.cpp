// The judging of a finished shot from its recorded facts, on either kind of table.
#include "game/static_string.h"
#include "match/shot_verdict.h"

#include <gtest/gtest.h>

namespace {

// A shot after the opening one that touched a ball first, reached a cushion and potted legally.
ShotFacts legalShot() {
    ShotFacts f;
    // Left unset, as in the opening rows of the table, the shot would be judged as the first one
    // of the match.
    f.earlierShotJudged = true;
    f.validPot = true;
    f.ballReachedCushion = true;
    f.firstBallTouched = true;
    f.cushionContacts = 2;
    return f;
}

// One row: the facts, the table and the verdict expected from them. The rows fill the fields by
// position, so a new field belongs at the end, or the bare true and false values would shift to
// other meanings.
struct Case {
    const char* name;
    TableKind table;
    ShotFacts facts;
    bool fault;
    std::string message;
    bool opening = false;
    bool loseJokerRight = false;
    bool respotCueBall = false;
    bool respotJokers = false;
    JokerCoins coins = JokerCoins::None;
};

// Applies the change to a fresh legal shot, so a row differs from a legal pot only in what its
// lambda sets.
template <class F> ShotFacts with(F change) {
    ShotFacts f = legalShot();
    change(f);
    return f;
}

// Has to stay above kCases: objects in one source file are initialised in the order they are
// written, and the rows copy this one.
const std::string kNone;

// The flags after the message read: opening, joker right lost, cue ball respotted, jokers
// respotted. So "true, false, true" is an opening shot that keeps the joker right and brings the
// cue ball back; flags left out are false.
const Case kCases[] = {
    {"legal pot", TableKind::Solo, legalShot(), false, kNone},
    {"opening strike reaching nothing", TableKind::TwoPlayer, ShotFacts{}, true, StaticString::invalidStrike,
     true},
    {"opening strike that potted the cue ball", TableKind::Solo,
     ShotFacts{.fault = true, .message = StaticString::potedCueBall, .cueBallPotted = true}, true,
     StaticString::potedCueBall, true, false, true},
    {"opening shot that reached a cushion is judged as any other", TableKind::Solo,
     ShotFacts{.ballReachedCushion = true, .firstBallTouched = true, .cushionContacts = 1}, true, kNone},
    {"nothing potted: a fault without a red card", TableKind::TwoPlayer,
     with([](ShotFacts& f) { f.validPot = false; }), true, kNone},
    {"no ball touched", TableKind::Solo, with([](ShotFacts& f) {
         // Both the missing contact and the missing cushion would be fouls here; the missing
         // contact gives the message.
         f.validPot = false;
         f.firstBallTouched = false;
         f.cushionContacts = 0;
     }),
     true, StaticString::faultCueBallDidntStrike},
    {"no cushion after the contact", TableKind::TwoPlayer, with([](ShotFacts& f) { f.cushionContacts = 0; }),
     true, StaticString::invalidShotNoBandContact},
    {"the first foul names the shot", TableKind::Solo, with([](ShotFacts& f) {
         // The lack of a cushion contact would name its own foul, but a message already recorded
         // during the shot is kept.
         f.fault = true;
         f.message = StaticString::wrongNumber;
         f.cushionContacts = 0;
     }),
     true, StaticString::wrongNumber},
    {"joker hit first and left on the table (solo)", TableKind::Solo,
     with([](ShotFacts& f) { f.jokerTouchedFirst = true; }), true, StaticString::noJkPoted, false, true,
     false, false, JokerCoins::Penalty},
    {"joker hit first and left on the table (two-player)", TableKind::TwoPlayer,
     with([](ShotFacts& f) { f.jokerTouchedFirst = true; }), true, StaticString::noJkPoted, false, true},
    {"the joker failure replaces an earlier message", TableKind::TwoPlayer, with([](ShotFacts& f) {
         // Unlike the cushion foul above, the joker failure does overwrite wrongNumber. The right
         // is lost, but a two-player table counts no coins.
         f.jokerTouchedFirst = true;
         f.fault = true;
         f.message = StaticString::wrongNumber;
     }),
     true, StaticString::noJkPoted, false, true},
    {"no joker right: named so, and not lost twice", TableKind::Solo, with([](ShotFacts& f) {
         // The one message in these rows that the joker failure leaves alone. The right is not
         // taken again, yet the solo penalty still counts.
         f.jokerTouchedFirst = true;
         f.fault = true;
         f.message = StaticString::noLicsense;
     }),
     true, StaticString::noLicsense, false, false, false, false, JokerCoins::Penalty},
    {"cue ball potted with a legal pot comes back in hand", TableKind::TwoPlayer, with([](ShotFacts& f) {
         // validPot stays true from legalShot, which shows that a legal pot does not cancel the
         // fault.
         f.fault = true;
         f.message = StaticString::potedCueBall;
         f.cueBallPotted = true;
     }),
     true, StaticString::potedCueBall, false, false, true},
    {"solo: from the third red card the cue ball stays off", TableKind::Solo, with([](ShotFacts& f) {
         // With redCards at 3 the same foul no longer sets respotCueBall on a solo table.
         f.validPot = false;
         f.fault = true;
         f.message = StaticString::potedCueBall;
         f.cueBallPotted = true;
         f.redCards = 3;
     }),
     true, StaticString::potedCueBall},
    {"two-player: the cue ball always comes back", TableKind::TwoPlayer, with([](ShotFacts& f) {
         // The same facts as in the solo row before it, so the different respot comes from the
         // table kind alone.
         f.validPot = false;
         f.fault = true;
         f.message = StaticString::potedCueBall;
         f.cueBallPotted = true;
         f.redCards = 3;
     }),
     true, StaticString::potedCueBall, false, false, true},
    {"legal joker pot: back on its spot, the bonus counted", TableKind::Solo,
     with([](ShotFacts& f) { f.jokerPotted = true; }), false, kNone, false, false, false, true,
     JokerCoins::Bonus},
    {"joker pot in a fault: back on its spot, the penalty counted", TableKind::Solo, with([](ShotFacts& f) {
         // Only validPot differs from the legal joker pot: the joker returns to its spot either
         // way, but the coins turn from Bonus to Penalty and the shot becomes a fault without a
         // message.
         f.jokerPotted = true;
         f.validPot = false;
     }),
     true, kNone, false, false, false, true, JokerCoins::Penalty},
    {"two-player joker pot: back on its spot, no prize counting", TableKind::TwoPlayer,
     with([](ShotFacts& f) { f.jokerPotted = true; }), false, kNone, false, false, false, true},
};

} // namespace

TEST(ShotVerdict, EveryCase) {
    for (const Case& c : kCases) {
        // Adds the row's name to a failure, since the checks below are the same lines for every
        // row.
        SCOPED_TRACE(c.name);
        ShotVerdict v = JudgeShot(c.facts, c.table);
        EXPECT_EQ(v.fault, c.fault);
        EXPECT_EQ(v.message, c.message);
        EXPECT_EQ(v.openingShot, c.opening);
        EXPECT_EQ(v.loseJokerRight, c.loseJokerRight);
        EXPECT_EQ(v.respotCueBall, c.respotCueBall);
        EXPECT_EQ(v.respotJokers, c.respotJokers);
        EXPECT_EQ(v.jokerCoins, c.coins);
    }
}
