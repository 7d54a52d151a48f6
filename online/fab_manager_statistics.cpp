// FabManager's statistic and leaderboard operations.
#include "game/game_manager.h"
#include "online/fab_manager.h"
#include "platform/core/log.h"
#include "platform/net/playfab_client.h"

using zb::playfab::PlayFabClient;
using zb::playfab::PlayFabError;

// Asks the back-end for this one statistic and hands its value to the listeners of
// OnStatisticRetrieved. Only one name is requested, so the first entry of a non-empty result is
// the answer. A player without a value and a failed call are only logged; listeners hear nothing
// in either case, so a screen must not wait for the notification to arrive.
void FabManager::GetStatistic(const std::string& statistic) {
    zb::playfab::GetPlayerStatisticsRequest request;
    request.StatisticNames = std::vector<std::string>{statistic};
    // The handlers capture a copy of the name, because the caller's string may be gone when the
    // answer comes.
    PlayFabClient::shared().GetPlayerStatistics(
        request,
        [statistic](const zb::playfab::GetPlayerStatisticsResult& result) {
            if (result.Statistics.empty()) {
                zb::log::info("No existing statistic [" + statistic + "] for user");
                return;
            }
            std::int32_t value = result.Statistics.front().Value;
            zb::log::info("Successfully got " + statistic + " | " + std::to_string(value));
            OnStatisticRetrieved.invoke(statistic, value);
        },
        [statistic](const PlayFabError& e) {
            zb::log::error("Could not retrieve " + statistic + " | " + e.ErrorMessage);
        });
}

// Writes one value and, once the back-end has accepted it, reads the leaderboard of the same
// statistic again, so OnLeaderboardRetrieved listeners follow a successful update without asking.
// The success handler captures no `this`: it looks up Instance when the answer arrives and falls
// back to detached(), so the component that sent the update may have been destroyed meanwhile.
void FabManager::SetStatistic(const std::string& statistic, std::int32_t value) {
    zb::playfab::UpdatePlayerStatisticsRequest request;
    request.Statistics.push_back({statistic, value, std::nullopt});
    PlayFabClient::shared().UpdatePlayerStatistics(
        request,
        [statistic](const zb::playfab::UpdatePlayerStatisticsResult&) {
            zb::log::info(statistic + " successfully updated");
            (Instance ? *Instance : detached()).GetLeaderboard(statistic);
        },
        [statistic](const PlayFabError& e) {
            zb::log::error(statistic + " update unsuccessful | " + e.ErrorMessage);
        });
}

// Requests the board from its top, as positions count from 0. The listeners receive the whole
// returned list, while the log shows only the first entry.
void FabManager::GetLeaderboard(const std::string& statistic) {
    zb::playfab::GetLeaderboardRequest request;
    request.StatisticName = statistic;
    request.StartPosition = 0;
    PlayFabClient::shared().GetLeaderboard(
        request,
        [statistic](const zb::playfab::GetLeaderboardResult& result) {
            // An empty board is not reported: there is no first entry to show.
            if (result.Leaderboard.empty())
                return;
            const auto& first = result.Leaderboard.front();
            zb::log::info("Successfully got " + statistic + " leaderboard | 0." + first.DisplayName + " " +
                          std::to_string(first.StatValue));
            OnLeaderboardRetrieved.invoke(statistic, result.Leaderboard);
        },
        [statistic](const PlayFabError& e) {
            zb::log::error("Could not retrieve " + statistic + " leaderboard | " + e.ErrorMessage);
        });
}

// Finds the signed-in player's own rank by asking for a single entry around that player, and
// stores it in GameManager's MyRank. An empty board, another player's entry or an error leaves
// MyRank as it was.
void FabManager::GetLeaderBoardRank(const std::string& statistic) {
    zb::playfab::GetLeaderboardAroundPlayerRequest request;
    request.StatisticName = statistic;
    request.MaxResultsCount = 1;
    PlayFabClient::shared().GetLeaderboardAroundPlayer(
        request,
        [statistic](const zb::playfab::GetLeaderboardAroundPlayerResult& result) {
            if (result.Leaderboard.empty())
                return;
            const auto& entry = result.Leaderboard.front();
            // A player without a value gets the board's top entry, which is someone else's: no rank then.
            if (!playfabID.empty() && entry.PlayFabId != playfabID) {
                zb::log::info("No " + statistic + " rank for this player yet");
                return;
            }
            // Positions are zero-based and ranks start at one: position 0 becomes rank 1, position
            // 41 becomes rank 42.
            GameManager::Instance().MyRank = entry.Position + 1;
        },
        [statistic](const PlayFabError& e) {
            zb::log::error("Could not retrieve " + statistic + " leaderboard | " + e.ErrorMessage);
        });
}

void FabManager::GetLeaderboardDelayed(const std::string& statistic) {
    // The scene-less instance has no object to run a routine on: only a FabManager in a scene waits.
    if (this == &detached()) {
        zb::log::error("The delayed " + statistic + " leaderboard read needs a FabManager in the scene");
        return;
    }
    startRoutine(CheckLeaderboardDelay(statistic));
}

// The name is taken by value because the coroutine outlives the call that made it; a reference
// could dangle after the three-second wait.
zb::Routine FabManager::CheckLeaderboardDelay(std::string statistic) {
    co_await zb::seconds(3);
    GetLeaderboard(statistic);
}
