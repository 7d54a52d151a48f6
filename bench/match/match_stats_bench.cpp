// Scripted matches over many seeds, with the scene's own physics and clock, printed as `name: value unit`:
// how often the scripted player wins a solo match, and how two-player matches (the scripted player on both
// sides) go: shots per match, pots per shot, fouls per shot.
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "match/red_cards.h"
#include "platform/core/log.h"
#include "table/balls_controller.h"
#include "table/cue_controller.h"
#include "tests/table/scripted_player.h"
#include "tests/table/table_fixture.h"

#include <cstdio>
#include <string>

namespace {

// Counts the opponent turns handed to the planner; the scripted player plays them.
class ScriptedOpponent : public AI_SimuleHook {
public:
    void StartAI(CueController&) override {}
};

struct Totals {
    int matches = 0, wins = 0, shots = 0, pots = 0, fouls = 0, undecided = 0;
    // Per-seed lines let a change to the game's structure show it plays every match exactly as before.
    static void seed(const char* table, int seed, int shots, const std::string& result) {
        std::printf("%s_seed_%d_shots: %d shots\n", table, seed, shots);
        std::printf("%s_seed_%d_result: %s\n", table, seed, result.empty() ? "UNDECIDED" : result.c_str());
    }
    void print(const char* table) const {
        double m = matches > 0 ? matches : 1, s = shots > 0 ? shots : 1;
        std::printf("%s_matches: %d matches\n", table, matches);
        std::printf("%s_win_rate: %.0f %%\n", table, 100.0 * wins / m);
        std::printf("%s_shots_per_match: %.1f shots\n", table, shots / m);
        std::printf("%s_pots_per_shot: %.3f balls\n", table, pots / s);
        std::printf("%s_fouls_per_shot: %.3f fouls\n", table, fouls / s);
        std::printf("%s_undecided: %d matches\n", table, undecided);
    }
};

void soloMatches(int count, Totals& totals) {
    for (int seed = 1; seed <= count; ++seed) {
        TableFixture t{true, std::uint64_t(seed)};
        ScriptedPlayer player{std::uint64_t(seed)};
        SoloMatchRun m = PlaySoloMatch(t, player);
        ++totals.matches;
        totals.shots += m.shots;
        totals.pots += m.pots;
        totals.fouls += m.fouls;
        totals.wins += m.result == "WIN";
        totals.undecided += m.result.empty();
        totals.seed("scripted_solo", seed, m.shots, m.result);
    }
}

// Both sides played by the scripted player; a win is the left (the player's) side winning.
void twoPlayerMatches(int count, Totals& totals) {
    for (int seed = 1; seed <= count; ++seed) {
        TableFixture t(false, std::uint64_t(seed));
        ScriptedOpponent opponent;
        BallsController::logicAI = &opponent;
        ScriptedPlayer player{std::uint64_t(seed)};
        GameController& g = t.game();
        GameManager& gm = GameManager::Instance();
        auto& c = t.twoPlayerController();
        ++totals.matches;
        if (!t.waitReady()) {
            ++totals.undecided;
            continue;
        }
        int shots = 0;
        while (g.result.empty() && shots < 200) {
            bool ready = t.runUntil(
                [&] {
                    return !g.result.empty() || (c.controlsShown && t.redCards().cardsDealt ==
                                                                        g.L_RedCardCount + g.R_RedCardCount);
                },
                60);
            if (!ready || !g.result.empty())
                break;
            std::size_t potted = gm.CurrentPottedBalls.size();
            player.play(t);
            ++shots;
            if (!t.waitJudged())
                break;
            totals.pots += int(gm.CurrentPottedBalls.size() - potted);
            totals.fouls += !g.lastJudged.message.empty();
            if (gm.iWon || gm.iLost)
                t.runUntil([&] { return !g.result.empty(); }, 30);
        }
        totals.shots += shots;
        totals.wins += g.result == "WIN";
        totals.undecided += g.result.empty();
        totals.seed("scripted_two_player", seed, shots, g.result);
        BallsController::logicAI = nullptr;
    }
}

} // namespace

int main() {
    zb::log::setQuiet(true);
    Totals solo, two;
    soloMatches(16, solo);
    twoPlayerMatches(12, two);
    solo.print("scripted_solo");
    two.print("scripted_two_player");
    return 0;
}
