// Plays whole two-player matches headless with the scene's own physics: the computer opponent against the
// scripted player of the table tests, over many seeds at each difficulty. Prints how much faster than real
// time a match runs, how often the opponent's shot pots a ball, and how often it wins.
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "opponent/ai_simule.h"
#include "opponent/plan_rules.h"
#include "table/balls_controller.h"
#include "tests/opponent/bot_match.h"
#include "tests/table/scripted_player.h"
#include "tests/table/table_fixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main() {
    // ZEMBRO_BENCH_SEEDS shortens a run while tuning; the figures below are stated over 50 seeds.
    const int seeds = std::getenv("ZEMBRO_BENCH_SEEDS") ? std::atoi(std::getenv("ZEMBRO_BENCH_SEEDS")) : 50;
    double simulated = 0, wall = 0;
    int matches = 0;
    for (auto level : {opponent::Difficulty::Exact, opponent::Difficulty::Hard, opponent::Difficulty::Medium,
                       opponent::Difficulty::Easy}) {
        int botWins = 0, botShots = 0, botPots = 0, shots = 0, undecided = 0, idle = 0;
        for (int seed = 1; seed <= seeds; ++seed) {
            auto start = std::chrono::steady_clock::now();
            TableFixture t{false, std::uint64_t(seed)};
            auto* bot = dynamic_cast<AI_Simule*>(BallsController::logicAI);
            if (!bot) {
                std::printf("the two-player table has no computer opponent\n");
                return 1;
            }
            bot->shotError = opponent::ErrorFor(level);
            ScriptedPlayer player{std::uint64_t(seed)};
            t.waitReady();
            BotMatchRun m = PlayBotMatch(t, player);
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            simulated += t.engine.time().time;
            ++matches;
            botWins += m.result == "LOSE";
            undecided += m.result.empty();
            botShots += m.botShots;
            botPots += m.botPots;
            shots += m.shots;
            idle += m.idleTurns;
            // Per-seed lines let a change to the game's structure show it plays every match exactly as
            // before.
            std::printf("opponent_%s_seed_%d_shots: %d shots\n", opponent::DifficultyName(level), seed,
                        m.shots);
            std::printf("opponent_%s_seed_%d_result: %s\n", opponent::DifficultyName(level), seed,
                        m.result.empty() ? "UNDECIDED" : m.result.c_str());
        }
        const char* name = opponent::DifficultyName(level);
        std::printf("opponent_%s_pot_rate: %.3f pots/shot (%d of %d shots)\n", name,
                    botShots ? double(botPots) / botShots : 0.0, botPots, botShots);
        std::printf("opponent_%s_win_rate: %.2f (%d of %d matches, %d undecided)\n", name,
                    double(botWins) / seeds, botWins, seeds, undecided);
        std::printf("opponent_%s_idle_turns: %d turns\n", name, idle);
        std::printf("opponent_%s_match_shots: %.1f shots\n", name, double(shots) / seeds);
    }
    std::printf("two_player_match_realtime_factor: %.0f x\n", simulated / wall);
    std::printf("two_player_match_wall_time: %.3f s\n", wall / matches);
    std::printf("two_player_match_game_time: %.1f s\n", simulated / matches);
    return 0;
}
