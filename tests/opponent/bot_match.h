#pragma once
// A whole two-player match on the headless table: the scripted player takes the local turns, the
// computer opponent its own. `check` sees the table before every shot and after every judged shot, where
// a test asserts what must hold; the run itself counts what the benchmark prints.
#include <functional>
#include <string>

class TableFixture;
class ScriptedPlayer;

struct BotMatchRun {
    std::string result; // "WIN" (the scripted player won), "LOSE", or empty when undecided
    int shots = 0;      // every judged shot
    int botShots = 0;   // shots the opponent struck
    int botPots = 0;    // of those, the shots with a legal pot
    int botPlans = 0;   // plans the opponent made
    int idleTurns = 0;  // opponent turns that ended without its shot
    bool stuck = false; // a shot was never ready or never judged
    double simulatedSeconds = 0;
    std::string stuckAt; // what it waited for when it got stuck
};

enum class MatchMoment { BeforeShot, AfterJudged };
using MatchCheck = std::function<void(MatchMoment, bool localShot, const BotMatchRun&)>;

BotMatchRun PlayBotMatch(TableFixture& t, ScriptedPlayer& player, const MatchCheck& check = {},
                         int maxShots = 400);
