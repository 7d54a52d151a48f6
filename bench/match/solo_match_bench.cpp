// Plays whole solo matches headless, with the scene's own physics settings and clock, and prints how much
// faster than real time they run.
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "tests/table/scripted_player.h"
#include "tests/table/table_fixture.h"

#include <chrono>
#include <cstdio>

int main() {
    constexpr int kMatches = 4;
    double simulated = 0, wall = 0;
    int shots = 0, wins = 0;
    for (int seed = 1; seed <= kMatches; ++seed) {
        auto start = std::chrono::steady_clock::now();
        TableFixture t{true, std::uint64_t(seed)};
        ScriptedPlayer player{std::uint64_t(seed)};
        SoloMatchRun m = PlaySoloMatch(t, player);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += t.engine.time().time;
        shots += m.shots;
        wins += m.result == "WIN" ? 1 : 0;
        // Per-seed lines let a change to the game's structure show it plays every match exactly as before.
        std::printf("solo_match_seed_%d_shots: %d shots\n", seed, m.shots);
        std::printf("solo_match_seed_%d_result: %s\n", seed,
                    m.result.empty() ? "UNDECIDED" : m.result.c_str());
        if (m.stuck || m.result.empty()) {
            std::printf("solo match %d did not end (%d shots)\n", seed, m.shots);
            return 1;
        }
    }
    std::printf("solo_match_realtime_factor: %.0f x\n", simulated / wall);
    std::printf("solo_match_wall_time: %.3f s\n", wall / kMatches);
    std::printf("solo_match_game_time: %.1f s\n", simulated / kMatches);
    std::printf("solo_match_shots: %.1f shots\n", double(shots) / kMatches);
    std::printf("solo_match_wins: %d of %d\n", wins, kMatches);
    return 0;
}
