#pragma once
// The judging of a finished shot, the same on both tables: from what the shot did (its recorded facts)
// and the kind of table, the verdict the shot controller then carries out. Pure: no table, no engine.
#include <string>

enum class TableKind { Solo, TwoPlayer };

// What the shot did, as the match controller recorded it while the balls rolled.
struct ShotFacts {
    bool earlierShotJudged = false;  // a shot of this match has been judged before
    bool validPot = false;           // a ball of the shooter's hand went down legally
    bool ballReachedCushion = false; // some object ball reached a cushion
    bool firstBallTouched = false;   // the cue ball touched an object ball
    int cushionContacts = 0;         // cushion contacts after the first contact, plus pots
    bool jokerTouchedFirst = false;  // the cue ball's first contact was a joker ball
    bool jokerPotted = false;        // a joker ball went down
    bool fault = false;              // a pot during the shot was already a fault
    std::string message;             // the first foul message recorded during the shot
    bool cueBallPotted = false;      // the cue ball went down
    int redCards = 0;                // solo: red cards before this shot
};

// The solo table's running prize after a joker shot.
enum class JokerCoins { None, Penalty, Bonus };

struct ShotVerdict {
    bool openingShot = false;    // judged as the match's opening shot (a strike that reached nothing)
    bool fault = false;          // the shot is a fault: the turn passes on the two-player table
    std::string message;         // its foul message; not empty means a red card
    bool loseJokerRight = false; // the shooter's joker card turns face down
    bool respotCueBall = false;  // the potted cue ball comes back, in hand
    bool respotJokers = false;   // the potted joker balls come back on their spot
    JokerCoins jokerCoins = JokerCoins::None;
};

[[nodiscard]] ShotVerdict JudgeShot(const ShotFacts& facts, TableKind table);
