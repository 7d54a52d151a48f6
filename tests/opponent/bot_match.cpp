/*
 * Plays one match between a scripted player and the opponent's own logic, and returns what
 * happened as counts, a result and the simulated time. A pass of the loop waits for a turn to be
 * ready, lets that side strike, then waits until the shot is judged, calling `check` before and
 * after. The opponent is not driven from here: its shot shows as a change in the controller's
 * strike count. A wait for a turn or a judgement that runs out ends the match as stuck.
 */
#include "tests/opponent/bot_match.h"

#include "game/game_manager.h"
#include "match/game_controller.h"
#include "match/online_turn_timer.h"
#include "match/red_cards.h"
#include "opponent/ai_simule.h"
#include "table/balls_controller.h"
#include "table/cue_controller.h"
#include "tests/table/scripted_player.h"
#include "tests/table/table_fixture.h"

BotMatchRun PlayBotMatch(TableFixture& t, ScriptedPlayer& player, const MatchCheck& check, int maxShots) {
    BotMatchRun m;
    GameController& g = t.game();
    GameManager& gm = GameManager::Instance();
    CueController& c = t.twoPlayerController();
    auto* bot = dynamic_cast<AI_Simule*>(BallsController::logicAI);
    double start = t.engine.time().time;
    // The red-card flow of the last shot is over (its card dealt, its presentation gone).
    auto flowSettled = [&] {
        return t.redCards().cardsDealt == g.L_RedCardCount + g.R_RedCardCount && !t.redCards().presenting();
    };
    auto decided = [&] { return !g.result.empty(); };
    // The opponent's turn has begun: its clock runs (it stops at the strike or when the turn runs out).
    auto botTurn = [&] {
        return !c.isLocalPlayer && c.turntimerscript && c.turntimerscript->currentImage == 2 &&
               !c.turntimerscript->stopTimer;
    };
    while (m.shots < maxShots && !decided()) {
        bool ready = t.runUntil(
            [&] {
                return decided() ||
                       (flowSettled() && !c.dataXchange && (c.isLocalPlayer ? c.controlsShown : botTurn()));
            },
            90);
        if (!ready) {
            m.stuck = true;
            m.stuckAt = "the next turn";
            break;
        }
        if (decided() || gm.iWon || gm.iLost)
            break;
        bool local = c.isLocalPlayer;
        if (check)
            check(MatchMoment::BeforeShot, local, m);
        int struck = c.strikes;
        if (local) {
            player.play(t);
        } else {
            // The opponent plays on its own: it must strike before its turn clock runs out.
            t.runUntil([&] { return c.strikes > struck || c.isLocalPlayer || decided(); }, 60);
            // No strike means the turn passed or the wait ran out. It counts as idle and not
            // towards maxShots.
            if (c.strikes == struck) {
                ++m.idleTurns;
                continue;
            }
            ++m.botShots;
        }
        ++m.shots;
        if (!t.waitJudged(120)) {
            m.stuck = true;
            m.stuckAt = "shot " + std::to_string(m.shots) + " to end";
            break;
        }
        if (!local && g.lastJudged.validPot)
            ++m.botPots;
        if (check)
            check(MatchMoment::AfterJudged, local, m);
        // The win and loss flags can be set before the result text, so this gives it up to 40 s to
        // appear.
        if (gm.iWon || gm.iLost)
            t.runUntil(decided, 40);
    }
    m.result = g.result;
    // `bot` is null when the opponent's logic is not an AI_Simule; the plan count is then 0.
    m.botPlans = bot ? bot->plans : 0;
    m.simulatedSeconds = t.engine.time().time - start;
    return m;
}
