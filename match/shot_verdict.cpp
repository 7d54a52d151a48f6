#include "match/shot_verdict.h"

#include "game/static_string.h"

ShotVerdict JudgeShot(const ShotFacts& facts, TableKind table) {
    ShotVerdict v;
    v.fault = facts.fault;
    v.message = facts.message;
    // The first foul of a shot names it; later ones only make it a fault.
    auto foul = [&v](const std::string& message) {
        v.fault = true;
        if (v.message.empty())
            v.message = message;
    };
    v.openingShot = !(facts.earlierShotJudged || facts.validPot || facts.ballReachedCushion);
    if (v.openingShot) {
        foul(StaticString::invalidStrike);
        v.respotCueBall = facts.cueBallPotted;
        return v;
    }
    if (!facts.firstBallTouched)
        foul(StaticString::faultCueBallDidntStrike);
    else if (facts.cushionContacts == 0)
        foul(StaticString::invalidShotNoBandContact);
    if (facts.jokerTouchedFirst && !facts.jokerPotted) {
        v.fault = true;
        if (table == TableKind::Solo)
            v.jokerCoins = JokerCoins::Penalty;
        // A joker potted without the joker right already named the shot; the right is not lost twice.
        if (v.message.find(StaticString::noLicsense) != std::string::npos) {
            v.message = StaticString::noLicsense;
        } else {
            v.message = StaticString::noJkPoted;
            v.loseJokerRight = true;
        }
    }
    // From the third solo red card on the cue ball stays off: the next red card ends the match anyway.
    bool mayRespot = table == TableKind::TwoPlayer || facts.redCards <= 2;
    if (!facts.validPot)
        v.fault = true;
    v.respotCueBall = facts.cueBallPotted && mayRespot && v.fault;
    if (facts.jokerPotted) {
        v.respotJokers = true;
        if (table == TableKind::Solo)
            v.jokerCoins = v.fault ? JokerCoins::Penalty : JokerCoins::Bonus;
    }
    return v;
}
